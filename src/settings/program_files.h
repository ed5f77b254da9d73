#pragma once

// What the File menu's Open and Save read, check and decide, without any window: the IDE
// adds the dialogs and message boxes around these steps, the command line uses them as they are.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "settings/project_settings.h"
#include "settings/settings_file.h"

namespace zepbc::settings {

// The object program of an untitled program, in the application's data directory.
inline constexpr std::string_view kUntitledObjectProgramName = "_korvan_.zep";

struct ProgramPaths {
  std::filesystem::path program;        // P; empty while the program is untitled
  std::filesystem::path objectProgram;  // P with ".zep", or the untitled object program
  std::filesystem::path settingsFile;   // P with ".ini"; empty while untitled
  bool Untitled() const { return program.empty(); }
};
ProgramPaths NamedProgramPaths(const std::filesystem::path& program);
// Without a data directory (empty) an untitled program has no object program path.
ProgramPaths UntitledProgramPaths(const std::filesystem::path& dataDirectory);

// Texts of the File commands.
inline constexpr std::string_view kSaveChangesQuestion = "Save changes to current file ?";
inline constexpr std::string_view kCantOpenFileMessage = "Can't open the file!";
inline constexpr std::string_view kErrorCaption = "Error";
// The target re-selection dialog ("TARGET_NEW_DLG") shown for a file naming an old model.
inline constexpr std::string_view kTargetNewDialogName = "TARGET_NEW_DLG";
inline constexpr std::string_view kTargetNewDialogTitle = "Target Tamsel Terminal";
inline constexpr std::string_view kTargetNewDialogText =
    "It's an older version of BAS file. Please reselect the target terminal";
inline constexpr std::string_view kTargetNewDialogLabel = "&Target terminal :";
// Open, step one: reads the program file and its settings file and decides, before anything
// is replaced. A program file that cannot be read, or a settings file that exists but cannot
// be read or is shorter than 83 bytes, fails with its message and nothing changes.
struct OpenCheck {
  enum class Outcome {
    kReady,        // ApplyOpen with no target
    kNeedsTarget,  // show the re-selection dialog; OK: ApplyOpen with its choice; Cancel: File New
    kFailed,       // show `message` (caption "Error", warning icon); Open fails
  };
  Outcome outcome = Outcome::kFailed;
  std::string message;
  std::string reason;  // kFailed for the program file: the system's words (the message is fixed)
  ProgramPaths paths;
  std::vector<std::uint8_t> text;                           // the program file's bytes
  std::optional<std::vector<std::uint8_t>> settingsImage;   // none: no settings file, settings stay
};
// `programLimit` is the caller's: the IDE's editor holds less than the command line reads.
OpenCheck CheckOpen(const std::filesystem::path& program, base::InputLimit programLimit);

// Open, step two: clears SettingsModified and reads the settings image, or, after the
// re-selection dialog, applies the chosen target (which marks the settings modified) and
// reads the image for that target. The caller then takes over the text and the paths.
void ApplyOpen(const OpenCheck& check, ProjectSettings& settings, std::optional<TargetTerminal> chosenTarget = {});

// Save: the program file, then its settings file, each replaced atomically. A program file
// that cannot be written stops the save before the settings file; a settings file that cannot
// be written leaves SettingsModified set. More than a status: the text may have been written
// when the settings file was not.
struct SaveOutcome {
  bool textWritten = false;  // the text may be marked not modified
  base::Status status;       // not ok: Save failed, the message is shown
  bool ok() const { return status.ok(); }
};
SaveOutcome SaveProgram(const ProgramPaths& paths, std::span<const std::uint8_t> text, ProjectSettings& settings);

}  // namespace zepbc::settings
