// zepbc download: sends an object program, or a BASIC program compiled on the spot, with its
// settings block to a terminal on a serial port.


#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "base/system_file.h"
#include "cli/program_options.h"
#include "codegen/object_file.h"
#include "cli/download_command.h"
#include "cli/download_stop.h"
#include "cli/parallel_download_output.h"
#include "cli/port_options.h"
#include "cli/listing_output.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "download/driver.h"
#include "download/system_serial_port.h"
#include "download/settings_block_source.h"
#include "language/target_terminal.h"
#include "settings/program_files.h"
#include "settings/project_settings.h"
#include "settings/settings_block.h"

namespace zepbc::cli {

namespace {

using download::DownloadPortSettings;

constexpr base::OptionSyntax kIrOption{
    .flag = "--ir", .valueName = "", .help = "through a serial IR transceiver (8 data bits, no parity, no flow control)"};
constexpr base::OptionSyntax kRetriesOption{
    .flag = "--retries", .valueName = "N", .help = "attempts allowed after a failed one (default: 0)"};

constexpr base::OptionSyntax kRepeatOption{
    .flag = "--repeat",
    .valueName = "",
    .help = "station mode: download to each next terminal on the ports until Ctrl+C"};

constexpr base::OptionSyntax kStopOnInputEndOption{
    .flag = "--stop-on-input-end",
    .valueName = "",
    .help = "the end of stdin stops the download as Ctrl+C does (see below)"};

constexpr base::OptionSyntax kOptions[] = {kPortOption,    kBaudOption,   kDataBitsOption, kParityOption,
                                         kFlowOption,    kIrOption,     kRetriesOption,  kRepeatOption,
                                         kStopOnInputEndOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "after \"Download completely!\" (on every port)"},
    {kExitProgramErrors, "the download failed (to any port), or the program does not compile"},
    {kExitUsage, "usage and file errors, also a damaged object program (never sent)"},
    {kExitLimits, "the program exceeds the compiler's limits"},
    {kExitCancelled, "Ctrl+C, or the end of stdin with --stop-on-input-end (the port is emptied and closed)"},
};

constexpr std::string_view kNotes =
    "A FILE ending in .zep is sent with the settings file of the same name beside it; any other\n"
    "FILE is compiled in memory and sent with the settings built from its settings file.\n"
    "\n"
    "Give --port once per terminal to download to several at once: every port gets the same\n"
    "program and line settings; each one's messages come on lines of their own, then a table\n"
    "of the ports' results on stdout. With --repeat, exit status 130 after Ctrl+C.\n"
    "\n"
    "With --stop-on-input-end, a caller that cannot send Ctrl+C (an editor on Windows) closes\n"
    "zepbc's stdin to stop it: the same cleanup, \"Download cancelled.\" and exit status 130;\n"
    "what comes on stdin before its end is dropped. Without it stdin is not read.\n";

constexpr int kProgressBarWidth = 40;

struct DownloadOptions {
  DownloadPortSettings port;  // its device: the last --port
  std::vector<std::string> devices;  // every --port, in the order given
  int retries = 0;
  bool repeat = false;
  bool stopOnInputEnd = false;
  std::filesystem::path file;
};

// The whole text must be a number: "3x" stops short of the end, "" and "+3" are not parsed, and a
// value too large for int is an error. "-1" parses and is stored before the range test refuses it,
// so `retries` is meaningful only when this returns true.
bool ParseRetries(std::string_view text, int& retries) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), retries);
  return error == std::errc{} && end == text.data() + text.size() && retries >= 0;
}

// The options read from arguments that fit the syntax; nothing when --retries is no count.
std::optional<DownloadOptions> OptionsOf(const base::ParsedArguments& args) {
  DownloadOptions options;
  options.port = LineChoicesOf(args);
  options.port.device = std::string(*args.Value(kPortOption.flag));
  options.port.viaIrTransceiver = args.Has(kIrOption.flag);
  for (const std::string_view device : args.Values(kPortOption.flag)) options.devices.emplace_back(device);
  options.repeat = args.Has(kRepeatOption.flag);
  options.stopOnInputEnd = args.Has(kStopOnInputEndOption.flag);
  if (const auto retries = args.Value(kRetriesOption.flag); retries && !ParseRetries(*retries, options.retries)) {
    return std::nullopt;
  }
  options.file = base::system::PathFromText(args.operands().front());
  return options;
}

// Messages go to stderr, a progress bar too when stderr is a terminal; the retry question
// is answered by --retries.
class CommandLineUi final : public download::DownloadUi {
 public:
  CommandLineUi(CommandIo& io, int retries) : io_(io), retriesLeft_(retries) {}

  void Show(const download::Notice& notice, std::string_view detail) override {
    // The bar is drawn without a line end; unless it is ended first, the message would continue on
    // the bar's own line.
    EndProgressLine();
    if (notice.caption == "Error") io_.err << "Error: ";
    io_.err << notice.text << '\n';
    if (!detail.empty()) io_.err << detail << '\n';
  }

  bool Ask(const download::Notice&) override {
    // Each yes uses up one retry. With --retries 2 the first question is answered yes with "1 more
    // attempt after this one", the second yes with "0 more attempts", and the third no.
    if (retriesLeft_ == 0) return false;
    --retriesLeft_;
    io_.err << "Download failed; trying again (" << retriesLeft_ << " more attempt"
            << (retriesLeft_ == 1 ? "" : "s") << " after this one).\n";
    return true;
  }

  // Only a person at a terminal is told; Ctrl+C cancels at any time.
  void AwaitTerminal() override {
    if (!io_.errIsTerminal) return;
    io_.err << "Waiting for the terminal (Ctrl+C cancels)...\n";
    io_.err.Flush();
  }

  void OpenProgress() override { SetProgress(0); }

  void SetProgress(int percent) override {
    if (!io_.errIsTerminal) return;
    const int filled = std::clamp(percent, 0, 100) * kProgressBarWidth / 100;
    io_.err << "\rDownloading [" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kProgressBarWidth - filled), ' ') << "] " << percent << "%";
    io_.err.Flush();
    barDrawn_ = true;
  }

  void CloseProgress() override { EndProgressLine(); }

 private:
  void EndProgressLine() {
    // Show and CloseProgress both come through here, so the flag makes sure that a bar already
    // ended by a message does not get a second line end and leave an empty line.
    if (!barDrawn_) return;
    io_.err << '\n';
    barDrawn_ = false;
  }

  CommandIo& io_;
  int retriesLeft_;
  bool barDrawn_ = false;
};

int ExitStatusOf(download::DownloadResult result, const DownloadStopCheck& stop) {
  switch (result) {
    case download::DownloadResult::kSucceeded:
      return kExitOk;
    case download::DownloadResult::kFailed:
      return kExitProgramErrors;
    case download::DownloadResult::kDamagedProgram:
      return kExitUsage;
    case download::DownloadResult::kCancelled:
      return stop.ExitStatus();
  }
  return kExitProgramErrors;
}

int Download(const DownloadOptions& options, std::span<const std::uint8_t> objectProgram,
             download::SettingsBlockSource& settingsBlock, CommandIo& io) {
  if (options.devices.size() > 1 || options.repeat) {
    const ManyPortsJob job{options.port,   options.devices,        options.retries,
                           options.repeat, options.stopOnInputEnd, objectProgram};
    return DownloadToPorts(job, settingsBlock, io);
  }
  CommandLineUi ui(io, options.retries);
  download::SystemSerialPort port;
  download::SteadyClock clock;
  DownloadStopCheck stop(io, options.stopOnInputEnd);
  const download::DownloadJob job{options.port, objectProgram, settingsBlock};
  const download::DownloadResult result = download::RunDownload(job, {port, ui, clock, stop});
  return ExitStatusOf(result, stop);
}

// A chosen object program goes out with the settings file that lies beside it.
int DownloadObjectProgram(const DownloadOptions& options, CommandIo& io) {
  const base::Result<base::FileBytes> program = base::ReadFileBytes(options.file, codegen::kObjectProgramInput);
  if (!program.ok()) {
    io.err << "Error: Can't open the file!\n"
           << base::PrintablePath(options.file) << ": " << program.message() << '\n';
    return kExitUsage;
  }
  download::SettingsFileBeside settingsBlock(options.file);
  // Read before any port is opened: a download without its settings file cannot succeed, so
  // no terminal is woken for it.
  if (const base::Status problem = settingsBlock.Problem(); !problem.ok()) {
    io.err << "Error: " << download::kCantOpenIniFile.text << '\n' << base::PrintableText(problem.message()) << '\n';
    return kExitUsage;
  }
  return Download(options, program->bytes, settingsBlock, io);
}

// A program's settings as Open would take them: its settings file, else the defaults. Nothing
// when the settings file cannot be used; the reason has been printed.
std::optional<settings::ProjectSettings> ProgramSettings(const settings::OpenCheck& check, CommandIo& io) {
  switch (check.outcome) {
    case settings::OpenCheck::Outcome::kFailed:
      io.err << "Error: " << check.message;
      if (!check.reason.empty()) io.err << "\n" << base::PrintablePath(check.paths.program) << ": " << check.reason;
      io.err << '\n';
      return std::nullopt;
    // The command has no option for the target terminal, so a settings file that leaves it open
    // cannot be completed here and the run stops.
    case settings::OpenCheck::Outcome::kNeedsTarget:
      io.err << "Error: " << base::PrintablePath(check.paths.settingsFile)
             << " names an older terminal model; choose the target terminal in the IDE first\n";
      return std::nullopt;
    case settings::OpenCheck::Outcome::kReady:
      break;
  }
  settings::ProjectSettings programSettings;
  // The order matters: the default target goes in first, and what the check found is applied over
  // it. The other way round, the default would replace the program's own target.
  settings::ApplyTargetChoice(programSettings, language::kDefaultTargetTerminal);
  settings::ApplyOpen(check, programSettings);
  return programSettings;
}

// The compiler's report of a program that did not build, on stderr; its exit status.
int ReportCompileFailure(const compiler::CompileResult& result, const compiler::CompileSession& session,
                         const std::filesystem::path& file, CommandIo& io) {
  if (result.outcome == compiler::CompileOutcome::kLimitsExceeded) {
    io.err << compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics)) << '\n';
    return kExitLimits;
  }
  PrintDiagnostics(session.diagnostics(), file, DiagnosticsFormat::kListing, io.err);
  return kExitProgramErrors;
}

// A BASIC program is compiled in memory and goes out with the settings block built from its
// settings; nothing is sent when it does not compile.
int CompileAndDownload(const DownloadOptions& options, CommandIo& io) {
  // This one check supplies both the settings and the program text compiled below, so FILE is not
  // read a second time here.
  const settings::OpenCheck check = settings::CheckOpen(options.file, kProgramFileInput);
  std::optional<settings::ProjectSettings> programSettings = ProgramSettings(check, io);
  if (!programSettings) return kExitUsage;
  // The target comes from the settings, which is why they are settled before the compile. The
  // session also holds the diagnostics and so must still exist when a failure is reported.
  compiler::CompileSession session(programSettings->targetTerminal);
  compiler::MemoryWorkCopy workCopy(compiler::MakeWorkCopy(check.text));
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, workCopy, listing);
  // A result without an object program is treated as a failure whatever its outcome says, so the
  // dereference in the Download call always has a value.
  if (result.outcome != compiler::CompileOutcome::kBuilt || !result.objectProgram) {
    return ReportCompileFailure(result, session, options.file, io);
  }
  download::BuiltSettingsBlock settingsBlock(settings::BuildSettingsBlock(*programSettings));
  return Download(options, *result.objectProgram, settingsBlock, io);
}

}  // namespace

const base::CommandSyntax kDownloadCommand{
    .name = "download",
    .summary = "send a program to a terminal",
    .description = "Sends a program to a terminal on a serial port, preceded by its settings block.",
    .options = kOptions,
    .operand = "FILE",
    .exitCodes = kExitCodes,
    .notes = kNotes,
};

int RunDownloadCommand(const base::ParsedArguments& args, CommandIo& io) {
  const std::optional<DownloadOptions> options = OptionsOf(args);
  if (!options) return ReportUsageError(kDownloadCommand, "--retries takes a number of 0 or more", io);
  // Two downloads cannot share a port: the second would only find it busy.
  for (auto device = options->devices.begin(); device != options->devices.end(); ++device) {
    if (std::find(options->devices.begin(), device, *device) != device) {
      return ReportUsageError(kDownloadCommand, "--port " + *device + " given twice", io);
    }
  }
  return HasExtension(options->file, ".zep") ? DownloadObjectProgram(*options, io) : CompileAndDownload(*options, io);
}

}  // namespace zepbc::cli
