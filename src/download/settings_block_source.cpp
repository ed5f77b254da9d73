#include "download/settings_block_source.h"

namespace zepbc::download {

SettingsBlockResult SettingsFileBeside::Obtain() {
  const settings::SettingsBlockFromFile read = settings::BuildSettingsBlock(objectProgram_);
  if (!read.block) return {std::nullopt, &kCantOpenIniFile};
  return {read.block};
}

}  // namespace zepbc::download
