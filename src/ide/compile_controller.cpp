#include "ide/compile_controller.h"

#include <QApplication>
#include <QWidget>

#include "base/file_io.h"
#include "compiler/compile_driver.h"
#include "ide/output_window.h"
#include "ide/source_editor.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"

namespace zepbc::ide {

namespace {

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The work copy a pass reads and the listing it writes, in this IDE's private folder.
struct PassFiles {
  explicit PassFiles(const WorkFiles& files)
      : workCopy(ToPath(files.workCopyPath())), listing(ToPath(files.errorListingPath())) {}
  compiler::FileWorkCopy workCopy;
  compiler::FileErrorListing listing;
};

}  // namespace

CompileController::CompileController(SourceEditor& editor, OutputWindow& output, UserInteraction& user,
                                     QWidget& frame, const WorkFiles& workFiles, StatusText status)
    : editor_(editor), output_(output), user_(user), frame_(frame), workFiles_(workFiles), status_(std::move(status)) {}

// Every command starts with the output window hidden and the editor's text in the work copy;
// when the copy cannot be written the compile goes on with whatever is on disk.
void CompileController::startCommand() {
  output_.hide();
  editor_.clearErrorMarks();
  const std::vector<std::uint8_t> copy = compiler::MakeWorkCopy(editor_.programBytes());
  base::WriteFileAtomically(ToPath(workFiles_.workCopyPath()), copy);
}

// Shows the output window with the listing; a missing listing leaves it as it was.
void CompileController::showErrorListing() {
  output_.show();
  output_.raise();
  const base::ReadResult listing = base::ReadFileBytes(ToPath(workFiles_.errorListingPath()));
  if (!listing.ok()) return;
  output_.showListing(listing.bytes);
  const std::vector<int> lines = ListedSourceLines(listing.bytes);
  editor_.markErrorLines(lines);
  if (lines.empty()) return;
  // The caret goes to the first error; painting now lets the status line follow it before
  // the command's own status text is shown.
  editor_.goToSourceLine(lines.front());
  editor_.viewport()->repaint();
}

void CompileController::showReport(const QString& caption, const std::string& report) {
  user_.showMessage({&frame_, QMessageBox::Warning, caption,
                     QString::fromStdString(compiler::ReportAsUtf8(report)), QMessageBox::Ok});
}

void CompileController::syntaxCheck(language::TargetTerminal target) {
  startCommand();
  compiler::CompileSession session(target);
  PassFiles files(workFiles_);
  const compiler::SyntaxCheckResult result = compiler::RunSyntaxCheck(session, files.workCopy, files.listing);
  if (!result.ok) {
    showErrorListing();
    status_("Finished syntax checking");
    return;
  }
  status_("Finished syntax checking, no error found");
  showReport("Syntax checking", compiler::StatisticsReport(result.statistics));
}

bool CompileController::compile(language::TargetTerminal target, const QString& objectPath) {
  status_("Compiling ...");
  frame_.repaint();
  startCommand();
  compiler::CompileSession session(target);
  PassFiles files(workFiles_);
  const compiler::CompileResult result = compiler::RunCompile(session, files.workCopy, files.listing);
  switch (result.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      showReport("Limitation Checking", compiler::LimitationReport(result.statistics));
      return false;
    case compiler::CompileOutcome::kPass1Errors:
      showErrorListing();
      status_("Compilation error");
      return false;
    case compiler::CompileOutcome::kPass2Errors:
      showErrorListing();
      status_("Finished compilation");
      return false;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  status_("Finished compilation");
  if (!result.objectProgram || base::WriteFileAtomically(ToPath(objectPath), *result.objectProgram)) {
    user_.showMessage({&frame_, QMessageBox::Warning, "Error",
                       QString("Can't create the object program %1").arg(objectPath), QMessageBox::Ok});
    return false;
  }
  return true;
}

}  // namespace zepbc::ide
