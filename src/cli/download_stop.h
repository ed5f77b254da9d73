#pragma once

// What stops a download from the command line: a stop signal (stop_signals.h) and, when the
// caller asks for it with --stop-on-input-end, the end of standard input. A program that
// cannot send Ctrl+C to its child (an editor on Windows) closes the child's input instead,
// and the download stops as on Ctrl+C: the port emptied and closed, "Download cancelled.".

#include "cli/command.h"
#include "cli/stop_signals.h"
#include "download/clock.h"

namespace zepbc::cli {

class DownloadStopCheck final : public download::CancelCheck {
 public:
  // `stopOnInputEnd`: the end of io.in stops the download too (no io.in: it has ended). Without
  // it the input is never read.
  DownloadStopCheck(const CommandIo& io, bool stopOnInputEnd);

  bool IsCancelled() override;
  // A stop signal or the input's end was seen.
  bool Stopped() const { return signals_.received() != 0 || inputEnded_; }
  // 128 + the signal's number; 130, as for Ctrl+C, when the input ended.
  int ExitStatus() const { return signals_.received() != 0 ? signals_.ExitStatus() : kExitCancelled; }

 private:
  StopSignalCheck signals_;
  TextInput* input_;
  bool watchInput_;
  bool inputEnded_ = false;
};

}  // namespace zepbc::cli
