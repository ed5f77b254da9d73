#pragma once

// The local time of the machine, the same call on every system (posix_system_time.cpp and
// win32_system_time.cpp implement it).

#include <ctime>

namespace zepbc::base {

struct LocalTime {
  std::tm fields{};           // the calendar fields in the machine's time zone
  long utcOffsetSeconds = 0;  // local time minus UTC at that moment (daylight saving included)
};

LocalTime LocalTimeAt(std::time_t time);

}  // namespace zepbc::base
