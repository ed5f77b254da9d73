#pragma once

// The debugger: one run of a program in the simulator with breakpoints by source line,
// stepping by lines and GOSUB/SUB frames, the variables by their source names, and
// expressions of the dialect evaluated on the program's own storage. No protocol and no
// widget: `zepbc debug` translates requests into these calls, the IDE's window shows them.
//
// The caller drives it in slices, as a window or an event loop does:
//
//   Debugger debugger(std::move(program), setup);
//   debugger.SetBreakpoints({{.line = 12}});
//   debugger.Continue();
//   while (debugger.state() == DebugState::kRunning) {
//     Progress progress = debugger.Advance(kStepsPerSlice);   // handle requests between slices
//     ... progress.output, progress.stop ...
//   }

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "codegen/object_reader.h"
#include "debugger/breakpoints.h"
#include "debugger/debug_program.h"
#include "debugger/evaluator.h"
#include "simulator/machine.h"

namespace zepbc::debugger {

// A breakpoint as the user sets it. Condition and log message are in the dialect:
// "I% > 10 AND A$ = \"X\"", "count is {COUNT}". The hit condition is a number N (stop at the
// N-th hit and after), "= N", "> N", ">= N" or "% N" (every N-th hit).
struct BreakpointRequest {
  int line = 0;  // source line, from 1
  std::string condition{};
  std::string hitCondition{};
  std::string logMessage{};  // not empty: a log point, which prints and never stops
};

// What became of a breakpoint: the line where code really starts at or after the line asked
// for (a blank line, a comment or a label moves to the next line with code).
struct Breakpoint {
  int id = 0;  // unique within the session
  bool verified = false;
  int line = 0;         // the line it stops at; the line asked for when not verified
  std::string message{};  // why it is not verified, or what is wrong with its condition
};

enum class StopReason {
  kEntry,      // stopOnEntry: before the first line
  kBreakpoint,
  kStep,       // next, step in, step out ended
  kPause,
  kException,  // a runtime error
};

struct Stop {
  StopReason reason = StopReason::kStep;
  int line = 0;                    // source line where the program stands (or failed)
  std::string text{};                // exception: the runtime error's message
  std::vector<int> breakpointIds{};  // breakpoint: the ones hit
};

enum class DebugState {
  kStopped,          // paused at a line: inspect, then continue or step
  kRunning,          // Advance runs it
  kWaitingForInput,  // INPUT found no line; AddInput lets it go on
  kFinished,         // STOP, a runtime error after its stop, or the step limit
};

// How a finished run ended, as `zepbc run` reports it.
struct Exit {
  int status = 0;      // zepbc run's exit status: 0 STOP, 1 runtime error, 4 out of steps
  std::string report;  // its stderr: "not simulated: ..." lines and the final message
};

// What one Advance produced.
struct Progress {
  std::string output;            // the program's PRINT text since the last Advance (LF line ends)
  std::vector<std::string> logs;  // log points' lines and condition errors, each without a line end
  std::optional<Stop> stop;      // when it stopped
  bool startedWaiting = false;   // it came to an INPUT with no line left
  std::optional<Exit> exit;      // when it finished
};

// One frame of the call stack, the innermost first.
struct Frame {
  int id = 0;  // 0 is the innermost; ids stay valid until the program moves on
  std::string name;  // "main program", the SUB's or GOSUB label's name
  int line = 0;      // where the frame stands: the current line, or the line of its call
};

// The scopes the variables are grouped in.
enum class ScopeKind { kInteger, kLong, kReal, kString, kScreen, kFiles };
inline constexpr ScopeKind kScopeKinds[] = {ScopeKind::kInteger, ScopeKind::kLong,   ScopeKind::kReal,
                                            ScopeKind::kString,  ScopeKind::kScreen, ScopeKind::kFiles};
std::string_view ScopeName(ScopeKind kind);  // "Integer", "Long", "Real", "String", "Screen", "Files"

// A variable, an array element, a screen row or a file as the variables view shows it.
struct VariableView {
  std::string name;   // "COUNT", "NAME$", "NAME$(3)", "GRID(1, 2)", "row 1", "TRANS1.TXT"
  std::string value;  // as PRINT shows it, strings in quotes; an array's bounds "(0 TO 5)"
  std::string type;   // "Integer", "Long", "Real", "String", "" for rows
  // An array or a row of a two-dimensional array: its elements are Elements(name).
  int elementCount = 0;
};

// The result of an expression.
struct Evaluation {
  std::string shown;  // as PRINT shows it, strings in quotes
  simulator::Value value;
};

class Debugger {
 public:
  // `setup.clock` may be null: the debugger then keeps its own PacedClock, so a WAIT never
  // blocks the caller (see WaitRemaining).
  Debugger(DebugProgram program, simulator::MachineSetup setup);
  ~Debugger();
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  const DebugProgram& program() const { return program_; }

  // Breakpoints: replaces all of them; the result is in the order given.
  std::vector<Breakpoint> SetBreakpoints(const std::vector<BreakpointRequest>& requested);
  // Runtime errors stop as exceptions (on by default).
  void SetStopOnRuntimeErrors(bool stop) { stopOnErrors_ = stop; }
  // The first line with code at or after `line`, or nothing beyond the last one.
  std::optional<int> CodeLineAtOrAfter(int line) const;

  // Execution: each call sets the goal the next Advance runs toward and makes it kRunning.
  void Continue();
  void Next();     // to the next line, over GOSUB and SUB calls
  void StepIn();   // to the next line, into a GOSUB or SUB
  void StepOut();  // to the next line after the current frame returns
  // Stops a running program where it stands, a waiting one at its INPUT.
  Progress Pause();
  // Stops before the first line (for stopOnEntry).
  Progress StopOnEntry();

  // Runs at most `maxSteps` elements toward the goal.
  Progress Advance(std::uint64_t maxSteps);
  // A line for INPUT (a "scan:TEXT" or "rfid:TEXT" line is a read). A waiting program goes
  // on with it when it is running again.
  void AddInput(std::string_view line);
  // Ends the run as it stands (terminate); Advance does nothing afterwards.
  void Terminate();

  DebugState state() const { return state_; }
  int CurrentLine() const;
  // What is left of a WAIT the program is in; the caller runs the next slice after it.
  std::chrono::milliseconds WaitRemaining() const;
  // A step limit for the whole run (launch's maxSteps): beyond it the run finishes with 4.
  void SetStepLimit(std::uint64_t steps) { stepLimit_ = steps; }

  // Inspection, while stopped (and also while running, between slices).
  std::vector<Frame> StackTrace() const;
  std::vector<VariableView> Variables(ScopeKind scope) const;
  // The elements of an array "GRID" (a one-dimensional one's elements; a two-dimensional
  // one's rows "GRID(1)"), or of such a row "GRID(1)"; `start` and `count` page them (count 0:
  // all). Nothing for a name that is no array or row.
  std::vector<VariableView> Elements(std::string_view arrayOrRow, std::size_t start = 0, std::size_t count = 0) const;
  // An expression of the dialect on the program's variables: "COUNT * 2", "NAME$(3)",
  // "LEN(A$) > 3". Failures carry the compiler's or the runtime's message.
  base::Result<Evaluation> Evaluate(std::string_view expression) const;
  // Assigns the value of an expression to a variable or an array element ("I", "NAME$",
  // "GRID(1, 2)") as an assignment statement would: "Overflow", "Type mismatch", "Subscript
  // out of range" are failures and change nothing. The result is the value now held.
  base::Result<Evaluation> SetVariable(std::string_view target, std::string_view valueExpression);

  simulator::Machine& machine() { return *machine_; }
  const simulator::Machine& machine() const { return *machine_; }

 private:
  enum class Goal { kNone, kContinue, kNext, kStepIn, kStepOut };

  void SetGoal(Goal goal);
  void UpdateLineStops();
  bool GoalReached() const;
  // At a breakpoint's line: counts the hit, runs its log points; true when it stops there.
  bool BreakpointStops(int line, Progress& progress);
  void StopWith(StopReason reason, Progress& progress, std::vector<int> breakpointIds = {});
  std::string NotPerformedReport() const;
  void FinishWith(Progress& progress);
  std::string FrameName(int callLine) const;

  DebugProgram program_;
  std::vector<int> codeLines_;  // ascending: the lines with code, where a step can stop
  std::unique_ptr<simulator::Clock> ownClock_;
  std::unique_ptr<simulator::Machine> machine_;
  std::unique_ptr<Evaluator> evaluator_;
  std::vector<ActiveBreakpoint> breakpoints_;
  int nextBreakpointId_ = 1;
  Goal goal_ = Goal::kNone;
  std::size_t goalDepth_ = 0;  // the GOSUB depth the step started at
  DebugState state_ = DebugState::kStopped;
  bool stopOnErrors_ = true;
  bool errorShown_ = false;  // the runtime error has stopped the program once
  bool atStart_ = true;      // nothing has run yet
  std::uint64_t stepLimit_ = 0;  // 0: none
};

}  // namespace zepbc::debugger
