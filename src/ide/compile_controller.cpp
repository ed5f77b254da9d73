#include "ide/compile_controller.h"

#include <QApplication>
#include <QWidget>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "compiler/compile_driver.h"
#include "ide/output_window.h"
#include "ide/source_editor.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"

namespace zepbc::ide {

namespace {

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The listing has at most one line per source line; the editor's limit bounds the source.
constexpr base::InputLimit kListingInput{64 * 1024 * 1024, base::InputLimit::Beyond::kRefuse};

// The work copy a pass reads and the listing it writes, in this IDE's private folder.
struct PassFiles {
  explicit PassFiles(const WorkFiles& files)
      : workCopy(ToPath(files.workCopyPath())), listing(ToPath(files.errorListingPath())) {}
  compiler::FileWorkCopy workCopy;
  compiler::FileErrorListing listing;
};

// The listing's errors as marks: "Line    3 : Syntax error." marks line 3 with its message.
std::vector<ErrorMark> ListedErrorMarks(const OutputWindow& output) {
  std::vector<ErrorMark> marks;
  for (int line = 0; line < output.editor()->lines(); ++line) {
    const QByteArray entry = output.listingLine(line);
    if (const std::optional<int> sourceLine = ListedSourceLine(entry)) {
      marks.push_back({*sourceLine, QString::fromLatin1(entry.mid(entry.indexOf(':') + 1).trimmed())});
    }
  }
  return marks;
}

}  // namespace

CompileController::CompileController(SourceEditor& editor, OutputWindow& output, UserInteraction& user,
                                     QWidget& frame, const WorkFiles& workFiles, StatusText status)
    : editor_(editor), output_(output), user_(user), frame_(frame), workFiles_(workFiles), status_(std::move(status)) {}

void CompileController::showFileError(const QString& what, const QString& path, const base::FileError& error) {
  user_.showMessage({&frame_, QMessageBox::Warning, "Error",
                     QString("%1 %2: %3").arg(what, FromStd(base::PrintablePath(ToPath(path))), FromStd(error.message)),
                     QMessageBox::Ok});
}

// Every command starts with the output window hidden and the editor's text in the work copy.
// A work copy that cannot be written stops the command: what is on disk is not the text.
bool CompileController::startCommand() {
  output_.hide();
  editor_.clearErrorMarks();
  if (const base::Status written = compiler::WriteWorkCopy(ToPath(workFiles_.workCopyPath()), editor_.programBytes());
      !written.ok()) {
    showFileError("Can't write the work copy", workFiles_.workCopyPath(), written.failure());
    return false;
  }
  return true;
}

// A listing that could not be written stops the command with its reason: the passes' verdict
// cannot be shown.
bool CompileController::listingWritten(const compiler::FileErrorListing& listing) {
  if (listing.written().ok()) return true;
  showFileError("Can't write the error listing", workFiles_.errorListingPath(), listing.written().failure());
  return false;
}

// Shows the output window with the listing; a missing listing leaves it as it was.
void CompileController::showErrorListing() {
  output_.show();
  output_.raise();
  const base::Result<base::FileBytes> listing =
      base::ReadFileBytes(ToPath(workFiles_.errorListingPath()), kListingInput);
  if (!listing.ok()) return;
  output_.showListing(listing->bytes);
  const std::vector<int> lines = ListedSourceLines(listing->bytes);
  editor_.setErrorMarks(ListedErrorMarks(output_));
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
  if (!startCommand()) return;
  compiler::CompileSession session(target);
  PassFiles files(workFiles_);
  const compiler::SyntaxCheckResult result = compiler::RunSyntaxCheck(session, files.workCopy, files.listing);
  if (!listingWritten(files.listing)) return;
  if (!result.ok) {
    showErrorListing();
    status_("Finished syntax checking");
    return;
  }
  status_("Finished syntax checking, no error found");
  showReport("Syntax checking", compiler::StatisticsReport(result.statistics));
}

bool CompileController::compile(language::TargetTerminal target, const QString& objectPath,
                                const settings::ProgramPaths& program) {
  status_("Compiling ...");
  frame_.repaint();
  if (!startCommand()) return false;
  compiler::CompileSession session(target);
  PassFiles files(workFiles_);
  const compiler::CompileResult result = compiler::RunCompile(session, files.workCopy, files.listing);
  if (!listingWritten(files.listing)) return false;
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
  // The object program never replaces the program or its settings file (a program named
  // *.zep would otherwise be overwritten by its own code).
  std::vector<base::ProtectedInput> inputs;
  if (!program.Untitled()) {
    inputs = {{program.program, "the program"}, {program.settingsFile, "the settings file"}};
  }
  const base::Status written =
      result.objectProgram
          ? base::WriteFileAtomically(ToPath(objectPath), *result.objectProgram, base::Durability::kAtomicOnly, inputs)
          : base::Status(base::Failure{"No object program was built"});
  if (!written.ok()) {
    showFileError("Can't create the object program", objectPath, written.failure());
    return false;
  }
  return true;
}

}  // namespace zepbc::ide
