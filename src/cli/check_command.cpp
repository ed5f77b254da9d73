/*
 * Runs the syntax check on one program file and turns its outcome into output and an exit status.
 * RunCheck opens the program, checks it in a compile session, then looks at the outcomes in order:
 * read failure, program errors, statistics. Only the statistics go to stdout.
 */
#include "cli/check_command.h"

#include <string_view>

#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_driver.h"

namespace zepbc::cli {

namespace {

constexpr base::OptionSyntax kOptions[] = {kTargetOption, kRawOption, kDiagnosticsOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "no error: the statistics report on stdout"},
    {kExitProgramErrors, "program errors: the error listing on stderr"},
    {kExitUsage, "usage or file errors, one line on stderr"},
    {kExitLimits, "no error, but a limit is exceeded: the report marks each exceeded line with *"},
};

}  // namespace

// The extern declaration in the header gives this const object external linkage, which the command
// table needs to take its address.
const base::CommandSyntax kCheckCommand{
    .name = "check",
    .summary = "check a program's syntax and show its statistics",
    .description = "Checks a program's syntax (the first pass only) and prints its statistics.",
    .options = kOptions,
    .operand = "FILE",
    .exitCodes = kExitCodes,
    .notes = kDiagnosticsNote,
};

int RunCheck(const base::ParsedArguments& args, CommandIo& io) {
  base::Result<ProgramFile> program = OpenProgram(args);
  if (!program.ok()) return ReportFileError(kCheckCommand, program.message(), io);
  const ProgramOptions& options = program->options;

  compiler::CompileSession session(program->target);
  compiler::MemoryErrorListing listing;
  const compiler::SyntaxCheckResult result = compiler::RunSyntaxCheck(session, program->source, listing);
  // Asked after the check has run but before its result is used, so that a failed read is reported
  // as a file error and not as errors in the program.
  if (const base::Status& read = program->source.readStatus(); !read.ok()) {
    return ReportFileError(kCheckCommand, CannotReadProgram(options.file, read.failure()).message, io);
  }
  if (!result.ok) {
    PrintDiagnostics(session.diagnostics(), options.file, options.diagnostics, io.err);
    return kExitProgramErrors;
  }
  io.out << compiler::ReportAsUtf8(compiler::StatisticsReport(result.statistics)) << '\n';
  // The report is printed in full even when a limit is exceeded; only the status differs.
  return result.statistics.WithinLimits() ? kExitOk : kExitLimits;
}

}  // namespace zepbc::cli
