#include "cli/compile_command.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "base/system_file.h"
#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_driver.h"

namespace zepbc::cli {

namespace {

constexpr base::OptionSyntax kOutputOption{
    .flag = "-o",
    .valueName = "OUT",
    .help = "the object program's path (default: FILE with the extension .zep)",
};

constexpr base::OptionSyntax kOptions[] = {kTargetOption, kRawOption, kOutputOption, kDiagnosticsOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "built"},
    {kExitProgramErrors, "program errors, on stderr"},
    {kExitUsage, "usage or file errors, one line on stderr"},
    {kExitLimits, "the program exceeds the compiler's limits: the limitation report on stderr"},
};

int CantCreate(CommandIo& io, const std::filesystem::path& output, const base::FileError& error) {
  return ReportFileError(kCompileCommand,
                         "Can't create the object program " + base::PrintablePath(output) + ": " + error.message, io);
}

}  // namespace

const base::CommandSyntax kCompileCommand{
    .name = "compile",
    .summary = "compile a program into an object program",
    .description = "Compiles FILE (both passes) into an object program.",
    .options = kOptions,
    .operand = "FILE",
    .exitCodes = kExitCodes,
    .notes = kDiagnosticsNote,
};

int RunCompile(const base::ParsedArguments& args, CommandIo& io) {
  base::Result<ProgramFile> program = OpenProgram(args);
  if (!program.ok()) return ReportFileError(kCompileCommand, program.message(), io);
  const ProgramOptions& options = program->options;
  const std::optional<std::string_view> outputArg = args.Value(kOutputOption.flag);
  const std::filesystem::path output =
      outputArg ? base::system::PathFromText(*outputArg) : base::WithExtension(options.file, ".zep");
  // Neither the program (a program named *.zep, or -o naming it) nor the settings file its
  // target came from may be replaced by the object program. Checked before the compile too,
  // so that an output that cannot be written is known at once.
  const base::ProtectedInput inputs[] = {{options.file, "the program"},
                                         {base::WithExtension(options.file, ".ini"), "the settings file"}};
  if (const auto outputFile = base::CheckOutputPath(output, inputs); !outputFile.ok()) {
    return CantCreate(io, output, outputFile.failure());
  }

  compiler::CompileSession session(program->target);
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, program->source, listing);
  if (const base::Status& read = program->source.readStatus(); !read.ok()) {
    return ReportFileError(kCompileCommand, CannotReadProgram(options.file, read.failure()).message, io);
  }
  switch (result.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      io.err << compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics)) << '\n';
      return kExitLimits;
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      PrintDiagnostics(session.diagnostics(), options.file, options.diagnostics, io.err);
      return kExitProgramErrors;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  // The object program is built in memory and written once: a failure leaves no partial
  // file (and the old one, if any, untouched) and is never reported as a success.
  if (!result.objectProgram) return CantCreate(io, output, {"No object program was built"});
  if (const base::Status written =
          base::WriteFileAtomically(output, *result.objectProgram, base::Durability::kAtomicOnly, inputs);
      !written.ok()) {
    return CantCreate(io, output, written.failure());
  }
  return kExitOk;
}

}  // namespace zepbc::cli
