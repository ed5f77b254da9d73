#include "settings/program_files.h"

#include "base/file_io.h"

namespace zepbc::settings {

ProgramPaths NamedProgramPaths(const std::filesystem::path& program) {
  return ProgramPaths{program, base::WithExtension(program, ".zep"), base::WithExtension(program, ".ini")};
}

ProgramPaths UntitledProgramPaths(const std::filesystem::path& dataDirectory) {
  if (dataDirectory.empty()) return ProgramPaths{};  // nowhere to keep its object program
  return ProgramPaths{{}, dataDirectory / kUntitledObjectProgramName, {}};
}

OpenCheck CheckOpen(const std::filesystem::path& program, base::InputLimit programLimit) {
  OpenCheck check;
  check.paths = NamedProgramPaths(program);
  base::Result<base::FileBytes> text = base::ReadFileBytes(program, programLimit);
  if (!text.ok()) {
    check.message = std::string(kCantOpenFileMessage);
    check.reason = text.message();
    return check;
  }
  check.text = std::move(text->bytes);
  SettingsFileLoad load = LoadSettingsFile(check.paths.settingsFile);
  if (load.state == SettingsFileLoad::State::kMissing) {
    check.outcome = OpenCheck::Outcome::kReady;
    return check;
  }
  if (load.state == SettingsFileLoad::State::kUnreadable) {
    check.message = CantOpenSettingsFileMessage(check.paths.settingsFile, load.reason);
    return check;
  }
  if (load.bytes.size() < kMinimumSettingsFileSize) {
    check.message = CantOpenSettingsFileMessage(check.paths.settingsFile, TooShortReason(load.fileSize));
    return check;
  }
  check.outcome = IsSelectableTarget(TargetCodeOf(load.bytes)) ? OpenCheck::Outcome::kReady
                                                               : OpenCheck::Outcome::kNeedsTarget;
  check.settingsImage = std::move(load.bytes);
  return check;
}

void ApplyOpen(const OpenCheck& check, ProjectSettings& settings, std::optional<TargetTerminal> chosenTarget) {
  // Cleared first, because ApplyTargetChoice sets it again: a re-selected target counts as an
  // unsaved change.
  settings.settingsModified = false;
  if (chosenTarget) {
    ApplyTargetChoice(settings, *chosenTarget);
    // The image is read after the target is applied; in the other order the barcode reset in
    // ApplyTargetChoice would come after the read.
    if (check.settingsImage) ReadWithChosenTarget(*check.settingsImage, settings);
    return;
  }
  if (check.settingsImage) ReadProgramSettings(*check.settingsImage, settings);
}

SaveOutcome SaveProgram(const ProgramPaths& paths, std::span<const std::uint8_t> text, ProjectSettings& settings) {
  SaveOutcome outcome;
  if (paths.program == paths.settingsFile) {
    outcome.status = base::Failure{CantCreateFileMessage(paths.program, "The program would be its own settings file")};
    return outcome;
  }
  // Neither file may replace the other, also under another name (a link).
  const base::ProtectedInput settingsFile{paths.settingsFile, "the settings file"};
  const base::Status textWritten =
      base::WriteFileAtomically(paths.program, text, base::Durability::kDurable, std::span(&settingsFile, 1));
  if (!textWritten.ok()) {
    outcome.status = base::Failure{CantCreateFileMessage(paths.program, textWritten.message())};
    return outcome;
  }
  outcome.textWritten = true;
  const base::ProtectedInput program{paths.program, "the program"};
  outcome.status = WriteSettingsFile(paths.settingsFile, settings, std::span(&program, 1));
  return outcome;
}

}  // namespace zepbc::settings
