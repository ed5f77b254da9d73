#include "ide/document_controller.h"

#include <QWidget>

#include "base/file_io.h"
#include "ide/source_editor.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {

namespace {

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

DocumentController::DocumentController(SourceEditor& editor, UserInteraction& user, QWidget& owner,
                                       QString untitledObjectPath)
    : editor_(editor), user_(user), owner_(owner), untitledObjectPath_(std::move(untitledObjectPath)) {}

QString DocumentController::objectPath() const {
  if (programPath_.isEmpty()) return untitledObjectPath_;
  return FromPath(base::WithExtension(ToPath(programPath_), ".zep"));
}

void DocumentController::makeUntitled() {
  programPath_.clear();
  editor_.clearProgram();
}

void DocumentController::showError(const QString& text) {
  user_.showMessage({&owner_, QMessageBox::Warning, "Error", text, QMessageBox::Ok});
}

bool DocumentController::open() {
  const QString path = user_.openFileName(
      {&owner_, "Open", {"Basic files (*.bas)", "All files (*.*)"}, QString(), QString()});
  if (path.isEmpty()) return false;
  return openPath(path);
}

bool DocumentController::openPath(const QString& path) {
  const base::ReadResult program = base::ReadFileBytes(ToPath(path));
  if (!program.ok() || !editor_.setProgramBytes(program.bytes)) {
    showError("Can't open the file!");
    return false;
  }
  programPath_ = path;
  return true;
}

SaveOutcome DocumentController::save() {
  if (programPath_.isEmpty()) return saveAs();
  return writeTo(programPath_);
}

SaveOutcome DocumentController::saveAs() {
  const QString path = user_.saveFileName(
      {&owner_, "Save As", {"Basic File (*.BAS)"}, programPath_, "BAS"});
  if (path.isEmpty()) return SaveOutcome::NameNotChosen;
  programPath_ = path;
  return writeTo(path);
}

SaveOutcome DocumentController::writeTo(const QString& path) {
  const std::vector<std::uint8_t> bytes = editor_.programBytes();
  if (base::WriteFileAtomically(ToPath(path), bytes).has_value()) {
    showError(QString("Can't create the file %1").arg(path));
    return SaveOutcome::Failed;
  }
  editor_.markUnmodified();
  return SaveOutcome::Saved;
}

}  // namespace zepbc::ide
