#include "settings/program_files.h"

#include "base/file_io.h"

namespace zepbc::settings {

ProgramPaths NamedProgramPaths(const std::filesystem::path& program) {
  return ProgramPaths{program, base::WithExtension(program, ".zep"), base::WithExtension(program, ".ini")};
}

ProgramPaths UntitledProgramPaths(const std::filesystem::path& dataDirectory) {
  return ProgramPaths{{}, dataDirectory / kUntitledObjectProgramName, {}};
}

OpenCheck CheckOpen(const std::filesystem::path& program) {
  OpenCheck check;
  check.paths = NamedProgramPaths(program);
  base::ReadResult text = base::ReadFileBytes(program);
  if (!text.ok()) {
    check.message = std::string(kCantOpenFileMessage);
    return check;
  }
  check.text = std::move(text.bytes);
  SettingsFileLoad load = LoadSettingsFile(check.paths.settingsFile);
  if (load.state == SettingsFileLoad::State::kMissing) {
    check.outcome = OpenCheck::Outcome::kReady;
    return check;
  }
  if (load.state == SettingsFileLoad::State::kUnreadable || load.bytes.size() < kMinimumSettingsFileSize) {
    check.message = CantOpenSettingsFileMessage(check.paths.settingsFile);
    return check;
  }
  check.outcome = IsSelectableTarget(TargetCodeOf(load.bytes)) ? OpenCheck::Outcome::kReady
                                                               : OpenCheck::Outcome::kNeedsTarget;
  check.settingsImage = std::move(load.bytes);
  return check;
}

void ApplyOpen(const OpenCheck& check, ProjectSettings& settings, std::optional<TargetTerminal> chosenTarget) {
  settings.settingsModified = false;
  if (chosenTarget) {
    ApplyTargetChoice(settings, *chosenTarget);
    if (check.settingsImage) ReadWithChosenTarget(*check.settingsImage, settings);
    return;
  }
  if (check.settingsImage) ReadProgramSettings(*check.settingsImage, settings);
}

SaveOutcome SaveProgram(const ProgramPaths& paths, std::span<const std::uint8_t> text, ProjectSettings& settings) {
  SaveOutcome outcome;
  if (base::WriteFileAtomically(paths.program, text)) {
    outcome.error = CantCreateFileMessage(paths.program);
    return outcome;
  }
  outcome.textWritten = true;
  outcome.error = WriteSettingsFile(paths.settingsFile, settings);
  return outcome;
}

}  // namespace zepbc::settings
