#include "download/settings_block_source.h"

#include <algorithm>

#include "base/file_io.h"

namespace zepbc::download {

std::vector<std::uint8_t> FitSettingsBlock(std::span<const std::uint8_t> bytes) {
  const bool cedar = !bytes.empty() && bytes[0] == kCedarTarget;
  std::vector<std::uint8_t> block(cedar ? kLongBlockSize : kShortBlockSize, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
  return block;
}

SettingsFileBeside::SettingsFileBeside(const std::filesystem::path& objectProgram)
    : settingsFile_(base::WithExtension(objectProgram, ".ini")) {}

SettingsBlockResult SettingsFileBeside::Obtain() {
  const base::ReadResult file = base::ReadFileBytes(settingsFile_);
  if (!file.ok() || file.bytes.size() < kMinimumSettingsFileSize) return {{}, &kCantOpenIniFile};
  return {FitSettingsBlock(file.bytes)};
}

}  // namespace zepbc::download
