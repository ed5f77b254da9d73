/*
 * Wraps a Debugger with what a user interface needs to show: the line to highlight, a status text,
 * and rows of variables and watches marked when they changed. Run and the step methods set a goal,
 * and RunSlice then advances the program piece by piece. Stops are kept in lastStop_, from which
 * the status and listing texts are made. Values saved when a goal is set are compared with the
 * current ones to find the changes.
 */
#include "debugger/debug_session.h"

#include "compiler/messages.h"
#include "simulator/variables.h"

namespace zepbc::debugger {

namespace {

// How each stop is told: in the status (before " at line N") and in the output window.
struct StopText {
  StopReason reason;
  const char* status;
  const char* listed;
};
constexpr StopText kStopTexts[] = {
    {StopReason::kEntry, "Paused", "Paused before the first line"},
    {StopReason::kBreakpoint, "Breakpoint", "Stopped at a breakpoint"},
    {StopReason::kStep, "Paused", "Step"},
    {StopReason::kPause, "Paused", "Paused"},
    {StopReason::kException, "Runtime error", "Runtime error"},
};

const StopText& TextOf(StopReason reason) {
  for (const StopText& text : kStopTexts) {
    if (text.reason == reason) return text;
  }
  // A reason without a row in the table reads as the entry stop, so a new StopReason needs its own
  // row to be told correctly.
  return kStopTexts[0];
}

std::string AtLine(std::string_view text, int line) { return std::string(text) + " at line " + std::to_string(line); }

}  // namespace

DebugSession::DebugSession(DebugProgram program, simulator::MachineSetup setup)
    : debugger_(std::move(program), std::move(setup)) {
  // Gives the first comparison a starting point before any goal is set; there are no watches to
  // save yet.
  variablesBefore_ = VariableValues();
}

std::vector<Breakpoint> DebugSession::SetBreakpoints(const std::vector<BreakpointRequest>& requested) {
  return debugger_.SetBreakpoints(requested);
}

void DebugSession::SetGoing(Goal goal) {
  goal_ = goal;
  // Both snapshots must be taken before Resume, so that a change is measured from this command on,
  // over all the slices it takes.
  variablesBefore_ = VariableValues();
  watchesBefore_ = WatchValues();
  Resume();
}

// Sets the debugger going toward the goal from where the program stands.
void DebugSession::Resume() {
  // Leaves goal_ and the snapshots alone, so AddKeys can carry on a step without losing what has
  // changed since it began.
  switch (goal_) {
    case Goal::kRun: return debugger_.Continue();
    case Goal::kStepOver: return debugger_.Next();
    case Goal::kStepInto: return debugger_.StepIn();
    case Goal::kStepOut: return debugger_.StepOut();
  }
}

void DebugSession::Run() { SetGoing(Goal::kRun); }
void DebugSession::StepOver() { SetGoing(Goal::kStepOver); }
void DebugSession::StepInto() { SetGoing(Goal::kStepInto); }
void DebugSession::StepOut() { SetGoing(Goal::kStepOut); }

void DebugSession::Pause() {
  const Progress progress = debugger_.Pause();
  // Without a stop in the progress, lastStop_ keeps the earlier one; StopOnEntry and RunSlice do
  // the same.
  if (progress.stop) lastStop_ = progress.stop;
}

void DebugSession::StopOnEntry() {
  const Progress progress = debugger_.StopOnEntry();
  if (progress.stop) lastStop_ = progress.stop;
}

Progress DebugSession::RunSlice() {
  Progress progress = debugger_.Advance(simulator::kStepsPerSlice);
  if (progress.stop) lastStop_ = progress.stop;
  return progress;
}

void DebugSession::AddKeys(std::string_view keys) {
  // Queued before the Resume below, so that the keys are there when the program looks again.
  debugger_.machine().devices().input.AddKeys(keys);
  // INPUT waits for a line and INKEY polls: a waiting program looks again, still toward the
  // goal it was given (a step stays a step).
  if (debugger_.state() == DebugState::kWaitingForInput) Resume();
}

// Every kind other than kRfid is queued as a scan. Unlike AddKeys, this does not resume a waiting
// program.
void DebugSession::AddRead(ReadKind kind, std::string_view data) {
  simulator::InputQueue& input = debugger_.machine().devices().input;
  if (kind == ReadKind::kRfid) {
    input.AddRfid(data);
  } else {
    input.AddScan(data);
  }
}

// 0 means no line is highlighted: while the program runs and after a normal end. After a runtime
// error the failing line stays highlighted.
int DebugSession::HighlightLine() const {
  switch (debugger_.state()) {
    case DebugState::kStopped:
    case DebugState::kWaitingForInput: return debugger_.CurrentLine();
    case DebugState::kFinished: return machine().status() == simulator::RunStatus::kError ? machine().errorLine() : 0;
    case DebugState::kRunning: return 0;
  }
  return 0;
}

std::string DebugSession::StatusText() const {
  const int line = debugger_.CurrentLine();
  switch (debugger_.state()) {
    case DebugState::kFinished:
      return machine().status() == simulator::RunStatus::kError ? simulator::RuntimeErrorText(machine()) : "Stopped";
    case DebugState::kStopped:
      // The text of a runtime error comes whole from the machine, so it skips AtLine and the
      // kException row of kStopTexts.
      if (lastStop_ && lastStop_->reason == StopReason::kException) return simulator::RuntimeErrorText(machine());
      return AtLine(lastStop_ ? TextOf(lastStop_->reason).status : "Paused", line);
    case DebugState::kWaitingForInput: return AtLine("Waiting for input", line);
    // A program in a WAIT is still in the state kRunning; only the remaining time tells the two
    // apart.
    case DebugState::kRunning: return WaitRemaining().count() > 0 ? AtLine("Waiting (WAIT)", line) : "Running";
  }
  return {};
}

// Empty until the first stop has been recorded.
std::string DebugSession::StopListingEntry() const {
  if (!lastStop_) return {};
  if (lastStop_->reason == StopReason::kException) return simulator::ErrorListingEntry(machine());
  return compiler::ListingEntry(lastStop_->line, TextOf(lastStop_->reason).listed);
}

// Values come in the order of the program's variables, and VariableRows relies on that to compare
// by index. An object program alone has no names and gives an empty list.
std::vector<std::string> DebugSession::VariableValues() const {
  std::vector<std::string> values;
  for (const simulator::NamedVariable& variable : debugger_.program().variables) {
    values.push_back(simulator::ShowValue(machine(), variable));
  }
  return values;
}

std::vector<ShownValue> DebugSession::VariableRows() const {
  const std::vector<simulator::NamedVariable>& variables = debugger_.program().variables;
  const std::vector<std::string> values = VariableValues();
  std::vector<ShownValue> rows;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    // Compares the shown texts: "1" before a step and "2" after it marks the row. While the
    // program is not stopped, no row is marked.
    const bool changed = stopped() && i < variablesBefore_.size() && values[i] != variablesBefore_[i];
    rows.push_back({variables[i].name, values[i], changed, false});
  }
  return rows;
}

void DebugSession::SetWatches(std::vector<std::string> expressions) {
  watches_ = std::move(expressions);
  watchesBefore_ = WatchValues();  // a new watch has changed nothing yet
}

// A failed evaluation still gives a row: the message takes the place of the value and the last
// field marks it as an error.
ShownValue DebugSession::Watch(const std::string& expression) const {
  const base::Result<Evaluation> value = debugger_.Evaluate(expression);
  if (!value.ok()) return {expression, value.message(), false, true};
  return {expression, value->shown, false, false};
}

std::vector<std::string> DebugSession::WatchValues() const {
  std::vector<std::string> values;
  for (const std::string& expression : watches_) values.push_back(Watch(expression).value);
  return values;
}

std::vector<ShownValue> DebugSession::WatchRows() const {
  std::vector<ShownValue> rows;
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    ShownValue row = Watch(watches_[i]);
    // Saved values include error messages, so a watch that goes from an error to a value counts as
    // changed.
    row.changed = stopped() && i < watchesBefore_.size() && row.value != watchesBefore_[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace zepbc::debugger
