#include "settings/settings_block.h"

#include <algorithm>

#include "base/file_io.h"
#include "settings/settings_file.h"

namespace zepbc::settings {

namespace {

// The long block carries RfidSettings bytes 0-4 only; 5-7 stay 0.
constexpr std::size_t kRfidBytesSent = 5;

}  // namespace

std::size_t SettingsBlock::Length() const { return language::UsesLongSettingsLayout(TargetTerminal{buffer[0]}) ? kLongBlockSize : kShortBlockSize; }

SettingsBlock BuildSettingsBlock(ProjectSettings& settings) {
  NormalizeDbfKeys(settings);
  // The block is the settings file's image cut to what the terminal takes.
  const std::vector<std::uint8_t> image = EncodeSettingsFile(settings);
  SettingsBlock block;
  const std::size_t length = language::UsesLongSettingsLayout(settings.targetTerminal) ? kLongBlockSize : kShortBlockSize;
  std::copy_n(image.begin(), length, block.buffer.begin());
  if (language::UsesLongSettingsLayout(settings.targetTerminal)) {
    std::fill_n(block.buffer.begin() + LongLayout::kRfid + kRfidBytesSent, RfidSettings::kSize - kRfidBytesSent, 0);
  }
  return block;
}

base::Result<SettingsBlock> BuildSettingsBlock(const std::filesystem::path& objectProgram) {
  const SettingsFileLoad load = LoadSettingsFile(base::WithExtension(objectProgram, ".ini"));
  if (load.state != SettingsFileLoad::State::kLoaded || load.bytes.size() < kMinimumSettingsFileSize) {
    return base::Failure{std::string(kCantOpenIniFile)};
  }
  // Sent as stored, cut to the block's length; a shorter file leaves the rest 0.
  SettingsBlock block;
  const std::size_t length = language::UsesLongSettingsLayout(TargetTerminal{load.bytes[0]}) ? kLongBlockSize : kShortBlockSize;
  std::copy_n(load.bytes.begin(), std::min(length, load.bytes.size()), block.buffer.begin());
  return block;
}

}  // namespace zepbc::settings
