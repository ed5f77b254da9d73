#include "cli/check_command.h"

#include <ostream>
#include <string_view>

#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_driver.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zepbc check [--target alder|birch|cedar] [--raw] [--diagnostics=listing|gcc] FILE";
constexpr std::string_view kHelp =
    "Checks a program's syntax (the first pass only) and prints its statistics.\n"
    "  --target M           alder, birch or cedar (default: the program's settings file, else birch)\n"
    "  --raw                check FILE's bytes as they are, not the editor's work copy\n"
    "  --diagnostics=gcc    print errors as FILE:LINE: error: MESSAGE (default: the listing)\n"
    "Exit status: 0 no error, 1 errors (the listing on stderr), 2 usage or file errors,\n"
    "3 no error but a limit is exceeded.\n";

int UsageError(CommandIo& io, const std::string& message) {
  io.err << "zepbc check: " << message << '\n';
  return kExitUsage;
}

}  // namespace

int RunCheck(CommandArgs args, CommandIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage << '\n' << kHelp;
    return kExitOk;
  }
  std::string error;
  const std::optional<ProgramOptions> options = ParseProgramOptions(args, error);
  if (!options) return UsageError(io, error + " (" + std::string(kUsage) + ")");
  std::optional<std::vector<std::uint8_t>> workCopy = LoadWorkCopy(*options, error);
  if (!workCopy) return UsageError(io, error);
  const std::optional<language::TargetTerminal> target = ResolveTarget(*options, error);
  if (!target) return UsageError(io, error);

  compiler::CompileSession session(*target);
  compiler::MemoryWorkCopy source(std::move(*workCopy));
  compiler::MemoryErrorListing listing;
  const compiler::SyntaxCheckResult result = compiler::RunSyntaxCheck(session, source, listing);
  if (!result.ok) {
    PrintDiagnostics(session.diagnostics(), options->file, options->diagnostics, io.err);
    return kExitProgramErrors;
  }
  io.out << compiler::ReportAsUtf8(compiler::StatisticsReport(result.statistics)) << '\n';
  return result.statistics.WithinLimits() ? kExitOk : kExitLimits;
}

}  // namespace zepbc::cli
