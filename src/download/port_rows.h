#pragma once

// A download to several terminals as the IDE shows it: one row per port with its state in
// words, its progress, and a summary at the end. The rows are fed the parallel download's
// reports in the order each port made them (on one thread: the caller carries them there);
// they know nothing of threads or widgets, so the words are tested without a display.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "download/driver.h"
#include "download/notices.h"
#include "download/port_descriptions.h"

namespace zepbc::download {

// What a single download's progress window says while the terminal is waited for; a row
// says the same.
inline constexpr std::string_view kWaitingForTerminal = "Waiting for the terminal...";
inline constexpr std::string_view kDownloading = "Downloading...";

enum class PortState {
  kWaiting,    // the port is open and the terminal not yet answered (also after a retry)
  kSending,    // the handshake was answered; the bar moves
  kAsking,     // an attempt failed; the retry question waits for the user
  kSucceeded,
  kFailed,
  kNotSent,    // the object program is damaged: nothing went to any terminal
  kCancelled,
};

struct PortRow {
  std::string device;
  std::string description;  // empty when sysfs says nothing about the device
  PortState state = PortState::kWaiting;
  int percent = 0;
  // The last message of the port's download on one line, its reason in parentheses:
  // what it ended with, or why the retry question is asked.
  std::string message;
};

class PortRows {
 public:
  explicit PortRows(std::span<const SerialDeviceInfo> ports);

  void Show(std::size_t port, const Notice& notice, std::string_view detail);
  void Progress(std::size_t port, int percent);
  void Asking(std::size_t port);
  // The user's answer; No leaves the row to the outcome that follows.
  void Answered(std::size_t port, bool retry);
  // A question Cancel answered for the user: the port ends as cancelled, not as failed.
  void CancelQuestion(std::size_t port);
  void Finished(std::size_t port, DownloadResult result);

  std::size_t size() const { return rows_.size(); }
  const PortRow& Row(std::size_t port) const { return rows_[port]; }
  // "Waiting for the terminal...", "Downloading...", the outcome's message, or the failure
  // followed by the retry question.
  std::string StateText(std::size_t port) const;
  bool AllSucceeded() const;
  // "2 of 3 terminals received the program." and a line per port: its device and state text.
  std::string Summary() const;

 private:
  std::vector<PortRow> rows_;
};

// The ports a download goes to: the port field's device first (also an empty one, which the
// download then reports as it does alone), then the other chosen ones, each device once (a COM
// number and its device path are the same port, kept as first given).
std::vector<std::string> DistinctPorts(std::string_view portField, std::span<const std::string> others);

}  // namespace zepbc::download
