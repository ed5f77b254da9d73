#include "cli/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace zepbc::cli {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

struct StopSignalCheck::Held {
  sigset_t previousMask{};
};

StopSignalCheck::StopSignalCheck() : held_(std::make_unique<Held>()) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (const int signal : kStopSignals) sigaddset(&stopSignals, signal);
  pthread_sigmask(SIG_BLOCK, &stopSignals, &held_->previousMask);
}

StopSignalCheck::~StopSignalCheck() {
  // Every stop signal that is pending is taken, not only the first: a second one (Ctrl+C, then
  // SIGTERM) would otherwise end the process once the mask is restored.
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
  pthread_sigmask(SIG_SETMASK, &held_->previousMask, nullptr);
}

bool StopSignalCheck::IsCancelled() {
  if (received_ != 0) return true;
  sigset_t pending;
  sigpending(&pending);
  for (const int signal : kStopSignals) {
    if (sigismember(&pending, signal) == 1) {
      received_ = signal;
      break;
    }
  }
  return received_ != 0;
}

}  // namespace zepbc::cli
