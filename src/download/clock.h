#pragma once

// Time as the download sees it. The protocol's deadlines and the transceiver's fixed waits
// go through a Clock that is passed in, so tests and benchmarks can run the driver with a
// clock of their own.

#include <chrono>

namespace zepbc::download {

using Milliseconds = std::chrono::milliseconds;

class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual TimePoint Now() = 0;
  virtual void Sleep(Milliseconds duration) = 0;
};

// The real clock: steady time and real sleeps.
class SteadyClock final : public Clock {
 public:
  TimePoint Now() override;
  void Sleep(Milliseconds duration) override;
};

// Asked between waits whether the user has stopped the download: before every read of a
// response and at least every 100 ms while the download waits, so an interactive caller can
// also let its windows repaint here.
class CancelCheck {
 public:
  virtual ~CancelCheck() = default;
  virtual bool IsCancelled() = 0;
};

}  // namespace zepbc::download
