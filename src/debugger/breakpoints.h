#pragma once

// The breakpoints of a session: where each one stops, its condition, its hit count and its
// log message, parsed once when it is set.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zepbc::debugger {

// When a hit counts as a stop: "N" or ">= N" from the N-th hit on, "= N" / "== N" at the
// N-th only, "> N" after the N-th, "% N" every N-th.
struct HitCondition {
  enum class Test { kAtLeast, kEqual, kAbove, kEvery };
  Test test = Test::kAtLeast;
  long long count = 1;
  bool Holds(long long hits) const;
};
base::Result<HitCondition> ParseHitCondition(std::string_view text);

// A log message cut into its text and its {EXPRESSION} parts; "{{" and "}}" are braces.
struct LogPart {
  std::string text;
  bool expression = false;
};
base::Result<std::vector<LogPart>> ParseLogMessage(std::string_view message);

}  // namespace zepbc::debugger

namespace zepbc::debugger {

// A breakpoint as the session keeps it.
struct ActiveBreakpoint {
  int id = 0;
  int line = 0;  // where it stops; 0 when it is not verified
  std::string condition;
  std::optional<HitCondition> hitCondition;
  std::optional<std::vector<LogPart>> log;  // a log point
  long long hits = 0;                       // the hits whose condition held
};

}  // namespace zepbc::debugger
