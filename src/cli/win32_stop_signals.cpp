// Stop signals on Windows: the console's control events, taken by a handler while a check
// lives. The system calls the handler on a thread of its own and gives it no context, so
// the event it saw is kept in the one flag of this file; nothing else in the program is.

#include <windows.h>

#include <atomic>
#include <csignal>

#include "cli/stop_signals.h"

namespace zepbc::cli {

namespace {

constexpr int kHangUp = 1;  // what SIGHUP is on POSIX systems: the console went away

// The control event seen, as the signal a POSIX system would have sent; 0 for none.
std::atomic<int> receivedEvent{0};

struct ControlEvent {
  DWORD event;
  int signal;
};

constexpr ControlEvent kControlEvents[] = {
    {CTRL_C_EVENT, SIGINT},       {CTRL_BREAK_EVENT, SIGINT},     {CTRL_CLOSE_EVENT, kHangUp},
    {CTRL_LOGOFF_EVENT, kHangUp}, {CTRL_SHUTDOWN_EVENT, SIGTERM},
};

BOOL WINAPI TakeControlEvent(DWORD event) {
  for (const ControlEvent& row : kControlEvents) {
    if (row.event != event) continue;
    int none = 0;
    receivedEvent.compare_exchange_strong(none, row.signal);
    // After a close the system ends the process once the handler returns: the command gets
    // a moment to close its port first.
    if (row.signal == kHangUp) ::Sleep(500);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

struct StopSignalCheck::Held {};

StopSignalCheck::StopSignalCheck() : held_(std::make_unique<Held>()) {
  receivedEvent.store(0);
  ::SetConsoleCtrlHandler(TakeControlEvent, TRUE);
}

StopSignalCheck::~StopSignalCheck() { ::SetConsoleCtrlHandler(TakeControlEvent, FALSE); }

bool StopSignalCheck::IsCancelled() {
  if (received_ == 0) received_ = receivedEvent.load();
  return received_ != 0;
}

}  // namespace zepbc::cli
