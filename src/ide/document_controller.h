#pragma once

// The program as a document: its paths (program, object program, settings file), and File
// Open, Save and Save As on the editor's bytes and the program's settings.

#include <QString>

#include <filesystem>

#include "settings/program_files.h"
#include "settings/project_settings.h"

class QWidget;

namespace zepbc::ide {

class SourceEditor;
class UserInteraction;

enum class SaveOutcome {
  Saved,
  NameNotChosen,  // the file-name dialog was cancelled
  Failed,         // a message was shown
};

enum class OpenOutcome {
  Opened,
  NotOpened,          // cancelled or failed; nothing changed
  TargetNotChosen,    // the target re-selection was cancelled: the caller performs File New
};

class DocumentController {
 public:
  DocumentController(SourceEditor& editor, UserInteraction& user, QWidget& owner,
                     settings::ProjectSettings& settings, std::filesystem::path dataDirectory);

  QString programPath() const;
  QString objectPath() const;
  const settings::ProgramPaths& paths() const { return paths_; }
  bool isUntitled() const { return paths_.Untitled(); }
  // A named program whose settings file is not on disk: only saving it writes that file.
  bool settingsFileMissing() const;

  // File New's part: untitled, empty editor, SettingsModified cleared; settings stay.
  void makeUntitled();
  // Asks for a program and opens it.
  OpenOutcome open();
  // Opens a program by path, as Open does after its dialog.
  OpenOutcome openPath(const QString& path);
  // Writes the program and its settings file, or asks for a name first while untitled.
  SaveOutcome save();
  SaveOutcome saveAs();

 private:
  SaveOutcome writeProgram();
  void showError(const QString& text);

  SourceEditor& editor_;
  UserInteraction& user_;
  QWidget& owner_;
  settings::ProjectSettings& settings_;
  std::filesystem::path dataDirectory_;
  settings::ProgramPaths paths_;
};

}  // namespace zepbc::ide
