/*
 * Implements the simulator's waits and converts between epoch seconds and calendar parts. One
 * clock sleeps through a wait; the other only notes its end, which the caller polls until it has
 * passed. The conversions apply no zone, so seconds already shifted to local time give local
 * parts.
 */
#include "simulator/clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "base/system_time.h"

namespace zepbc::simulator {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
}  // namespace

std::int64_t SystemClock::NowSeconds() {
  // Local time: the UTC seconds moved by the zone's offset at this moment.
  const std::time_t now = std::time(nullptr);
  return static_cast<std::int64_t>(now) + base::LocalTimeAt(now).utcOffsetSeconds;
}

void SystemClock::Wait(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

void PacedClock::Wait(std::chrono::milliseconds duration) {
  // A new wait replaces one still owed; the two do not add up.
  waitEnd_ = std::chrono::steady_clock::now() + duration;
}

bool PacedClock::WaitOwed() {
  if (waitEnd_ && std::chrono::steady_clock::now() >= *waitEnd_) waitEnd_.reset();
  return waitEnd_.has_value();
}

std::chrono::milliseconds PacedClock::Remaining() const {
  if (!waitEnd_) return std::chrono::milliseconds(0);
  // Rounded up, so 0.4 ms left reads as 1 and not as a finished wait.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*waitEnd_ - std::chrono::steady_clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

CalendarTime ToCalendar(std::int64_t seconds) {
  using namespace std::chrono;
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 borrow a day: -1 gives day 0, rest -1,
  // then day -1, rest 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const sys_days date{std::chrono::days(days)};
  const year_month_day ymd{date};
  CalendarTime time;
  time.year = static_cast<int>(ymd.year());
  time.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  time.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  time.hour = static_cast<int>(rest / 3600);
  time.minute = static_cast<int>(rest / 60 % 60);
  time.second = static_cast<int>(rest % 60);
  time.weekday = static_cast<int>(weekday{date}.c_encoding());
  return time;
}

std::int64_t FromCalendar(const CalendarTime& time) {
  using namespace std::chrono;
  // The month must be 1 to 12; a day past the month's end carries over, so 31 February 2023
  // becomes 3 March.
  const sys_days date{year{time.year} / month{static_cast<unsigned>(time.month)} / day{static_cast<unsigned>(time.day)}};
  return date.time_since_epoch().count() * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
}

}  // namespace zepbc::simulator
