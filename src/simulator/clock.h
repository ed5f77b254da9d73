#pragma once

// Time for the program: the date, the time of day, TIMER and WAIT. The system clock really
// waits; the virtual clock only moves when the program waits, so tests are exact and fast.

#include <chrono>
#include <cstdint>
#include <optional>

namespace zepbc::simulator {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall time, in seconds since the epoch.
  virtual std::int64_t NowSeconds() = 0;
  virtual void Wait(std::chrono::milliseconds duration) = 0;
  // A wait that is still to be sat out; the machine runs no further until it is over.
  virtual bool WaitOwed() { return false; }
};

class SystemClock final : public Clock {
 public:
  std::int64_t NowSeconds() override;
  void Wait(std::chrono::milliseconds duration) override;
};

// For a window: WAIT does not block the caller. The wait is owed until the PC clock has
// passed its end; the machine stops at it and the window resumes it then.
class PacedClock final : public Clock {
 public:
  std::int64_t NowSeconds() override { return system_.NowSeconds(); }
  void Wait(std::chrono::milliseconds duration) override;
  bool WaitOwed() override;
  // What is left of the wait, 0 when none is owed.
  std::chrono::milliseconds Remaining() const;

 private:
  SystemClock system_;
  std::optional<std::chrono::steady_clock::time_point> waitEnd_;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::int64_t startSeconds = 0) : milliseconds_(startSeconds * 1000) {}
  std::int64_t NowSeconds() override { return milliseconds_ / 1000; }
  void Wait(std::chrono::milliseconds duration) override { milliseconds_ += duration.count(); }

 private:
  std::int64_t milliseconds_;
};

// The parts of a time as the program sees them (no time zone: the clock is local time).
struct CalendarTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int weekday = 4;  // 0 Sunday .. 6 Saturday
};
CalendarTime ToCalendar(std::int64_t seconds);
std::int64_t FromCalendar(const CalendarTime& time);

}  // namespace zepbc::simulator
