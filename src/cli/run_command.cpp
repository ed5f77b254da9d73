// zepbc run: the simulator on the command line. The program's input comes from stdin or a
// file, a line at a time as the program asks for it; what it prints goes to stdout.

#include "cli/run_command.h"

#include <charconv>
#include <string>

#include "base/system_file.h"
#include "cli/listing_output.h"
#include "cli/program_options.h"
#include "cli/stop_signals.h"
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
    {kExitCancelled, "ended by Ctrl+C (SIGTERM and SIGHUP end it the same way, with 143 and 129)"},
};

constexpr std::string_view kNotes =
    "A file or a pipe of input (at most 64 MiB) is read whole before the program runs, a\n"
    "terminal a line at a time as the program waits for one; other devices are refused. One\n"
    "line per INPUT; lines scan:TEXT and rfid:TEXT are barcode and RFID reads. Calls the\n"
    "simulator does not perform are listed on stderr at the end (\"not simulated: NAME\").\n";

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

std::string InputName(const RunOptions& options) { return options.input ? options.input->string() : "stdin"; }

// What the program printed and what of it is on stdout: the transcript goes out as the
// program runs and is dropped once out, so a long run neither waits to show its output nor
// holds it all.
class TranscriptOutput {
 public:
  TranscriptOutput(std::string& transcript, TextOutput& out) : transcript_(transcript), out_(out) {}
  // Writes what was printed since the last call; a CR at the end waits for the byte after it
  // unless `final`.
  void Send(bool final = false) {
    const std::string text = simulator::TakeTranscriptText(transcript_, final);
    out_ << text;
    if (!text.empty()) endsWithLineEnd_ = text.back() == '\n';
    out_.Flush();
  }
  bool endsWithLineEnd() const { return endsWithLineEnd_; }

 private:
  std::string& transcript_;
  TextOutput& out_;
  bool endsWithLineEnd_ = true;
};

// The PC's clock for a run from the command line: WAIT really waits, but what the program
// printed before it is shown first, and a stop signal ends the wait and, through WaitOwed,
// the machine's slice.
class CommandLineClock final : public simulator::Clock {
 public:
  explicit CommandLineClock(StopSignalCheck& stop) : stop_(stop) {}
  void ShowBeforeWaits(TranscriptOutput& output) { output_ = &output; }

  std::int64_t NowSeconds() override { return system_.NowSeconds(); }
  void Wait(std::chrono::milliseconds duration) override {
    // How often a wait looks for a stop signal.
    constexpr std::chrono::milliseconds kSignalLook{20};
    if (output_ != nullptr) output_->Send();
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end && !stop_.IsCancelled();
         now = std::chrono::steady_clock::now()) {
      system_.Wait(std::chrono::ceil<std::chrono::milliseconds>(std::min<std::chrono::nanoseconds>(end - now, kSignalLook)));
    }
  }
  bool WaitOwed() override { return stop_.received() != 0; }

 private:
  simulator::SystemClock system_;
  StopSignalCheck& stop_;
  TranscriptOutput* output_ = nullptr;
};

// Runs until the program stops, fails, runs out of steps, waits for input that is not there
// or a stop signal arrives. `typed` is the input of a terminal: a line is read each time the
// program waits for one.
int Drive(simulator::Machine& machine, TextInput* typed, const RunOptions& options, StopSignalCheck& stop,
          TranscriptOutput& output, CommandIo& io) {
  std::string line;
  while (machine.steps() < options.maxSteps && !stop.IsCancelled()) {
    if (machine.status() == simulator::RunStatus::kWaitingForInput && typed != nullptr && typed->ReadLine(line, stop)) {
      machine.devices().input.AddStream(line);
    } else if (machine.status() != simulator::RunStatus::kReady) {
      break;
    }
    machine.Run(std::min(options.maxSteps - machine.steps(), simulator::kStepsPerSlice));
    output.Send();
  }
  output.Send(true);
  const bool endsWithLineEnd = output.endsWithLineEnd();
  if (options.screen) {
    if (!endsWithLineEnd) io.out << '\n';
    io.out << machine.devices().screen.Text();
  }
  for (const simulator::NotPerformedCall& call : machine.notPerformed()) io.err << "not simulated: " << call.name << '\n';
  // The files were written when the last slice ended; a write that failed is no success.
  if (const auto& failure = machine.devices().files.failure()) return ReportFileError(kRunCommand, *failure, io);
  if (stop.received() != 0) return stop.ExitStatus();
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
  // A terminal is typed at; any other device may never end, so it is no input.
  const InputSource source = runOptions->input ? input->Source()
                             : io.inIsTerminal ? InputSource::kTerminal
                             : input != nullptr ? input->Source() : InputSource::kStream;
  if (source == InputSource::kDevice) {
    return ReportFileError(kRunCommand, "the input " + InputName(*runOptions) + " is a device, not a file, a pipe or a terminal", io);
  }
  if (runOptions->folder && !std::filesystem::is_directory(*runOptions->folder)) {
    return ReportFileError(kRunCommand, "no folder " + runOptions->folder->string(), io);
  }

  int status = kExitOk;
  std::optional<codegen::ObjectProgram> objectProgram = ProgramFromFile(check, *program, io, status);
  if (!objectProgram) return status;
  // A file or a pipe is read whole first, so that scans and RFID reads wait for the program
  // from the start, wherever they stand among the lines for INPUT. A terminal is read a line
  // at a time as the program asks, so that a program that reads nothing does not wait. The
  // read comes before the stop signals are held back: a pipe that never ends is left with Ctrl+C.
  const bool typed = source == InputSource::kTerminal;
  std::string streamed;
  if (input != nullptr && !typed) {
    std::optional<std::string> all = input->ReadAll(kProgramFileInput.maxBytes);
    if (!all) {
      return ReportFileError(kRunCommand, "the input " + InputName(*runOptions) + " is larger than " +
                                              std::to_string(kProgramFileInput.maxBytes) + " bytes", io);
    }
    streamed = std::move(*all);
  }
  StopSignalCheck stop;
  CommandLineClock clock(stop);
  simulator::MachineSetup setup;
  setup.screen = simulator::ScreenOf(program->target);
  setup.files = simulator::LayoutsFromSettings(*programSettings);
  setup.folder = runOptions->folder;
  setup.clock = &clock;
  simulator::Machine machine(std::move(*objectProgram), std::move(setup));
  // A data file that cannot be loaded stays as it is: the run does not start.
  if (!machine.devices().files.loaded()) return ReportFileError(kRunCommand, *machine.devices().files.failure(), io);
  machine.devices().input.AddStream(streamed);
  TranscriptOutput output(machine.devices().transcript, io.out);
  clock.ShowBeforeWaits(output);
  return Drive(machine, typed ? input : nullptr, *runOptions, stop, output, io);
}

}  // namespace zepbc::cli
