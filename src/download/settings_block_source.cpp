#include "download/settings_block_source.h"

#include <algorithm>

namespace zepbc::download {

BuiltSettingsBlock::BuiltSettingsBlock(std::span<const std::uint8_t> bytes) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), block_.buffer.size()), block_.buffer.begin());
}

SettingsBlockResult SettingsFileBeside::Obtain() {
  const settings::SettingsBlockFromFile read = settings::BuildSettingsBlock(objectProgram_);
  if (!read.block) return {std::nullopt, &kCantOpenIniFile};
  return {read.block};
}

}  // namespace zepbc::download
