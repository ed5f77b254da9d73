#pragma once

// The program as a document: its path (empty while untitled), the object program path that
// follows it, and File Open, Save and Save As on the editor's bytes.

#include <QString>

class QWidget;

namespace zepbc::ide {

class SourceEditor;
class UserInteraction;

enum class SaveOutcome {
  Saved,
  NameNotChosen,  // the file-name dialog was cancelled
  Failed,         // a message was shown
};

class DocumentController {
 public:
  DocumentController(SourceEditor& editor, UserInteraction& user, QWidget& owner,
                     QString untitledObjectPath);

  QString programPath() const { return programPath_; }
  QString objectPath() const;
  bool isUntitled() const { return programPath_.isEmpty(); }

  // File New's part: untitled, empty editor.
  void makeUntitled();
  // Asks for a program and loads it; false when cancelled or when it could not be read
  // (then nothing changed).
  bool open();
  // Writes the program to its path, or asks for one first while untitled.
  SaveOutcome save();
  SaveOutcome saveAs();
  // Loads a program by path, as Open does after its dialog.
  bool openPath(const QString& path);

 private:
  SaveOutcome writeTo(const QString& path);
  void showError(const QString& text);

  SourceEditor& editor_;
  UserInteraction& user_;
  QWidget& owner_;
  QString untitledObjectPath_;
  QString programPath_;
};

}  // namespace zepbc::ide
