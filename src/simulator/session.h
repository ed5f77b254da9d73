#pragma once

// What a window's session shows of a running machine: its screen with the line being typed,
// a runtime error as the error listing writes one, the data files and the calls not
// performed; and the slice a window runs between repaints. Nothing here needs a widget.

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/machine.h"

namespace zepbc::simulator {

// Steps a window runs between two repaints: enough to go fast, few enough to stay responsive.
inline constexpr std::uint64_t kStepsPerSlice = 20'000;

// The terminal's screen as a window shows it: while INPUT waits, the keys typed so far are
// echoed at the cursor, as the terminal echoes them, with the cursor after them.
struct ShownScreen {
  std::vector<std::string> rows;  // every row, trailing blanks removed
  int cursorRow = 1;              // 1-based, on the screen
  int cursorColumn = 1;
  bool cursorShown = false;  // only while INPUT waits
};
ShownScreen ShowScreen(const Machine& machine);

// After a runtime error, its entry as the error listing writes one ("Line    3 : Runtime
// error: Overflow"), so an output window leads to its line; empty otherwise. Data files that
// could not be loaded (the run did not start) give their failure as it is, on no line.
std::string ErrorListingEntry(const Machine& machine);
// "Runtime error: Overflow at line 3", as `zepbc run` reports it; empty without an error.
// Data files that could not be loaded give the failure, which names the file.
std::string RuntimeErrorText(const Machine& machine);

// The simulation folder's data files, "TRANS1.TXT  3 records"; in memory without a folder.
std::vector<std::string> FileRows(const Machine& machine);
// "NAME (N calls)" for each call not performed.
std::vector<std::string> NotPerformedRows(const Machine& machine);

}  // namespace zepbc::simulator
