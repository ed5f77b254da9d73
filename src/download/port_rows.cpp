/*
 * Moves one row per port through its states as reports arrive, and turns those states into text.
 * The words and the outcome come separately: Show stores a message, Finished sets the state, and
 * StateText picks a fixed text or the stored message. A cancellation has to be recorded before the
 * result arrives, because Finished leaves a cancelled row alone.
 */
#include "download/port_rows.h"

#include <algorithm>
#include <optional>

#include "download/port_settings.h"

namespace zepbc::download {

namespace {

// A message of several lines as one line, so that a row and a summary line stay one line.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// The row's words for a state: a fixed text, or (empty) the port's last message.
struct StateWords {
  PortState state;
  std::string_view fixed;
};
// Every PortState needs an entry here, because StateText uses the search result without comparing
// it with the end of the table.
constexpr StateWords kStateWords[] = {
    {PortState::kWaiting, kWaitingForTerminal},
    {PortState::kSending, kDownloading},
    {PortState::kAsking, {}},
    {PortState::kSucceeded, {}},
    {PortState::kFailed, {}},
    {PortState::kNotSent, {}},
    {PortState::kCancelled, {}},
};

// How a download's result ends a row; a cancelled download has said so with its notice.
struct ResultState {
  DownloadResult result;
  PortState state;
};
constexpr ResultState kResultStates[] = {
    {DownloadResult::kSucceeded, PortState::kSucceeded},
    {DownloadResult::kFailed, PortState::kFailed},
    {DownloadResult::kDamagedProgram, PortState::kNotSent},
    {DownloadResult::kCancelled, PortState::kCancelled},
};

}  // namespace

PortRows::PortRows(std::span<const SerialDeviceInfo> ports) {
  // Rows keep the order of `ports`, so the port number of the later calls is the row's index and
  // must be below size().
  for (const SerialDeviceInfo& port : ports) {
    PortRow& row = rows_.emplace_back();
    row.device = port.device.string();
    row.description = port.description;
  }
}

void PortRows::Show(std::size_t port, const Notice& notice, std::string_view detail) {
  PortRow& row = rows_[port];
  row.message = OneLine(notice.text);
  if (!detail.empty()) row.message += " (" + OneLine(detail) + ")";
  // Other notices change the message alone; the state then comes from another call such as Asking
  // or Finished.
  if (notice.text == kDownloadCancelled.text) row.state = PortState::kCancelled;
}

void PortRows::Progress(std::size_t port, int percent) {
  // Even the 0 percent reported when the window opens takes the row out of kWaiting.
  rows_[port].state = PortState::kSending;
  rows_[port].percent = percent;
}

void PortRows::Asking(std::size_t port) { rows_[port].state = PortState::kAsking; }

void PortRows::Answered(std::size_t port, bool retry) {
  if (!retry) return;
  rows_[port].state = PortState::kWaiting;
  rows_[port].percent = 0;
  // The fixed text of kWaiting would only hide an old failure message; it would show again at an
  // outcome that brings no message of its own.
  rows_[port].message.clear();
}

void PortRows::CancelQuestion(std::size_t port) {
  rows_[port].state = PortState::kCancelled;
  rows_[port].message = std::string(kDownloadCancelled.text);
}

void PortRows::Finished(std::size_t port, DownloadResult result) {
  PortRow& row = rows_[port];
  // The failure a cancelled question ends in is the cancellation's.
  if (row.state == PortState::kCancelled) return;
  for (const ResultState& entry : kResultStates) {
    if (entry.result == result) row.state = entry.state;
  }
  // A success fills the bar whatever percentage was reported last; the other outcomes leave it
  // where it stopped.
  if (row.state == PortState::kSucceeded) row.percent = 100;
}

std::string PortRows::StateText(std::size_t port) const {
  const PortRow& row = rows_[port];
  const auto words = std::find_if(std::begin(kStateWords), std::end(kStateWords),
                                  [&](const StateWords& entry) { return entry.state == row.state; });
  if (!words->fixed.empty()) return std::string(words->fixed);
  // From here only kAsking adds to the message: the question follows the failure after a blank, or
  // stands alone when no message was stored.
  if (row.state != PortState::kAsking) return row.message;
  const std::string question = OneLine(kRetryQuestion.text);
  return row.message.empty() ? question : row.message + " " + question;
}

bool PortRows::AllSucceeded() const {
  return std::all_of(rows_.begin(), rows_.end(), [](const PortRow& row) { return row.state == PortState::kSucceeded; });
}

std::string PortRows::Summary() const {
  const auto succeeded = std::count_if(rows_.begin(), rows_.end(),
                                       [](const PortRow& row) { return row.state == PortState::kSucceeded; });
  std::string summary = std::to_string(succeeded) + " of " + std::to_string(rows_.size()) +
                        " terminals received the program.";
  for (std::size_t port = 0; port < rows_.size(); ++port) summary += "\n" + rows_[port].device + ": " + StateText(port);
  return summary;
}

std::vector<std::string> DistinctPorts(std::string_view portField, std::span<const std::string> others) {
  std::vector<std::string> ports;
  // Runs parallel to `ports` but holds the resolved devices, which are what is compared. On POSIX
  // systems "1" and then "/dev/ttyS0" both resolve to /dev/ttyS0, so only "1" is kept.
  std::vector<std::string> resolved;
  const auto add = [&](const std::string& device) {
    if (std::find(resolved.begin(), resolved.end(), DeviceOfPort(device)) != resolved.end()) return;
    ports.push_back(device);
    resolved.push_back(DeviceOfPort(device));
  };
  // Added without the empty check used for the others, so the result has at least one entry.
  add(std::string(portField));
  for (const std::string& device : others) {
    if (!device.empty()) add(device);
  }
  return ports;
}

}  // namespace zepbc::download
