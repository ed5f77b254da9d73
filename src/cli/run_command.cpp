// zepbc run: the simulator on the command line. The program's input comes from stdin or a
// file, a line at a time as the program asks for it; what it prints goes to stdout.

#include "cli/run_command.h"

#include <charconv>
#include <string>

#include "base/system_file.h"
#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "settings/program_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/machine.h"
#include "simulator/run_defaults.h"
#include "simulator/session.h"
#include "simulator/transcript.h"

namespace zepbc::cli {

namespace {

// Exit statuses of the run, beside the shared ones.
constexpr int kExitOutOfSteps = simulator::kExitOutOfSteps;
constexpr int kExitWaitingForInput = simulator::kExitWaitingForInput;
static_assert(kExitOk == simulator::kExitStop && kExitProgramErrors == simulator::kExitRuntimeError);

constexpr std::uint64_t kDefaultMaxSteps = simulator::kDefaultMaxSteps;

constexpr base::OptionSyntax kInputOption{
    .flag = "--input", .valueName = "FILE", .help = "the program's input (default: stdin)"};
constexpr base::OptionSyntax kScreenOption{
    .flag = "--screen", .valueName = "", .help = "print the final screen after the transcript"};
constexpr base::OptionSyntax kMaxStepsOption{
    .flag = "--max-steps", .valueName = "N", .help = "stop after N steps (default: 10000000)"};
constexpr base::OptionSyntax kFolderOption{
    .flag = "--folder", .valueName = "DIR", .help = "keep the transaction and DBF files in DIR (default: in memory)"};

constexpr base::OptionSyntax kOptions[] = {kTargetOption, kRawOption,    kDiagnosticsOption, kInputOption,
                                         kScreenOption, kMaxStepsOption, kFolderOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the program reached its STOP"},
    {kExitProgramErrors, "a runtime error (\"Runtime error: MESSAGE at line N\" on stderr), or program errors"},
    {kExitUsage, "usage and file errors, also an object program the reader refuses"},
    {kExitLimits, "the program exceeds the compiler's limits"},
    {kExitOutOfSteps, "--max-steps ran out"},
    {kExitWaitingForInput, "the program waits for input that is not there"},
};

constexpr std::string_view kNotes =
    "A file or a pipe of input is read whole before the program runs, a terminal a line at a\n"
    "time as the program waits for one: one line per INPUT; lines scan:TEXT and\n"
    "rfid:TEXT are barcode and RFID reads. Calls the simulator does not perform are listed on\n"
    "stderr at the end (\"not simulated: NAME\").\n";

struct RunOptions {
  std::optional<std::filesystem::path> input;
  bool screen = false;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  std::optional<std::filesystem::path> folder;
};

base::Result<RunOptions> RunOptionsOf(const base::ParsedArguments& args) {
  RunOptions options;
  if (const auto input = args.Value(kInputOption.flag)) options.input = base::system::PathFromText(*input);
  if (const auto folder = args.Value(kFolderOption.flag)) options.folder = base::system::PathFromText(*folder);
  options.screen = args.Has(kScreenOption.flag);
  if (const auto steps = args.Value(kMaxStepsOption.flag)) {
    const auto [end, ec] = std::from_chars(steps->data(), steps->data() + steps->size(), options.maxSteps);
    if (ec != std::errc() || end != steps->data() + steps->size() || options.maxSteps == 0) {
      return base::Failure{"--max-steps takes a number above 0, not '" + std::string(*steps) + "'"};
    }
  }
  return options;
}

// Runs until the program stops, fails, runs out of steps or waits for input that is not there.
// `typed` is the input of a terminal: a line is read each time the program waits for one.
int Drive(simulator::Machine& machine, TextInput* typed, const RunOptions& options, CommandIo& io) {
  // In slices, printing and dropping the transcript between them: a long run neither waits
  // to show its output nor holds it all.
  std::string& transcript = machine.devices().transcript;
  bool endsWithLineEnd = true;
  const auto print = [&](bool final) {
    const std::string text = simulator::TakeTranscriptText(transcript, final);
    io.out << text;
    if (!text.empty()) endsWithLineEnd = text.back() == '\n';
  };
  std::string line;
  while (machine.steps() < options.maxSteps) {
    if (machine.status() == simulator::RunStatus::kWaitingForInput && typed != nullptr && typed->ReadLine(line)) {
      machine.devices().input.AddStream(line);
    } else if (machine.status() != simulator::RunStatus::kReady) {
      break;
    }
    machine.Run(std::min(options.maxSteps - machine.steps(), simulator::kStepsPerSlice));
    print(false);
    io.out.Flush();
  }
  print(true);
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
base::Result<settings::ProjectSettings> LoadSettings(const settings::OpenCheck& check) {
  if (check.outcome == settings::OpenCheck::Outcome::kFailed) return base::Failure{check.message};
  settings::ProjectSettings programSettings;
  settings::ApplyTargetChoice(programSettings, language::kDefaultTargetTerminal);
  if (check.outcome == settings::OpenCheck::Outcome::kReady) settings::ApplyOpen(check, programSettings);
  return programSettings;
}

std::optional<codegen::ObjectProgram> ProgramFromFile(const settings::OpenCheck& check, ProgramToCompile& program,
                                                      CommandIo& io, int& status) {
  if (HasExtension(program.options.file, ".zep")) {
    base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(check.text);
    if (!read.ok()) {
      status = ReportFileError(kRunCommand, program.options.file.string() + ": " + read.message(), io);
      return std::nullopt;
    }
    return std::move(read).value();
  }
  simulator::ProgramToRun built = simulator::CompileForRun(std::move(program.workCopy), program.target);
  switch (built.compile.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      io.err << compiler::ReportAsUtf8(compiler::LimitationReport(built.compile.statistics)) << '\n';
      status = kExitLimits;
      return std::nullopt;
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      PrintDiagnostics(built.diagnostics, program.options.file, program.options.diagnostics, io.err);
      status = kExitProgramErrors;
      return std::nullopt;
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  return std::move(built.program);
}

}  // namespace

const base::CommandSyntax kRunCommand{
    .name = "run",
    .summary = "run a program in the simulator and print what it prints",
    .description =
        "Runs a program in the simulator: a BASIC program is compiled in memory first, an object\n"
        "program (.zep) runs as it is. What the program prints goes to stdout.",
    .options = kOptions,
    .operand = "PROG.bas|PROG.zep",
    .exitCodes = kExitCodes,
    .notes = kNotes,
};

int RunRunCommand(const base::ParsedArguments& args, CommandIo& io) {
  const base::Result<RunOptions> runOptions = RunOptionsOf(args);
  if (!runOptions.ok()) return ReportUsageError(kRunCommand, runOptions.message(), io);
  base::Result<ProgramToCompile> program = LoadProgram(args);
  if (!program.ok()) return ReportFileError(kRunCommand, program.message(), io);
  const settings::OpenCheck check = settings::CheckOpen(program->options.file, kProgramFileInput);
  const base::Result<settings::ProjectSettings> programSettings = LoadSettings(check);
  if (!programSettings.ok()) return ReportFileError(kRunCommand, programSettings.message(), io);

  base::system::FileDescriptor inputFile(-1);
  std::optional<TextInput> fileInput;
  TextInput* input = io.in;
  if (runOptions->input) {
    base::Result<base::system::FileDescriptor> opened = base::system::OpenForReading(*runOptions->input);
    if (!opened.ok()) return ReportFileError(kRunCommand, "cannot read " + runOptions->input->string(), io);
    inputFile = std::move(*opened);
    input = &fileInput.emplace(inputFile.get());
  }
  if (runOptions->folder && !std::filesystem::is_directory(*runOptions->folder)) {
    return ReportFileError(kRunCommand, "no folder " + runOptions->folder->string(), io);
  }

  int status = kExitOk;
  std::optional<codegen::ObjectProgram> objectProgram = ProgramFromFile(check, *program, io, status);
  if (!objectProgram) return status;
  simulator::SystemClock clock;
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(program->target);
  setup.files = simulator::LayoutsFromSettings(*programSettings);
  setup.folder = runOptions->folder;
  setup.clock = &clock;
  simulator::Machine machine(std::move(*objectProgram), std::move(setup));
  // A file or a pipe is read whole first, so that scans and RFID reads wait for the program
  // from the start, wherever they stand among the lines for INPUT. A terminal is read a line
  // at a time as the program asks, so that a program that reads nothing does not wait.
  const bool typed = !runOptions->input && io.inIsTerminal;
  if (input != nullptr && !typed) {
    machine.devices().input.AddStream(input->ReadAll());
  }
  return Drive(machine, typed ? input : nullptr, *runOptions, io);
}

}  // namespace zepbc::cli
