#pragma once

// Ctrl+C, SIGTERM and SIGHUP for a command that holds a port: the three are held back while
// the command runs, and the command looks for them between its waits, so the port is always
// closed cleanly. A signal that arrived is taken on the way out, and the command ends with
// 128 + its number, as if it had ended the process (130 for Ctrl+C). On Windows, Ctrl+C and
// Ctrl+Break count as SIGINT and closing the console window as SIGHUP.
// posix_stop_signals.cpp and win32_stop_signals.cpp implement it.

#include <memory>

#include "download/clock.h"

namespace zepbc::cli {

class StopSignalCheck final : public download::CancelCheck {
 public:
  StopSignalCheck();
  StopSignalCheck(const StopSignalCheck&) = delete;
  StopSignalCheck& operator=(const StopSignalCheck&) = delete;
  ~StopSignalCheck() override;

  bool IsCancelled() override;
  // The signal that arrived; 0 when none did.
  int received() const { return received_; }
  // 128 + the signal's number.
  int ExitStatus() const { return 128 + received_; }

 private:
  // What the system needs to hold the signals back and give them back.
  struct Held;
  std::unique_ptr<Held> held_;
  int received_ = 0;
};

}  // namespace zepbc::cli
