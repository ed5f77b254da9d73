// Ctrl+C and Ctrl+Break on Windows stop a command as SIGINT does on POSIX systems.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cli/stop_signals.h"

namespace zepbc::cli {
namespace {

bool CancelledWithin(StopSignalCheck& check, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!check.IsCancelled() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return check.IsCancelled();
}

TEST(Win32StopSignals, CtrlCAndCtrlBreakAreSigint) {
  // The events go to every process of the console; a process without one cannot send any.
  if (::GetConsoleWindow() == nullptr && !::AllocConsole()) GTEST_SKIP() << "no console to send Ctrl+C to";
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    SCOPED_TRACE(event);
    StopSignalCheck check;
    EXPECT_FALSE(check.IsCancelled());
    // Wine has a console but does not send its events.
    if (!::GenerateConsoleCtrlEvent(event, 0)) GTEST_SKIP() << "this system does not send console control events";
    ASSERT_TRUE(CancelledWithin(check, std::chrono::seconds(5)));
    EXPECT_EQ(check.ExitStatus(), 130);
  }
  StopSignalCheck afterwards;  // a new command starts without the last one's event
  EXPECT_FALSE(afterwards.IsCancelled());
}

}  // namespace
}  // namespace zepbc::cli
