#include "cli/compile_command.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_driver.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zepbc compile [--target alder|birch|cedar] [--raw] [-o OUT] [--diagnostics=listing|gcc] FILE";

constexpr std::string_view kHelp =
    "Compiles FILE (both passes) into an object program.\n"
    "  --target M           alder, birch or cedar (default: the program's settings file, else birch)\n"
    "  --raw                compile FILE's bytes as they are, not the editor's work copy\n"
    "  -o OUT               the object program's path (default: FILE with the extension .zep)\n"
    "  --diagnostics=gcc    print errors as FILE:LINE: error: MESSAGE (default: the listing)\n"
    "Exit status: 0 built, 1 program errors, 2 usage or file errors, 3 limits exceeded.\n";

struct CompileOptions {
  std::optional<std::filesystem::path> output;
  std::vector<std::string_view> programArgs;  // the options `check` shares, and FILE
};

// Takes out the options only `compile` has; the rest go to the shared option parser.
std::optional<CompileOptions> ParseCompileOptions(CommandArgs args, std::string& error) {
  CompileOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        error = "-o needs a file name";
        return std::nullopt;
      }
      options.output = std::filesystem::path(std::string(args[++i]));
    } else {
      options.programArgs.push_back(arg);
    }
  }
  return options;
}

int UsageError(CommandIo& io, const std::string& message) {
  io.err << "zepbc compile: " << message << '\n';
  return kExitUsage;
}

}  // namespace

int RunCompile(CommandArgs args, CommandIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage << '\n' << kHelp;
    return kExitOk;
  }
  std::string error;
  const std::optional<CompileOptions> compileOptions = ParseCompileOptions(args, error);
  if (!compileOptions) return UsageError(io, error + " (" + std::string(kUsage) + ")");
  const std::optional<ProgramOptions> options = ParseProgramOptions(compileOptions->programArgs, error);
  if (!options) return UsageError(io, error + " (" + std::string(kUsage) + ")");
  std::optional<std::vector<std::uint8_t>> workCopy = LoadWorkCopy(*options, error);
  if (!workCopy) return UsageError(io, error);
  const std::optional<language::TargetTerminal> target = ResolveTarget(*options, error);
  if (!target) return UsageError(io, error);
  const std::filesystem::path output = compileOptions->output.value_or(base::WithExtension(options->file, ".zep"));
  // A program named *.zep (or -o naming the program) must not be replaced by its own code.
  std::error_code sameError;
  if (std::filesystem::equivalent(options->file, output, sameError)) {
    return UsageError(io, "the object program " + output.string() + " would replace the program itself");
  }

  compiler::CompileSession session(*target);
  compiler::MemoryWorkCopy source(std::move(*workCopy));
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, source, listing);
  switch (result.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      io.err << compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics)) << '\n';
      return kExitLimits;
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      PrintDiagnostics(session.diagnostics(), options->file, options->diagnostics, io.err);
      return kExitProgramErrors;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  // The object program is built in memory and written once: a failure leaves no partial
  // file (and the old one, if any, untouched) and is never reported as a success.
  if (!result.objectProgram || base::WriteFileAtomically(output, *result.objectProgram)) {
    io.err << "Can't create the object program " << output.string() << '\n';
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace zepbc::cli
