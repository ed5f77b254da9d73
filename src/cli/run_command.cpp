// zepbc run: the simulator on the command line. The program's input comes from stdin or a
// file, a line at a time as the program asks for it; what it prints goes to stdout.

#include "cli/run_command.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <istream>
#include <ostream>
#include <string>

#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "settings/program_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/machine.h"
#include "simulator/session.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zepbc run [--target M] [--raw] [--input FILE] [--screen] [--max-steps N] [--folder DIR] PROG.bas|PROG.zep";

constexpr std::string_view kHelp =
    "Runs a program in the simulator (a .bas is compiled in memory first) and prints what it prints.\n"
    "  --target M       alder, birch or cedar (default: the program's settings file, else birch)\n"
    "  --raw            compile the .bas file's bytes as they are, not the editor's work copy\n"
    "  --input FILE     the program's input (default: stdin): one line per INPUT; lines\n"
    "                   scan:TEXT and rfid:TEXT are barcode and RFID reads\n"
    "  --screen         print the final screen after the transcript\n"
    "  --max-steps N    stop after N steps (default 10000000)\n"
    "  --folder DIR     keep the transaction and DBF files in DIR (default: in memory)\n"
    "Exit status: 0 the program reached its STOP, 1 runtime error (or program errors),\n"
    "2 usage or file errors, 3 limits exceeded, 4 out of steps, 5 waiting for input at its end.\n";

// Exit statuses of the run, beside the shared ones.
constexpr int kExitOutOfSteps = 4;
constexpr int kExitWaitingForInput = 5;

constexpr std::uint64_t kDefaultMaxSteps = 10'000'000;

struct RunOptions {
  std::optional<std::filesystem::path> input;
  bool screen = false;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  std::optional<std::filesystem::path> folder;
  std::vector<std::string_view> programArgs;  // the options every compiling command shares, and FILE
};

// The option's value: the next argument.
std::optional<std::string_view> TakeValue(CommandArgs args, std::size_t& i, std::string& error) {
  if (i + 1 == args.size() || args[i + 1].empty()) {
    error = std::string(args[i]) + " needs a value";
    return std::nullopt;
  }
  return args[++i];
}

std::optional<RunOptions> ParseRunOptions(CommandArgs args, std::string& error) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--screen") {
      options.screen = true;
    } else if (arg == "--input" || arg == "--folder" || arg == "--max-steps") {
      const std::optional<std::string_view> value = TakeValue(args, i, error);
      if (!value) return std::nullopt;
      if (arg == "--input") options.input = std::filesystem::path(std::string(*value));
      if (arg == "--folder") options.folder = std::filesystem::path(std::string(*value));
      if (arg == "--max-steps") {
        const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), options.maxSteps);
        if (ec != std::errc() || end != value->data() + value->size() || options.maxSteps == 0) {
          error = "--max-steps takes a number above 0, not '" + std::string(*value) + "'";
          return std::nullopt;
        }
      }
    } else {
      options.programArgs.push_back(arg);
    }
  }
  return options;
}

bool IsObjectProgramName(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".zep";
}

int UsageError(CommandIo& io, const std::string& message) {
  io.err << "zepbc run: " << message << '\n';
  return kExitUsage;
}

// Prints the transcript from `printed` on, with PRINT's CR LF as a plain line end. A CR at
// the end is held back until the byte after it is known.
void PrintTranscript(const std::string& transcript, std::size_t& printed, std::ostream& out, bool final) {
  while (printed < transcript.size()) {
    const char c = transcript[printed];
    if (c == '\r') {
      if (printed + 1 == transcript.size() && !final) break;
      if (printed + 1 < transcript.size() && transcript[printed + 1] == '\n') {
        ++printed;
        continue;
      }
    }
    out << c;
    ++printed;
  }
}

// Runs until the program stops, fails, runs out of steps or waits for input that is not there.
int Drive(simulator::Machine& machine, const RunOptions& options, CommandIo& io) {
  // In slices, printing and dropping the transcript between them: a long run neither waits
  // to show its output nor holds it all.
  std::string& transcript = machine.devices().transcript;
  std::size_t printed = 0;
  bool endsWithLineEnd = true;
  while (machine.steps() < options.maxSteps && machine.status() == simulator::RunStatus::kReady) {
    machine.Run(std::min(options.maxSteps - machine.steps(), simulator::kStepsPerSlice));
    PrintTranscript(transcript, printed, io.out, false);
    if (printed > 0) endsWithLineEnd = transcript[printed - 1] == '\n';
    transcript.erase(0, printed);
    printed = 0;
  }
  PrintTranscript(transcript, printed, io.out, true);
  if (printed > 0) endsWithLineEnd = transcript[printed - 1] == '\n';
  if (options.screen) {
    if (!endsWithLineEnd) io.out << '\n';
    io.out << machine.devices().screen.Text();
  }
  for (const simulator::NotPerformedCall& call : machine.notPerformed()) io.err << "not simulated: " << call.name << '\n';
  switch (machine.status()) {
    case simulator::RunStatus::kStopped:
      return kExitOk;
    case simulator::RunStatus::kError:
      io.err << "Runtime error: " << machine.error() << " at line " << machine.errorLine() << '\n';
      return kExitProgramErrors;
    case simulator::RunStatus::kWaitingForInput:
      io.err << "The program waits for input at line " << machine.CurrentSourceLine() << '\n';
      return kExitWaitingForInput;
    case simulator::RunStatus::kReady:
      break;
  }
  io.err << "Stopped after " << options.maxSteps << " steps at line " << machine.CurrentSourceLine() << '\n';
  return kExitOutOfSteps;
}

// The program's settings (for its data files): the settings file beside it, else defaults.
std::optional<settings::ProjectSettings> LoadSettings(const settings::OpenCheck& check, std::string& error) {
  if (check.outcome == settings::OpenCheck::Outcome::kFailed) {
    error = check.message;
    return std::nullopt;
  }
  settings::ProjectSettings programSettings;
  settings::ApplyTargetChoice(programSettings, settings::kBirch);
  if (check.outcome == settings::OpenCheck::Outcome::kReady) settings::ApplyOpen(check, programSettings);
  return programSettings;
}

std::optional<codegen::ObjectProgram> ProgramFromFile(const settings::OpenCheck& check, const ProgramOptions& options,
                                                      language::TargetTerminal target, CommandIo& io, int& status) {
  const bool objectProgram = IsObjectProgramName(options.file);
  if (objectProgram) {
    codegen::ObjectReadResult read = codegen::ReadObjectProgram(check.text);
    if (!read.ok()) {
      status = UsageError(io, check.paths.program.string() + ": " + read.error->what);
      return std::nullopt;
    }
    return std::move(read.program);
  }
  simulator::ProgramToRun built =
      simulator::CompileForRun(options.raw ? check.text : compiler::MakeWorkCopy(check.text), target);
  switch (built.compile.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      io.err << compiler::ReportAsUtf8(compiler::LimitationReport(built.compile.statistics)) << '\n';
      status = kExitLimits;
      return std::nullopt;
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      PrintListing(built.listing, io.err);
      status = kExitProgramErrors;
      return std::nullopt;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  return std::move(built.program);
}

}  // namespace

int RunRunCommand(CommandArgs args, CommandIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage << '\n' << kHelp;
    return kExitOk;
  }
  std::string error;
  const std::optional<RunOptions> runOptions = ParseRunOptions(args, error);
  if (!runOptions) return UsageError(io, error + " (" + std::string(kUsage) + ")");
  const std::optional<ProgramOptions> options = ParseProgramOptions(runOptions->programArgs, error);
  if (!options) return UsageError(io, error + " (" + std::string(kUsage) + ")");
  const std::optional<language::TargetTerminal> target = ResolveTarget(*options, error);
  if (!target) return UsageError(io, error);
  const settings::OpenCheck check = settings::CheckOpen(options->file);
  const std::optional<settings::ProjectSettings> programSettings = LoadSettings(check, error);
  if (!programSettings) return UsageError(io, error);

  std::ifstream inputFile;
  std::istream* input = io.in;
  if (runOptions->input) {
    inputFile.open(*runOptions->input, std::ios::binary);
    if (!inputFile) return UsageError(io, "cannot read " + runOptions->input->string());
    input = &inputFile;
  }
  if (runOptions->folder && !std::filesystem::is_directory(*runOptions->folder)) {
    return UsageError(io, "no folder " + runOptions->folder->string());
  }

  int status = kExitOk;
  std::optional<codegen::ObjectProgram> program =
      ProgramFromFile(check, *options, *target, io, status);
  if (!program) return status;
  simulator::SystemClock clock;
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(*target);
  setup.files = simulator::LayoutsFromSettings(*programSettings);
  setup.folder = runOptions->folder;
  setup.clock = &clock;
  simulator::Machine machine(std::move(*program), std::move(setup));
  // The input is read whole first, so that scans and RFID reads wait for the program from
  // the start, wherever they stand among the lines for INPUT.
  if (input != nullptr) {
    const std::string stream((std::istreambuf_iterator<char>(*input)), std::istreambuf_iterator<char>());
    machine.devices().input.AddStream(stream);
  }
  return Drive(machine, *runOptions, io);
}

}  // namespace zepbc::cli
