#include "cli/compile_command.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/printable_text.h"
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

// How program errors are printed: the listing as the IDE shows it ("Line   12 : ..."), or
// "FILE:LINE: error: MESSAGE" for editors and build tools that jump to the line.
enum class DiagnosticsFormat { kListing, kGcc };

struct CompileOptions {
  std::optional<std::filesystem::path> output;
  DiagnosticsFormat diagnostics = DiagnosticsFormat::kListing;
  std::vector<std::string_view> programArgs;  // the options `check` shares, and FILE
};

// Takes out the options only `compile` has; the rest go to the shared option parser.
std::optional<CompileOptions> ParseCompileOptions(CommandArgs args, std::string& error) {
  CompileOptions options;
  constexpr std::string_view kDiagnostics = "--diagnostics=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        error = "-o needs a file name";
        return std::nullopt;
      }
      options.output = std::filesystem::path(std::string(args[++i]));
    } else if (arg.starts_with(kDiagnostics)) {
      const std::string_view format = arg.substr(kDiagnostics.size());
      if (format == "gcc") {
        options.diagnostics = DiagnosticsFormat::kGcc;
      } else if (format == "listing") {
        options.diagnostics = DiagnosticsFormat::kListing;
      } else {
        error = "unknown diagnostics format '" + std::string(format) + "'";
        return std::nullopt;
      }
    } else {
      options.programArgs.push_back(arg);
    }
  }
  return options;
}

// One listing entry: "Line %4d : message" or an end-of-program line without a number.
struct ListingEntry {
  std::optional<long> line;
  std::string message;
};

ListingEntry ParseListingLine(const std::string& text) {
  constexpr std::string_view kLinePrefix = "Line ";
  constexpr std::string_view kSeparator = " : ";
  if (text.starts_with(kLinePrefix)) {
    const std::size_t separator = text.find(kSeparator);
    if (separator != std::string::npos) {
      const std::string number = text.substr(kLinePrefix.size(), separator - kLinePrefix.size());
      const std::size_t digits = number.find_first_not_of(' ');
      if (digits != std::string::npos && number.find_first_not_of("0123456789", digits) == std::string::npos) {
        return {std::stol(number.substr(digits)), text.substr(separator + kSeparator.size())};
      }
    }
  }
  return {std::nullopt, text};
}

void PrintErrors(const std::string& listing, const std::filesystem::path& file, DiagnosticsFormat format,
                 std::ostream& err) {
  if (format == DiagnosticsFormat::kListing) return PrintListing(listing, err);
  for (const std::string& text : ListingLines(listing)) {
    const ListingEntry entry = ParseListingLine(text);
    err << base::PrintablePath(file);
    if (entry.line) err << ':' << *entry.line;
    err << ": error: " << entry.message << '\n';
  }
}

int UsageError(CommandIo& io, const std::string& message) {
  io.err << "zepbc compile: " << message << '\n';
  return kExitUsage;
}

int CantCreate(CommandIo& io, const std::filesystem::path& output, const base::FileError& error) {
  return UsageError(io, "Can't create the object program " + base::PrintablePath(output) + ": " + error.reason);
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
  // Neither the program (a program named *.zep, or -o naming it) nor the settings file its
  // target came from may be replaced by the object program. Checked before the compile too,
  // so that an output that cannot be written is known at once.
  const base::ProtectedInput inputs[] = {{options->file, "the program"},
                                         {base::WithExtension(options->file, ".ini"), "the settings file"}};
  if (const base::OutputTarget outputFile = base::CheckOutputPath(output, inputs); !outputFile.ok()) {
    return CantCreate(io, output, *outputFile.error);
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
      PrintErrors(listing.Text(), options->file, compileOptions->diagnostics, io.err);
      return kExitProgramErrors;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  // The object program is built in memory and written once: a failure leaves no partial
  // file (and the old one, if any, untouched) and is never reported as a success.
  if (!result.objectProgram) return CantCreate(io, output, {"No object program was built"});
  if (const auto writeError =
          base::WriteFileAtomically(output, *result.objectProgram, base::Durability::kAtomicOnly, inputs)) {
    return CantCreate(io, output, *writeError);
  }
  return kExitOk;
}

}  // namespace zepbc::cli
