#include "ide/document_controller.h"

#include <QWidget>

#include "ide/source_editor.h"
#include "ide/target_reselect_dialog.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {

namespace {

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
QString FromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The parameter has been moved from by the time paths_ is built, so the member is used; this
// relies on dataDirectory_ being declared before paths_.
DocumentController::DocumentController(SourceEditor& editor, UserInteraction& user, QWidget& owner,
                                       settings::ProjectSettings& settings,
                                       std::filesystem::path dataDirectory)
    : editor_(editor),
      user_(user),
      owner_(owner),
      settings_(settings),
      dataDirectory_(std::move(dataDirectory)),
      paths_(settings::UntitledProgramPaths(dataDirectory_)) {}

bool DocumentController::settingsFileMissing() const {
  std::error_code error;
  return !paths_.Untitled() && !std::filesystem::exists(paths_.settingsFile, error);
}

QString DocumentController::programPath() const { return FromPath(paths_.program); }
QString DocumentController::objectPath() const { return FromPath(paths_.objectProgram); }

void DocumentController::makeUntitled() {
  paths_ = settings::UntitledProgramPaths(dataDirectory_);
  editor_.clearProgram();
  settings_.settingsModified = false;
}

void DocumentController::showError(const QString& text) {
  user_.showMessage({&owner_, QMessageBox::Warning, FromStd(settings::kErrorCaption), text, QMessageBox::Ok});
}

OpenOutcome DocumentController::open() {
  const QString path = user_.openFileName(
      {&owner_, "Open", {"Basic files (*.bas)", "All files (*.*)"}, QString(), QString()});
  if (path.isEmpty()) return OpenOutcome::NotOpened;
  return openPath(path);
}

OpenOutcome DocumentController::openPath(const QString& path) {
  // A text the editor cannot hold whole is not opened: saving a cut copy would lose the rest.
  const settings::OpenCheck check = settings::CheckOpen(ToPath(path), kEditorProgramInput);
  if (check.outcome == settings::OpenCheck::Outcome::kFailed) {
    // The fixed message, and on its second line the system's reason when there is one.
    showError(check.reason.empty() ? FromStd(check.message) : FromStd(check.message + "\n" + check.reason));
    return OpenOutcome::NotOpened;
  }
  // Stays empty unless the check asks for a target. Cancelling the question returns before
  // ApplyOpen, so the current program, its settings and its paths are still as they were.
  std::optional<settings::TargetTerminal> chosenTarget;
  if (check.outcome == settings::OpenCheck::Outcome::kNeedsTarget) {
    TargetReselectDialog dialog(&owner_);
    if (user_.execDialog(dialog) != QDialog::Accepted) return OpenOutcome::TargetNotChosen;
    chosenTarget = dialog.chosenTarget();
  }
  settings::ApplyOpen(check, settings_, chosenTarget);
  editor_.setProgramBytes(check.text);
  paths_ = check.paths;
  return OpenOutcome::Opened;
}

SaveOutcome DocumentController::save() {
  if (paths_.Untitled()) return saveAs();
  return writeProgram();
}

SaveOutcome DocumentController::saveAs() {
  const QString path =
      user_.saveFileName({&owner_, "Save As", {"Basic File (*.BAS)"}, programPath(), "BAS"});
  if (path.isEmpty()) return SaveOutcome::NameNotChosen;
  // writeProgram takes its destination from paths_, so the new name has to be set first.
  paths_ = settings::NamedProgramPaths(ToPath(path));
  return writeProgram();
}

SaveOutcome DocumentController::writeProgram() {
  const settings::SaveOutcome outcome = settings::SaveProgram(paths_, editor_.programBytes(), settings_);
  if (outcome.textWritten) editor_.markUnmodified();
  if (!outcome.ok()) {
    showError(FromStd(outcome.status.message()));
    return SaveOutcome::Failed;
  }
  return SaveOutcome::Saved;
}

}  // namespace zepbc::ide
