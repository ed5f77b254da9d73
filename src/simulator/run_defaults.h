#pragma once

// What `zepbc run` and a debug session share: the step limit a run gets unless it is given
// one, and the exit statuses of the ways a run can end.

#include <cstdint>

namespace zepbc::simulator {

inline constexpr std::uint64_t kDefaultMaxSteps = 10'000'000;

inline constexpr int kExitStop = 0;              // the program reached its STOP
inline constexpr int kExitRuntimeError = 1;      // a runtime error stopped it
inline constexpr int kExitFileError = 2;         // its data files could not be read or written
inline constexpr int kExitOutOfSteps = 4;        // the step limit ran out
inline constexpr int kExitWaitingForInput = 5;   // it waits for input that is not there

}  // namespace zepbc::simulator
