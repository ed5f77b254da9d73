#pragma once

// Everything a built-in can reach: the screen, the input, the data files, the clock, and the
// record of what the program did to devices the simulator only notes (beeper, backlight).

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/clock.h"
#include "simulator/files.h"
#include "simulator/input_queue.h"
#include "simulator/screen.h"

namespace zepbc::simulator {

// The device log keeps the first calls only: a program that beeps in a loop must not fill
// the memory.
inline constexpr std::size_t kMaxDeviceLogEntries = 1000;

struct Devices {
  Screen screen;
  InputQueue input;
  SimulationFiles files;
  Clock* clock = nullptr;
  std::string transcript;               // every byte PRINT wrote, in order
  std::vector<std::string> deviceLog;   // "BEEP(2000, 5)", "BACKLIT(1)", ...
  std::int64_t clockOffsetSeconds = 0;  // what DATE = and TIME = moved the clock by
  int realDecimals = -1;                // SET_PRECISION; -1 until the program sets one

  std::int64_t Now() const { return clock->NowSeconds() + clockOffsetSeconds; }
};

}  // namespace zepbc::simulator
