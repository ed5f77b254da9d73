#include "cli/download_stop.h"

namespace zepbc::cli {

DownloadStopCheck::DownloadStopCheck(const CommandIo& io, bool stopOnInputEnd)
    : input_(io.in), watchInput_(stopOnInputEnd) {}

bool DownloadStopCheck::IsCancelled() {
  if (signals_.IsCancelled()) return true;
  if (watchInput_ && !inputEnded_) inputEnded_ = input_ == nullptr || input_->SkipAndCheckEnd();
  return inputEnded_;
}

}  // namespace zepbc::cli
