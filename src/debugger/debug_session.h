#pragma once

// One run of a program as a window drives it, on the debugger: Run (continue), Pause, Step
// Over / Into / Out, breakpoints, keys and reads handed to the program, and the texts a window
// shows (status, stop reasons, variables with what the last step changed, watches, the call
// stack). Nothing here needs a widget; the IDE's simulator window only shows it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/debugger.h"
#include "simulator/session.h"

namespace zepbc::debugger {

// A variable or a watch as a window lists it; `changed` marks, while the program is stopped,
// a value that differs from the one it had when it was last set going (Run or a step), so a
// step shows what it did.
struct ShownValue {
  std::string name;  // the variable as the program writes it, or the watch's expression
  std::string value;  // as PRINT shows it, strings in quotes; a watch's failure message
  bool changed = false;
  bool failed = false;  // a watch that could not be evaluated
};

enum class ReadKind { kBarcode, kRfid };

class DebugSession {
 public:
  // Without a clock in `setup` the debugger keeps a PacedClock: a WAIT never blocks the window.
  DebugSession(DebugProgram program, simulator::MachineSetup setup);

  // Replaces the breakpoints; each result says where its breakpoint stops (see Debugger).
  std::vector<Breakpoint> SetBreakpoints(const std::vector<BreakpointRequest>& requested);

  void Run();  // on to the next breakpoint, runtime error or the end
  void StepOver();
  void StepInto();
  void StepOut();
  void Pause();
  // Stands before the first line, as a step from nothing would show it.
  void StopOnEntry();
  // Runs one slice toward what was asked; the caller repeats while running() holds, after
  // WaitRemaining(). What the slice produced: its stop, its log lines.
  Progress RunSlice();

  // Keys typed on the keypad (Enter is CR) and reads of the reader. A program that waits for
  // its line goes on by itself once it is there, toward what was asked before.
  void AddKeys(std::string_view keys);
  void AddRead(ReadKind kind, std::string_view data);

  // Slices are wanted: the program runs (not stopped, waiting or finished).
  bool running() const { return debugger_.state() == DebugState::kRunning; }
  // It was set going and not stopped since: waiting for input, it goes on once a line comes.
  bool started() const { return debugger_.state() == DebugState::kRunning || debugger_.state() == DebugState::kWaitingForInput; }
  bool finished() const { return debugger_.state() == DebugState::kFinished; }
  // Stopped at a line (a breakpoint, a step, Pause or a runtime error): it can go on from there.
  bool stopped() const { return debugger_.state() == DebugState::kStopped; }
  std::chrono::milliseconds WaitRemaining() const { return debugger_.WaitRemaining(); }

  // The source line to highlight: where the program stands while stopped or waiting, where it
  // failed after an error; 0 when it runs or has ended.
  int HighlightLine() const;
  // "Running", "Paused at line 4", "Breakpoint at line 7", "Waiting for input at line 2",
  // "Waiting (WAIT) at line 5", "Stopped", "Runtime error: Overflow at line 3".
  std::string StatusText() const;
  // The last stop as an entry of the error listing ("Line    7 : Breakpoint"), so an output
  // window leads to its line; empty before the first stop.
  std::string StopListingEntry() const;

  simulator::ShownScreen Screen() const { return simulator::ShowScreen(debugger_.machine()); }
  std::vector<ShownValue> VariableRows() const;
  // Watches are expressions of the dialect, evaluated on the program's storage.
  void SetWatches(std::vector<std::string> expressions);
  std::vector<ShownValue> WatchRows() const;
  // The GOSUB and SUB frames, the innermost first: "main program" or the name, and its line.
  std::vector<Frame> CallStack() const { return debugger_.StackTrace(); }

  Debugger& debugger() { return debugger_; }
  const Debugger& debugger() const { return debugger_; }
  const simulator::Machine& machine() const { return debugger_.machine(); }

 private:
  enum class Goal { kRun, kStepOver, kStepInto, kStepOut };
  void SetGoing(Goal goal);
  void Resume();
  std::vector<std::string> VariableValues() const;
  std::vector<std::string> WatchValues() const;
  ShownValue Watch(const std::string& expression) const;

  Debugger debugger_;
  Goal goal_ = Goal::kRun;
  std::optional<Stop> lastStop_;
  std::vector<std::string> watches_;
  // The values when the program was last set going, by variable and by watch.
  std::vector<std::string> variablesBefore_;
  std::vector<std::string> watchesBefore_;
};

}  // namespace zepbc::debugger
