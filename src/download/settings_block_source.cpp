/*
 * Supplies the settings block, either from bytes held in memory or built from the file beside the
 * object program. Obtain reduces every build failure to one notice, while Problem loads the file
 * itself to word the reason.
 */
#include "download/settings_block_source.h"

#include <algorithm>

#include "base/file_io.h"
#include "settings/settings_file.h"

namespace zepbc::download {

BuiltSettingsBlock::BuiltSettingsBlock(std::span<const std::uint8_t> bytes) {
  // Bytes beyond the buffer's size are dropped; a shorter input leaves the rest of the buffer as
  // it was constructed.
  std::copy_n(bytes.begin(), std::min(bytes.size(), block_.buffer.size()), block_.buffer.begin());
}

SettingsBlockResult SettingsFileBeside::Obtain() {
  const base::Result<settings::SettingsBlock> read = settings::BuildSettingsBlock(objectProgram_);
  if (!read.ok()) return kCantOpenIniFile;
  return *read;
}

base::Status SettingsFileBeside::Problem() const {
  const std::filesystem::path file = base::WithExtension(objectProgram_, ".ini");
  const settings::SettingsFileLoad load = settings::LoadSettingsFile(file);
  std::string reason;
  switch (load.state) {
    case settings::SettingsFileLoad::State::kMissing:
      reason = "no such file";
      break;
    case settings::SettingsFileLoad::State::kUnreadable:
      reason = load.reason;
      break;
    case settings::SettingsFileLoad::State::kLoaded:
      // The only successful way out; a file of exactly the minimum size passes.
      if (load.bytes.size() >= settings::kMinimumSettingsFileSize) return {};
      reason = std::to_string(load.bytes.size()) + " bytes, fewer than a settings file has";
      break;
  }
  return base::Failure{file.string() + ": " + reason};
}

}  // namespace zepbc::download
