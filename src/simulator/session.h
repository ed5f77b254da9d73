#pragma once

// One run of a program as a window drives it: the machine with its own clock, the program's
// variables by name, Run / Pause / Step line / Stop, and the texts a window shows. Nothing
// here needs a widget.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine.h"
#include "simulator/variables.h"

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

class SimulationSession {
 public:
  // The session keeps its time by a PacedClock: a WAIT never blocks the window.
  SimulationSession(codegen::ObjectProgram program, std::vector<NamedVariable> variables, MachineSetup setup);

  // Runs one slice; the caller repeats while running() holds.
  RunStatus RunSlice();
  void Start() { running_ = true; }
  void Pause() { running_ = false; }
  // Runs to the next source line and pauses there.
  RunStatus StepLine();
  bool running() const { return running_ && machine_->status() == RunStatus::kReady; }
  // Run was asked for and not paused: it goes on once the input it waits for arrives.
  bool started() const { return running_; }
  bool finished() const;
  // What is left of a WAIT the program is in; the window runs the next slice after it.
  std::chrono::milliseconds WaitRemaining() const { return clock_->Remaining(); }

  // The source line to highlight: where the program stands while paused or waiting, where it
  // failed after an error; 0 when it runs or has stopped.
  int HighlightLine() const;
  // "Running", "Paused at line 4", "Waiting for input at line 2", "Stopped", "Runtime error:
  // Overflow at line 3".
  std::string StatusText() const;
  // After a runtime error, its entry as the error listing writes one ("Line    3 : Runtime
  // error: Overflow"), so an output window leads to its line; empty otherwise.
  std::string ErrorListingEntry() const;
  ShownScreen ScreenShown() const;

  // Each variable as "NAME", "VALUE".
  std::vector<std::pair<std::string, std::string>> VariableRows() const;
  // The simulation folder's data files, "TRANS1.TXT  3 records"; in memory without a folder.
  std::vector<std::string> FileRows() const;
  // "NAME (N calls)" for each call not performed.
  std::vector<std::string> NotPerformedRows() const;

  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }

 private:
  std::unique_ptr<PacedClock> clock_;
  std::unique_ptr<Machine> machine_;
  std::vector<NamedVariable> variables_;
  bool running_ = false;
};

}  // namespace zepbc::simulator
