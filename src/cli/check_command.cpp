#include "cli/check_command.h"

#include <ostream>

#include "cli/program_options.h"
#include "compiler/compile_driver.h"

namespace zepbc::cli {

namespace {

int UsageError(CommandIo& io, const std::string& message) {
  io.err << "zepbc check: " << message << '\n';
  return kExitUsage;
}

}  // namespace

int RunCheck(CommandArgs args, CommandIo& io) {
  std::string error;
  const std::optional<ProgramOptions> options = ParseProgramOptions(args, error);
  if (!options) return UsageError(io, error + " (usage: zepbc check [--target alder|birch|cedar] [--raw] FILE)");
  std::optional<std::vector<std::uint8_t>> workCopy = LoadWorkCopy(*options, error);
  if (!workCopy) return UsageError(io, error);
  const std::optional<language::TargetTerminal> target = ResolveTarget(*options, error);
  if (!target) return UsageError(io, error);

  compiler::CompileSession session(*target);
  compiler::MemoryWorkCopy source(std::move(*workCopy));
  compiler::MemoryErrorListing listing;
  const compiler::SyntaxCheckResult result = compiler::RunSyntaxCheck(session, source, listing);
  if (!result.ok) {
    io.err << listing.Text();
    return kExitProgramErrors;
  }
  io.out << compiler::ReportAsUtf8(compiler::StatisticsReport(result.statistics)) << '\n';
  return result.statistics.WithinLimits() ? kExitOk : kExitLimits;
}

}  // namespace zepbc::cli
