// zepbc monitor: a serial console for a terminal program under development. What the port
// receives goes to stdout as it arrives; each line typed on stdin goes out with a line end.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/input_stream.h"
#include "base/system_file.h"
#include "cli/console.h"
#include "cli/monitor_command.h"
#include "cli/port_options.h"
#include "cli/stop_signals.h"
#include "download/system_serial_port.h"
#include "monitor/line_end.h"
#include "monitor/monitor_port.h"
#include "monitor/receive_log.h"
#include "monitor/received_format.h"
#include "monitor/typed_lines.h"

namespace zepbc::cli {

namespace {

constexpr base::OptionSyntax kHexOption{.flag = "--hex", .valueName = "", .help = "show what arrives as a hex dump"};
constexpr base::OptionSyntax kTimestampsOption{
    .flag = "--timestamps", .valueName = "", .help = "start every line with the time its first byte arrived"};
constexpr base::OptionSyntax kEolOption{
    .flag = "--eol",
    .valueName = "E",
    .help = "what follows each line sent: cr, lf, crlf or none (default: cr)",
    .choices = monitor::kLineEndNames,
};
constexpr base::OptionSyntax kLogOption{
    .flag = "--log", .valueName = "FILE", .help = "also append every byte received to FILE (a regular file), as it came"};

constexpr base::OptionSyntax kOptions[] = {kPortOption, kBaudOption, kDataBitsOption, kParityOption, kFlowOption,
                                         kHexOption,  kTimestampsOption, kEolOption, kLogOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitProgramErrors, "the port cannot be opened, stopped working, or the log cannot be written"},
    {kExitUsage, "usage errors, also a log file that cannot be opened"},
    {kExitCancelled, "ended by Ctrl+C (SIGTERM and SIGHUP end it the same way, with 143 and 129)"},
};

constexpr std::string_view kNotes =
    "Text shows printable ASCII as it is, a backslash as \\\\ and any other byte as \\xHH; CR, LF\n"
    "and CR LF each end a line. When stdin ends the monitor keeps showing what arrives.\n";

struct MonitorOptions {
  download::DownloadPortSettings port;
  monitor::ViewOptions view;
  monitor::LineEnd lineEnd = monitor::kDefaultLineEnd;
  std::optional<std::filesystem::path> log;
};

MonitorOptions OptionsOf(const base::ParsedArguments& args) {
  MonitorOptions options;
  options.port = LineChoicesOf(args);
  options.port.device = std::string(*args.Value(kPortOption.flag));
  options.view.view = args.Has(kHexOption.flag) ? monitor::ReceivedView::kHex : monitor::ReceivedView::kText;
  options.view.timestamps = args.Has(kTimestampsOption.flag);
  if (const auto choice = args.Choice(kEolOption.flag)) options.lineEnd = monitor::kLineEnds[*choice].end;
  if (const auto log = args.Value(kLogOption.flag)) options.log = base::system::PathFromText(*log);
  return options;
}

// One monitoring run: the port, what it has shown, and the input it reads lines from.
class MonitorLoop {
 public:
  MonitorLoop(const MonitorOptions& options, download::SerialPort& port, monitor::ReceiveLog& log, CommandIo& io,
              int inputFd)
      : options_(options), port_(port), log_(log), io_(io), input_(inputFd), formatter_(options.view) {}

  // Runs until a stop signal or a failure; the exit status.
  int Run() {
    StopSignalCheck stop;
    while (!stop.IsCancelled()) {
      if (const auto failed = Receive()) return *failed;
    }
    // What had already come in when the signal arrived is still shown.
    if (const auto failed = Receive(download::Milliseconds{0})) return *failed;
    io_.out << formatter_.Finish();
    io_.out.Flush();
    return stop.ExitStatus();
  }

 private:
  // Shows and logs what arrives within `wait`, then sends the lines typed meanwhile. An exit
  // status when the run must end.
  std::optional<int> Receive(download::Milliseconds wait = monitor::kReceiveWait) {
    std::vector<std::uint8_t> buffer(monitor::kReceiveChunk);
    const download::ReadResult read = port_.Read(buffer, wait);
    if (read.failed) return Fail(monitor::PortGoneMessage(DeviceName()));
    if (read.count > 0) {
      const std::span<const std::uint8_t> received(buffer.data(), read.count);
      if (log_.IsOpen()) {
        if (const base::Status appended = log_.Append(received); !appended.ok()) {
          return Fail("Can't write the log " + options_.log->string() + ": " + appended.message());
        }
      }
      const auto arrival = monitor::LocalTimeOfDay(std::chrono::system_clock::now());
      io_.out << formatter_.Feed(received, arrival);
      io_.out.Flush();
    }
    return SendTypedLines();
  }

  std::optional<int> SendTypedLines() {
    for (const std::string& line : ReadTypedLines()) {
      if (!port_.Write(monitor::OutgoingLine(line, options_.lineEnd))) {
        return Fail(monitor::PortGoneMessage(DeviceName()));
      }
    }
    return std::nullopt;
  }

  // The lines completed on the input since the last look; the input is not waited for.
  std::vector<std::string> ReadTypedLines() {
    if (inputEnded_) return {};
    std::array<char, 1024> buffer;
    const base::InputStream::Got got = input_.Read(buffer, std::chrono::milliseconds(0));
    if (got.state == base::InputStream::State::kData) return typed_.Feed(std::string_view(buffer.data(), got.count));
    if (got.state == base::InputStream::State::kNothingYet) return {};
    // End of the input (or an input that cannot be read): the last line goes, then only
    // the port is watched.
    inputEnded_ = true;
    return typed_.Finish();
  }

  int Fail(const std::string& message) {
    io_.out << formatter_.Finish();
    io_.out.Flush();
    io_.err << "Error: " << message << '\n';
    return kExitProgramErrors;
  }

  std::string DeviceName() const { return download::DeviceOfPort(options_.port.device); }

  const MonitorOptions& options_;
  download::SerialPort& port_;
  monitor::ReceiveLog& log_;
  CommandIo& io_;
  base::InputStream input_;
  bool inputEnded_ = false;
  monitor::ReceivedFormatter formatter_;
  monitor::TypedLines typed_;
};

}  // namespace

const base::CommandSyntax kMonitorCommand{
    .name = "monitor",
    .summary = "show what a serial port receives and send it typed lines",
    .description =
        "Opens a serial port exclusively and prints what arrives on stdout as it comes; each line\n"
        "typed on stdin is sent followed by the chosen line end. Ctrl+C ends it.",
    .options = kOptions,
    .operand = "",
    .maxOperands = 0,
    .operandRequired = false,
    .exitCodes = kExitCodes,
    .notes = kNotes,
};

int MonitorPort(const base::ParsedArguments& args, CommandIo& io, int inputFd) {
  const MonitorOptions options = OptionsOf(args);
  monitor::ReceiveLog log;
  if (options.log) {
    if (const base::Status opened = log.Open(*options.log); !opened.ok()) {
      return ReportFileError(kMonitorCommand, "can't open the log " + options.log->string() + ": " + opened.message(),
                             io);
    }
  }
  download::SystemSerialPort port;
  if (const monitor::PortStatus opened = monitor::OpenMonitorPort(port, options.port); !opened.ok()) {
    io.err << "Error: " << opened.failure().notice.text << '\n' << opened.failure().detail << '\n';
    return kExitProgramErrors;
  }
  io.err << "Monitoring " << *download::DevicePathForPort(options.port.device) << " (Ctrl+C to end).\n";
  return MonitorLoop(options, port, log, io, inputFd).Run();
}

int RunMonitorCommand(const base::ParsedArguments& args, CommandIo& io) { return MonitorPort(args, io, kStandardInput); }

}  // namespace zepbc::cli
