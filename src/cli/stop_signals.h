#pragma once

// Ctrl+C, SIGTERM and SIGHUP for a command that holds a port: the three are held back while
// the command runs, and the command looks for them between its waits, so no handler and no
// shared flag are needed and the port is always closed cleanly. A signal that arrived is
// taken on the way out, and the command ends with 128 + its number, as if it had ended the
// process (130 for Ctrl+C).

#include <signal.h>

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
  sigset_t stopSignals_{};
  sigset_t previousMask_{};
  int received_ = 0;
};

}  // namespace zepbc::cli
