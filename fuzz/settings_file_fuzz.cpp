// Every reader of settings file images, on arbitrary bytes: the program settings rules (with
// each target a re-selection could choose), the IDE state rules and the menu-download block.
// Whatever was read must encode to a layout of the target's size that reads back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "settings/settings_block.h"
#include "settings/settings_file.h"

namespace {

using zepbc::settings::ProjectSettings;

void CheckRoundTrip(const ProjectSettings& settings) {
  const std::vector<std::uint8_t> image = zepbc::settings::EncodeSettingsFile(settings);
  const std::size_t expected = zepbc::language::UsesLongSettingsLayout(settings.targetTerminal) ? 256 : 102;
  if (image.size() != expected) std::abort();
  if (!zepbc::settings::IsSelectableTarget(settings.targetTerminal)) return;
  ProjectSettings again;
  if (zepbc::settings::ReadProgramSettings(image, again) != zepbc::settings::ProgramSettingsStatus::kApplied)
    std::abort();
  if (zepbc::barcode::IsKnownReaderType(settings.barcode.readerType) &&
      zepbc::settings::EncodeSettingsFile(again) != image) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);

  ProjectSettings program;
  if (zepbc::settings::ReadProgramSettings(image, program) == zepbc::settings::ProgramSettingsStatus::kApplied) {
    CheckRoundTrip(program);
  }
  for (const auto& model : zepbc::language::kTerminalModels) {
    ProjectSettings chosen;
    zepbc::settings::ApplyTargetChoice(chosen, model.code);
    zepbc::settings::ReadWithChosenTarget(image, chosen);
    CheckRoundTrip(chosen);
  }

  ProjectSettings ide;
  zepbc::settings::LoadIdeStateImage(image, ide);
  CheckRoundTrip(ide);
  zepbc::settings::BuildSettingsBlock(ide);
  return 0;
}
