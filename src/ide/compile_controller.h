#pragma once

// Compile > Syntax Checking and Compile: the editor's text goes to the work copy, the core
// compile session runs the passes, and the outcome is shown: the error listing in the
// output window (with the error lines marked in the source margin), the statistics or
// limitation report, or the object program written beside the program.

#include <QString>

#include <functional>

#include "base/file_io.h"
#include "compiler/work_files.h"
#include "language/target_terminal.h"
#include "settings/program_files.h"

class QWidget;

namespace zepbc::ide {

class OutputWindow;
class SourceEditor;
class UserInteraction;
class WorkFiles;

class CompileController {
 public:
  using StatusText = std::function<void(const QString&)>;

  CompileController(SourceEditor& editor, OutputWindow& output, UserInteraction& user, QWidget& frame,
                    const WorkFiles& workFiles, StatusText status);

  void syntaxCheck(language::TargetTerminal target);
  // True when the object program was built and written to `objectPath`, which never replaces
  // the program's own files.
  bool compile(language::TargetTerminal target, const QString& objectPath, const settings::ProgramPaths& program);

 private:
  bool startCommand();
  bool listingWritten(const compiler::FileErrorListing& listing);
  void showFileError(const QString& what, const QString& path, const base::FileError& error);
  void showErrorListing();
  void showReport(const QString& caption, const std::string& report);

  SourceEditor& editor_;
  OutputWindow& output_;
  UserInteraction& user_;
  QWidget& frame_;
  const WorkFiles& workFiles_;
  StatusText status_;
};

}  // namespace zepbc::ide
