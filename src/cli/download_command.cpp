// zepbc download: sends an object program, or a BASIC program compiled on the spot, with its
// settings block to a terminal on a serial port.

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "cli/program_options.h"
#include "codegen/object_file.h"
#include "cli/download_command.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "download/driver.h"
#include "download/posix_serial_port.h"
#include "download/settings_block_source.h"
#include "language/target_terminal.h"
#include "settings/program_files.h"
#include "settings/project_settings.h"
#include "settings/settings_block.h"

namespace zepbc::cli {

namespace {

using download::DownloadPortSettings;

constexpr std::string_view kUsage =
    "Usage: zepbc download --port DEVICE [--baud 115200|57600|38400|19200|9600] [--data-bits 7|8]\n"
    "                      [--parity none|odd|even] [--flow none|hardware|xon-xoff] [--ir]\n"
    "                      [--retries N] FILE\n";

// The values of each list option, in the order of the dialog's lists (the index is stored).
constexpr std::string_view kBaudValues[] = {"115200", "57600", "38400", "19200", "9600"};
constexpr std::string_view kDataBitsValues[] = {"7", "8"};
constexpr std::string_view kParityValues[] = {"none", "odd", "even"};
constexpr std::string_view kFlowValues[] = {"none", "hardware", "xon-xoff"};

struct ListOption {
  std::string_view flag;
  std::span<const std::string_view> values;
  int DownloadPortSettings::*index;
};

constexpr ListOption kListOptions[] = {
    {"--baud", kBaudValues, &DownloadPortSettings::baudIndex},
    {"--data-bits", kDataBitsValues, &DownloadPortSettings::dataBitsIndex},
    {"--parity", kParityValues, &DownloadPortSettings::parityIndex},
    {"--flow", kFlowValues, &DownloadPortSettings::flowControlIndex},
};

constexpr int kProgressBarWidth = 40;

struct DownloadOptions {
  DownloadPortSettings port;
  bool portGiven = false;
  int retries = 0;
  std::filesystem::path file;
};

// Parses the arguments; on a usage error it says what was wrong and returns nothing.
class OptionParser {
 public:
  OptionParser(CommandArgs args, std::ostream& err) : args_(args), err_(err) {}

  std::optional<DownloadOptions> Parse() {
    DownloadOptions options;
    bool fileGiven = false;
    for (position_ = 0; position_ < args_.size(); ++position_) {
      const std::string_view arg = args_[position_];
      if (!arg.starts_with("--")) {
        if (fileGiven) return Reject("more than one FILE given");
        options.file = std::filesystem::path(std::string(arg));
        fileGiven = true;
      } else if (!ParseOption(arg, options)) {
        return std::nullopt;
      }
    }
    if (!options.portGiven) return Reject("--port DEVICE is required");
    if (!fileGiven) return Reject("FILE is missing");
    return options;
  }

 private:
  bool ParseOption(std::string_view flag, DownloadOptions& options) {
    if (flag == "--ir") {
      options.port.viaIrTransceiver = true;
      return true;
    }
    const ListOption* listOption = FindListOption(flag);
    if (listOption == nullptr && flag != "--port" && flag != "--retries") {
      return Fail("unknown option '" + std::string(flag) + "'");
    }
    const std::optional<std::string_view> value = Value(flag);
    if (!value) return false;
    if (flag == "--port") {
      options.port.device = std::string(*value);
      options.portGiven = true;
      return true;
    }
    if (flag == "--retries") return ParseRetries(*value, options.retries);
    const auto found = std::find(listOption->values.begin(), listOption->values.end(), *value);
    if (found == listOption->values.end()) {
      return Fail(std::string(flag) + " does not take '" + std::string(*value) + "'");
    }
    options.port.*listOption->index = static_cast<int>(found - listOption->values.begin());
    return true;
  }

  static const ListOption* FindListOption(std::string_view flag) {
    for (const ListOption& option : kListOptions) {
      if (option.flag == flag) return &option;
    }
    return nullptr;
  }

  std::optional<std::string_view> Value(std::string_view flag) {
    if (position_ + 1 >= args_.size()) {
      Fail(std::string(flag) + " needs a value");
      return std::nullopt;
    }
    return args_[++position_];
  }

  bool ParseRetries(std::string_view text, int& retries) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), retries);
    if (error != std::errc{} || end != text.data() + text.size() || retries < 0) {
      return Fail("--retries takes a number of 0 or more");
    }
    return true;
  }

  // Says what was wrong; the false is for the caller to return.
  bool Fail(const std::string& problem) {
    err_ << "zepbc download: " << problem << '\n' << kUsage;
    return false;
  }

  std::optional<DownloadOptions> Reject(const std::string& problem) {
    Fail(problem);
    return std::nullopt;
  }

  CommandArgs args_;
  std::ostream& err_;
  std::size_t position_ = 0;
};

// Messages go to stderr, a progress bar too when stderr is a terminal; the retry question
// is answered by --retries.
class CommandLineUi final : public download::DownloadUi {
 public:
  CommandLineUi(CommandIo& io, int retries) : io_(io), retriesLeft_(retries) {}

  void Show(const download::Notice& notice, std::string_view detail) override {
    EndProgressLine();
    if (notice.caption == "Error") io_.err << "Error: ";
    io_.err << notice.text << '\n';
    if (!detail.empty()) io_.err << detail << '\n';
  }

  bool Ask(const download::Notice&) override {
    if (retriesLeft_ == 0) return false;
    --retriesLeft_;
    io_.err << "Download failed; trying again (" << retriesLeft_ << " more attempt"
            << (retriesLeft_ == 1 ? "" : "s") << " after this one).\n";
    return true;
  }

  void OpenProgress() override { SetProgress(0); }

  void SetProgress(int percent) override {
    if (!io_.errIsTerminal) return;
    const int filled = std::clamp(percent, 0, 100) * kProgressBarWidth / 100;
    io_.err << "\rDownloading [" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kProgressBarWidth - filled), ' ') << "] " << percent << "%"
            << std::flush;
    barDrawn_ = true;
  }

  void CloseProgress() override { EndProgressLine(); }

 private:
  void EndProgressLine() {
    if (!barDrawn_) return;
    io_.err << '\n';
    barDrawn_ = false;
  }

  CommandIo& io_;
  int retriesLeft_;
  bool barDrawn_ = false;
};

// Ctrl+C, SIGTERM or SIGHUP while a download runs: the three are held back for the length of
// the download and the driver's cancellation check looks for them, so no handler and no
// shared flag are needed and the port is always purged and closed. The signal is taken on
// the way out, and the command ends with 128 + its number, as if it had ended the process.
class StopSignalCheck final : public download::CancelCheck {
 public:
  StopSignalCheck() {
    sigemptyset(&stopSignals_);
    for (const int signal : kStopSignals) sigaddset(&stopSignals_, signal);
    pthread_sigmask(SIG_BLOCK, &stopSignals_, &previousMask_);
  }
  StopSignalCheck(const StopSignalCheck&) = delete;
  StopSignalCheck& operator=(const StopSignalCheck&) = delete;
  ~StopSignalCheck() override {
    if (received_ != 0) {
      sigset_t pending;
      sigpending(&pending);
      const timespec noWait{0, 0};
      for (const int signal : kStopSignals) {
        if (sigismember(&pending, signal) != 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        sigtimedwait(&one, nullptr, &noWait);
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

  bool IsCancelled() override {
    if (received_ == 0) {
      sigset_t pending;
      sigpending(&pending);
      for (const int signal : kStopSignals) {
        if (sigismember(&pending, signal) == 1) {
          received_ = signal;
          break;
        }
      }
    }
    return received_ != 0;
  }

  // The signal that stopped the download; 0 when none did.
  int received() const { return received_; }

 private:
  static constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
  sigset_t stopSignals_{};
  sigset_t previousMask_{};
  int received_ = 0;
};

bool IsObjectProgram(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".zep";
}

int ExitStatusOf(download::DownloadResult result, const StopSignalCheck& stop) {
  switch (result) {
    case download::DownloadResult::kSucceeded:
      return kExitOk;
    case download::DownloadResult::kFailed:
      return kExitProgramErrors;
    case download::DownloadResult::kDamagedProgram:
      return kExitUsage;
    case download::DownloadResult::kCancelled:
      return stop.received() != 0 ? kExitSignalBase + stop.received() : kExitCancelled;
  }
  return kExitProgramErrors;
}

int Download(const DownloadOptions& options, std::span<const std::uint8_t> objectProgram,
             download::SettingsBlockSource& settingsBlock, CommandIo& io) {
  CommandLineUi ui(io, options.retries);
  download::PosixSerialPort port;
  download::SteadyClock clock;
  StopSignalCheck stop;
  const download::DownloadJob job{options.port, objectProgram, settingsBlock};
  const download::DownloadResult result = download::RunDownload(job, {port, ui, clock, stop});
  return ExitStatusOf(result, stop);
}

// A chosen object program goes out with the settings file that lies beside it.
int DownloadObjectProgram(const DownloadOptions& options, CommandIo& io) {
  const base::ReadResult program = base::ReadFileBytes(options.file, codegen::kObjectProgramInput);
  if (!program.ok()) {
    io.err << "Error: Can't open the file!\n"
           << base::PrintablePath(options.file) << ": " << program.error->reason << '\n';
    return kExitUsage;
  }
  download::SettingsFileBeside settingsBlock(options.file);
  return Download(options, program.bytes, settingsBlock, io);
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
    case settings::OpenCheck::Outcome::kNeedsTarget:
      io.err << "Error: " << base::PrintablePath(check.paths.settingsFile)
             << " names an older terminal model; choose the target terminal in the IDE first\n";
      return std::nullopt;
    case settings::OpenCheck::Outcome::kReady:
      break;
  }
  settings::ProjectSettings programSettings;
  settings::ApplyTargetChoice(programSettings, settings::kBirch);
  settings::ApplyOpen(check, programSettings);
  return programSettings;
}

// The compiler's report of a program that did not build, on stderr; its exit status.
int ReportCompileFailure(const compiler::CompileResult& result, const compiler::MemoryErrorListing& listing,
                         CommandIo& io) {
  if (result.outcome == compiler::CompileOutcome::kLimitsExceeded) {
    io.err << compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics)) << '\n';
    return kExitLimits;
  }
  for (const char c : listing.Text()) {
    if (c != '\r') io.err << c;
  }
  return kExitProgramErrors;
}

// A BASIC program is compiled in memory and goes out with the settings block built from its
// settings; nothing is sent when it does not compile.
int CompileAndDownload(const DownloadOptions& options, CommandIo& io) {
  const settings::OpenCheck check = settings::CheckOpen(options.file, kProgramFileInput);
  std::optional<settings::ProjectSettings> programSettings = ProgramSettings(check, io);
  if (!programSettings) return kExitUsage;
  compiler::CompileSession session(static_cast<language::TargetTerminal>(programSettings->targetTerminal));
  compiler::MemoryWorkCopy workCopy(compiler::MakeWorkCopy(check.text));
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, workCopy, listing);
  if (result.outcome != compiler::CompileOutcome::kBuilt || !result.objectProgram) {
    return ReportCompileFailure(result, listing, io);
  }
  download::BuiltSettingsBlock settingsBlock(settings::BuildSettingsBlock(*programSettings));
  return Download(options, *result.objectProgram, settingsBlock, io);
}

}  // namespace

int RunDownloadCommand(CommandArgs args, CommandIo& io) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    io.out << kUsage;
    return kExitOk;
  }
  const std::optional<DownloadOptions> options = OptionParser(args, io.err).Parse();
  if (!options) return kExitUsage;
  return IsObjectProgram(options->file) ? DownloadObjectProgram(*options, io) : CompileAndDownload(*options, io);
}

}  // namespace zepbc::cli
