#include "cli/parallel_download_output.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

#include "cli/download_stop.h"
#include "download/parallel_download.h"
#include "download/system_serial_port.h"

namespace zepbc::cli {

namespace {

using download::DownloadResult;

// A message of several lines as one line, so that every port's line stands on its own.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// The word follows the last download, not the totals: a port with five successes whose last
// download failed reads "failed". A cancelled port reads "cancelled" when its tally is empty and
// "stopped" when it had already counted a success or a failure.
std::string_view ResultWord(const download::PortTally& tally) {
  switch (tally.last) {
    case DownloadResult::kSucceeded:
      return "succeeded";
    case DownloadResult::kFailed:
      return "failed";
    case DownloadResult::kDamagedProgram:
      return "not sent";
    case DownloadResult::kCancelled:
      break;
  }
  return tally.successes + tally.failures == 0 ? "cancelled" : "stopped";
}

// Prints what the workers report; they call from their threads, so every print holds the
// lock.
class ConsoleReport final : public download::StationReport {
 public:
  // The vectors have one element per device and are indexed by the port number the workers pass
  // in, which must therefore be the position in job.devices.
  ConsoleReport(const ManyPortsJob& job, CommandIo& io)
      : job_(job), io_(io), retriesLeft_(job.devices.size(), job.retries), percent_(job.devices.size(), -1),
        tallies_(job.devices.size()) {}

  void Show(std::size_t port, const download::Notice& notice, std::string_view detail) override {
    std::string line = notice.caption == "Error" ? "Error: " : "";
    line += OneLine(notice.text);
    if (!detail.empty()) line += " (" + OneLine(detail) + ")";
    Print(port, line);
  }

  // Uses up one attempt and tells whether there was one. With retries = 2 the first call prints "1
  // more after this one", the second "0 more", and the third returns false without printing.
  bool Retry(std::size_t port) override {
    const std::lock_guard lock(mutex_);
    if (retriesLeft_[port] == 0) return false;
    --retriesLeft_[port];
    PrintLocked(port, "Download failed; trying again (" + std::to_string(retriesLeft_[port]) + " more after this one).");
    return true;
  }

  void Progress(std::size_t port, int percent) override {
    if (!io_.errIsTerminal) return;
    const std::lock_guard lock(mutex_);
    percent_[port] = percent;
    DrawStatus();
  }

  void Finished(std::size_t port, DownloadResult result) override {
    const std::lock_guard lock(mutex_);
    // Reset before anything is printed, so that the status line drawn after the message no longer
    // lists this port.
    percent_[port] = -1;
    ++(result == DownloadResult::kSucceeded ? tallies_[port].first : tallies_[port].second);
    retriesLeft_[port] = job_.retries;  // the next terminal has its own attempts
    if (!job_.stationMode) return;
    PrintLocked(port, std::to_string(tallies_[port].first) + " succeeded, " + std::to_string(tallies_[port].second) +
                          " failed so far.");
  }

  void Waiting(std::size_t port) override { Print(port, "waiting for the next terminal."); }

  // Ends the status line before the summary.
  void Close() {
    const std::lock_guard lock(mutex_);
    ClearStatus();
  }

 private:
  void Print(std::size_t port, const std::string& line) {
    const std::lock_guard lock(mutex_);
    PrintLocked(port, line);
  }

  // The caller must hold mutex_. It is not recursive, so Retry and Finished, which already hold
  // it, call this and not Print.
  void PrintLocked(std::size_t port, const std::string& line) {
    ClearStatus();
    io_.err << job_.devices[port] << ": " << line << '\n';
    DrawStatus();
  }

  // "DEVICE 45%" for every port that is downloading, on one line that is drawn again.
  void DrawStatus() {
    if (!io_.errIsTerminal) return;
    std::string status;
    for (std::size_t port = 0; port < percent_.size(); ++port) {
      if (percent_[port] < 0) continue;
      if (!status.empty()) status += "  ";
      status += job_.devices[port] + " " + std::to_string(percent_[port]) + "%";
    }
    if (status.empty() && !statusDrawn_) return;
    io_.err << "\r\x1b[K" << status;
    io_.err.Flush();
    statusDrawn_ = !status.empty();
  }

  void ClearStatus() {
    if (!statusDrawn_) return;
    io_.err << "\r\x1b[K";
    statusDrawn_ = false;
  }

  const ManyPortsJob& job_;
  CommandIo& io_;
  // Guards the vectors and statusDrawn_ below, and also this class's writes to io_.err, so that
  // lines from different workers do not mix.
  std::mutex mutex_;
  std::vector<int> retriesLeft_;
  std::vector<int> percent_;  // -1: not downloading
  std::vector<std::pair<int, int>> tallies_;  // successes, failures so far
  bool statusDrawn_ = false;
};

// PORT  RESULT  SUCCEEDED  FAILED, one row per port, columns padded to their widest cell.
void PrintSummary(std::span<const std::string> devices, std::span<const download::PortTally> tallies, TextOutput& out) {
  std::vector<std::vector<std::string>> rows = {{"PORT", "RESULT", "SUCCEEDED", "FAILED"}};
  for (std::size_t port = 0; port < devices.size(); ++port) {
    rows.push_back({devices[port], std::string(ResultWord(tallies[port])), std::to_string(tallies[port].successes),
                    std::to_string(tallies[port].failures)});
  }
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) widths[column] = std::max(widths[column], row[column].size());
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
    }
    out << line << '\n';
  }
}

int ExitStatusOf(std::span<const download::PortTally> tallies, const DownloadStopCheck& stop) {
  const auto any = [&](auto test) { return std::any_of(tallies.begin(), tallies.end(), test); };
  if (any([](const download::PortTally& tally) { return tally.last == DownloadResult::kDamagedProgram; })) {
    return kExitUsage;
  }
  // An interrupted run is neither a success nor a failure; the summary tells each port's count.
  if (stop.Stopped()) return stop.ExitStatus();
  if (any([](const download::PortTally& tally) { return tally.failures > 0; })) return kExitProgramErrors;
  return kExitOk;
}

}  // namespace

int DownloadToPorts(const ManyPortsJob& job, download::SettingsBlockSource& settingsBlock, CommandIo& io) {
  std::vector<download::DownloadPortSettings> ports;
  for (const std::string& device : job.devices) {
    download::DownloadPortSettings port = job.line;
    port.device = device;
    ports.push_back(port);
  }
  ConsoleReport report(job, io);
  // Held back before the workers start, so that every one of them inherits the mask.
  DownloadStopCheck stop(io, job.stopOnInputEnd);
  const download::ParallelServices services{
      .makePort = [] { return std::make_unique<download::SystemSerialPort>(); },
      .makeClock = [] { return std::make_unique<download::SteadyClock>(); },
      .settingsBlock = settingsBlock,
      .cancel = stop,
      .report = report,
  };
  const std::vector<download::PortTally> tallies =
      download::RunParallelDownloads({ports, job.objectProgram, job.stationMode}, services);
  report.Close();
  PrintSummary(job.devices, tallies, io.out);
  return ExitStatusOf(tallies, stop);
}

}  // namespace zepbc::cli
