#include "settings_edit/settings_file_edit.h"

#include "settings/settings_file.h"
#include "settings_edit/settings_editor.h"

namespace zepbc::settings_edit {
namespace {

namespace st = zepbc::settings;

// Older Alder and Birch files without a reader type byte are read whole up to this size.
constexpr std::size_t kOlderFormLargest = 100;

// Why a file whose target is known cannot be edited, or empty.
std::string SizeOrReaderProblem(std::span<const std::uint8_t> image, std::uint64_t fileSize,
                                st::TargetTerminal target) {
  const bool longLayout = st::UsesLongRecords(target);
  const std::size_t layoutSize = longLayout ? st::kLongLayoutSize : st::kShortLayoutSize;
  const bool olderForm = !longLayout && fileSize <= kOlderFormLargest;
  if (fileSize != layoutSize && !olderForm) {
    return std::to_string(fileSize) + " bytes, not the size of a " + std::string(st::TargetName(target)) +
           " settings file (" + std::to_string(layoutSize) + " bytes)";
  }
  if (olderForm) return {};
  const std::uint8_t reader = image[longLayout ? st::LongLayout::kReaderType : st::ShortLayout::kReaderType];
  if (!barcode::IsKnownReaderType(reader)) return "reader type " + std::to_string(reader) + " is not 1, 2 or 3";
  return {};
}

}  // namespace

base::Result<st::ProjectSettings> LoadSettingsForEditing(const std::filesystem::path& path) {
  const st::SettingsFileLoad load = st::LoadSettingsFile(path);
  auto refuse = [&path](std::string_view reason) { return base::Failure{st::CantOpenSettingsFileMessage(path, reason)}; };
  if (load.state == st::SettingsFileLoad::State::kMissing) return refuse("No such file or directory");
  if (load.state == st::SettingsFileLoad::State::kUnreadable) return refuse(load.reason);
  st::ProjectSettings settings;
  switch (st::ReadProgramSettings(load.bytes, settings)) {
    case st::ProgramSettingsStatus::kTooShort:
      return refuse(st::TooShortReason(load.fileSize));
    case st::ProgramSettingsStatus::kNeedsTarget:
      return refuse("it names the target code " + std::to_string(st::TargetCodeOf(load.bytes)) +
                    " of an older model; reselect the target terminal in the IDE");
    case st::ProgramSettingsStatus::kApplied:
      break;
  }
  if (const std::string problem = SizeOrReaderProblem(load.bytes, load.fileSize, settings.targetTerminal);
      !problem.empty()) {
    return refuse(problem);
  }
  return settings;
}

base::Status ApplySettingChanges(const std::filesystem::path& path, std::span<const SettingChange> changes,
                                 std::vector<std::string>& notes) {
  base::Result<st::ProjectSettings> settings = LoadSettingsForEditing(path);
  if (!settings.ok()) return settings.failure();
  SettingsEditor editor(*settings);
  for (const SettingChange& change : changes) {
    if (const base::Status set = editor.Set(change.key, change.value, notes); !set.ok()) return set;
  }
  editor.Finish();
  return st::WriteSettingsFile(path, *settings);
}

}  // namespace zepbc::settings_edit
