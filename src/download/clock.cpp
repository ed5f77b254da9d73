/*
 * Forwards to the standard steady clock, so changes to the system time never shift a deadline.
 */
#include "download/clock.h"

#include <thread>

namespace zepbc::download {

Clock::TimePoint SteadyClock::Now() { return std::chrono::steady_clock::now(); }

void SteadyClock::Sleep(Milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace zepbc::download
