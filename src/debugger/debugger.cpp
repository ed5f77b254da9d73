/*
 * Drives one program run in slices and turns what the machine reports into stops, log lines and a
 * final exit. A goal call such as Continue or Next records what to run toward and makes the state
 * kRunning; Advance then runs the machine until a breakpoint, the goal, an error, an INPUT without
 * a line, an owed WAIT or the end of the budget. The line stops set on the machine must follow the
 * goal and the breakpoints, so whatever changes either calls UpdateLineStops. StopWith leaves a
 * run that can be resumed, whereas kFinished is final.
 */
#include "debugger/debugger.h"

#include <algorithm>

#include "simulator/program_map.h"
#include "simulator/run_defaults.h"
#include "simulator/transcript.h"

namespace zepbc::debugger {

namespace {

using simulator::RunStatus;

using simulator::kExitFileError;
using simulator::kExitOutOfSteps;
using simulator::kExitRuntimeError;
using simulator::kExitStop;
using simulator::kExitWaitingForInput;

// The lines with an element other than a line end: where code really starts.
std::vector<int> CodeLines(const codegen::ObjectProgram& program) {
  const simulator::ProgramMap map(program);
  std::vector<int> lines;
  for (std::size_t element = 0; element < program.elements.size(); ++element) {
    if (program.elements[element].kind == codegen::ElementKind::kLineEnd) continue;
    lines.push_back(map.SourceLineOf(map.ParsingLineOf(element)));
  }
  // The order and the uniqueness are needed by the binary search in CodeLineAtOrAfter. Source
  // lines count from 1, so an entry of 0 is no place to stop and is dropped.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::erase(lines, 0);
  return lines;
}

}  // namespace

// program_ is declared before codeLines_ and so is initialised first, which matters because
// codeLines_ is computed from the moved-in program_. ownClock_ is likewise declared before the
// machine and the evaluator, so it is destroyed after both.
Debugger::Debugger(DebugProgram program, simulator::MachineSetup setup)
    : program_(std::move(program)), codeLines_(CodeLines(program_.program)) {
  if (setup.clock == nullptr) {
    ownClock_ = std::make_unique<simulator::PacedClock>();
    setup.clock = ownClock_.get();
  }
  // Taken before setup is moved into the machine; the evaluator gets the same clock, so its
  // expressions see the program's time.
  simulator::Clock& clock = *setup.clock;
  machine_ = std::make_unique<simulator::Machine>(program_.program, std::move(setup));
  evaluator_ = std::make_unique<Evaluator>(program_, clock);
}

Debugger::~Debugger() = default;

std::optional<int> Debugger::CodeLineAtOrAfter(int line) const {
  const auto found = std::ranges::lower_bound(codeLines_, line);
  if (found == codeLines_.end()) return std::nullopt;
  return *found;
}

// Hit counts start again at zero with each call, but ids go on counting, so an id from an earlier
// set is not given out twice.
std::vector<Breakpoint> Debugger::SetBreakpoints(const std::vector<BreakpointRequest>& requested) {
  breakpoints_.clear();
  std::vector<Breakpoint> result;
  for (const BreakpointRequest& wanted : requested) {
    Breakpoint shown{.id = nextBreakpointId_++, .verified = false, .line = wanted.line, .message = {}};
    ActiveBreakpoint active{.id = shown.id, .line = 0, .condition = wanted.condition, .hitCondition = {}, .log = {}, .hits = 0};
    const std::optional<int> line = CodeLineAtOrAfter(std::max(wanted.line, 1));
    if (!line) shown.message = "No code at or after line " + std::to_string(wanted.line) + ".";
    if (!wanted.condition.empty()) {
      if (const std::optional<std::string> error = evaluator_->CompileError(wanted.condition)) shown.message = "Condition: " + *error;
    }
    if (!wanted.hitCondition.empty()) {
      base::Result<HitCondition> hit = ParseHitCondition(wanted.hitCondition);
      if (hit.ok()) active.hitCondition = *hit;
      else shown.message = hit.message();
    }
    if (!wanted.logMessage.empty()) {
      base::Result<std::vector<LogPart>> log = ParseLogMessage(wanted.logMessage);
      if (log.ok()) active.log = std::move(log).value();
      else shown.message = log.message();
    }
    // Any message, whether for a missing line or a text that does not parse, keeps the breakpoint
    // out of breakpoints_. The caller still gets it back, with its id and the line it asked for.
    if (line && shown.message.empty()) {
      shown.verified = true;
      shown.line = *line;
      active.line = *line;
      breakpoints_.push_back(std::move(active));
    }
    result.push_back(std::move(shown));
  }
  UpdateLineStops();
  return result;
}

// A step needs a stop at every line with code, because GoalReached can only be asked where the
// machine halts. Without a step only the breakpoint lines halt it, so a plain Continue is not
// interrupted at each line.
void Debugger::UpdateLineStops() {
  const bool stepping = goal_ == Goal::kNext || goal_ == Goal::kStepIn || goal_ == Goal::kStepOut;
  std::vector<int> lines = stepping ? codeLines_ : std::vector<int>();
  for (const ActiveBreakpoint& breakpoint : breakpoints_) lines.push_back(breakpoint.line);
  machine_->SetLineStops(lines);
}

// The depth is taken at the moment of the request, since GoalReached compares later depths with
// it. goal_ must be set before UpdateLineStops, which reads it.
void Debugger::SetGoal(Goal goal) {
  if (state_ == DebugState::kFinished) return;
  goal_ = goal;
  goalDepth_ = machine_->GosubDepth();
  UpdateLineStops();
  state_ = DebugState::kRunning;
}

void Debugger::Continue() { SetGoal(Goal::kContinue); }
void Debugger::Next() { SetGoal(Goal::kNext); }
void Debugger::StepIn() { SetGoal(Goal::kStepIn); }
void Debugger::StepOut() { SetGoal(Goal::kStepOut); }

Progress Debugger::Pause() {
  Progress progress;
  if (state_ == DebugState::kRunning || state_ == DebugState::kWaitingForInput) StopWith(StopReason::kPause, progress);
  return progress;
}

// The program stands at its first element; a comment or label before the first line with
// code is passed (line ends only: nothing the program does runs), so the entry stop shows
// the line about to run.
Progress Debugger::StopOnEntry() {
  Progress progress;
  if (machine_->steps() == 0) {
    machine_->SetLineStops(codeLines_);
    for (std::size_t element = 0; element < machine_->program().elements.size() && !machine_->AtLineStop() &&
                                  machine_->status() == RunStatus::kReady;
         ++element) {
      machine_->Run(1);
    }
    // The program now stands on its first line with code and that stop is being reported, so
    // Advance must not look at a breakpoint there a second time.
    atStart_ = false;
  }
  StopWith(StopReason::kEntry, progress);
  return progress;
}

// For a step begun at depth 1, kNext ends at depth 1 or 0 and so passes over the lines of a deeper
// GOSUB, while kStepOut ends only at depth 0. A kStepOut begun at depth 0 is never reached, and
// the program runs on to a breakpoint, an error or its end.
bool Debugger::GoalReached() const {
  switch (goal_) {
    case Goal::kStepIn: return true;
    case Goal::kNext: return machine_->GosubDepth() <= goalDepth_;
    case Goal::kStepOut: return machine_->GosubDepth() < goalDepth_;
    case Goal::kNone:
    case Goal::kContinue: return false;
  }
  return false;
}

Progress Debugger::Advance(std::uint64_t maxSteps) {
  Progress progress;
  if (state_ != DebugState::kRunning) return progress;
  // Run never stops before the element it starts with: a breakpoint on the very first line
  // is looked at here.
  if (atStart_) {
    atStart_ = false;
    if (machine_->AtLineStop() && BreakpointStops(CurrentLine(), progress)) return progress;
  }
  std::uint64_t budget = maxSteps;
  while (state_ == DebugState::kRunning && budget > 0) {
    if (stepLimit_ != 0 && machine_->steps() >= stepLimit_) {
      FinishWith(progress);
      break;
    }
    // The check above guarantees steps() is below the limit, so the unsigned subtraction cannot
    // wrap.
    const std::uint64_t slice = stepLimit_ == 0 ? budget : std::min(budget, stepLimit_ - machine_->steps());
    const std::uint64_t before = machine_->steps();
    const RunStatus status = machine_->Run(slice);
    // A run may go past its slice to the next line start, so the steps taken can exceed the
    // budget; the min keeps it from wrapping below zero.
    budget -= std::min(budget, machine_->steps() - before);
    progress.output += simulator::TakeTranscriptText(machine_->devices().transcript, false);
    if (status == RunStatus::kStopped) {
      FinishWith(progress);
    } else if (status == RunStatus::kError) {
      // The first report of a runtime error only stops, so the variables can still be inspected.
      // If the program is set going again and the error is reported once more, errorShown_ leads
      // to FinishWith.
      if (stopOnErrors_ && !errorShown_) {
        errorShown_ = true;
        StopWith(StopReason::kException, progress);
      } else {
        FinishWith(progress);
      }
    } else if (status == RunStatus::kWaitingForInput) {
      state_ = DebugState::kWaitingForInput;
      progress.startedWaiting = true;
    } else if (machine_->AtLineStop()) {
      // Breakpoints are looked at first, even during a step: their hits are counted and their logs
      // written, and a breakpoint that stops takes precedence over the end of the step.
      if (!BreakpointStops(CurrentLine(), progress) && GoalReached()) StopWith(StopReason::kStep, progress);
    } else if (machine_->steps() == before) {
      break;  // a WAIT is owed: the caller comes back after WaitRemaining
    }
  }
  return progress;
}

// Several breakpoints can share a line, as requests on lines without code move down to the next
// one. Each is judged by itself, so a log point does not keep its neighbour from stopping.
bool Debugger::BreakpointStops(int line, Progress& progress) {
  std::vector<int> hit;
  for (ActiveBreakpoint& breakpoint : breakpoints_) {
    if (breakpoint.line != line) continue;
    if (!breakpoint.condition.empty()) {
      const base::Result<Evaluation> condition = Evaluate(breakpoint.condition);
      // A condition that fails or yields a string stops the program and logs why, rather than
      // being silently passed over. Such a visit is not counted as a hit.
      if (!condition.ok() || simulator::IsString(condition->value)) {
        progress.logs.push_back("The condition " + breakpoint.condition + " of the breakpoint at line " +
                                std::to_string(line) + " failed: " +
                                (condition.ok() ? std::string("Type mismatch") : condition.message()));
        hit.push_back(breakpoint.id);
        continue;
      }
      if (simulator::AsDouble(condition->value) == 0) continue;
    }
    // Only visits where the condition held are counted. With the condition I% > 3, the hit
    // condition "= 2" and I% going from 1 to 5, the first hit is at 4 and the stop comes at 5.
    ++breakpoint.hits;
    if (breakpoint.hitCondition && !breakpoint.hitCondition->Holds(breakpoint.hits)) continue;
    if (!breakpoint.log) {
      hit.push_back(breakpoint.id);
      continue;
    }
    std::string message;
    for (const LogPart& part : *breakpoint.log) {
      if (!part.expression) {
        message += part.text;
        continue;
      }
      const base::Result<EvaluatedValue> value = evaluator_->Evaluate(part.text, *machine_);
      // A part that cannot be evaluated shows its message in braces, and the rest of the log line
      // is still built.
      message += value.ok() ? value->printed : "{" + value.message() + "}";
    }
    progress.logs.push_back(std::move(message));
  }
  if (hit.empty()) return false;
  StopWith(StopReason::kBreakpoint, progress, std::move(hit));
  return true;
}

// Clearing the goal before UpdateLineStops removes the stops a step had put on every code line and
// leaves those of the breakpoints.
void Debugger::StopWith(StopReason reason, Progress& progress, std::vector<int> breakpointIds) {
  state_ = DebugState::kStopped;
  goal_ = Goal::kNone;
  UpdateLineStops();
  progress.output += simulator::TakeTranscriptText(machine_->devices().transcript, false);
  Stop stop{.reason = reason, .line = CurrentLine(), .text = {}, .breakpointIds = std::move(breakpointIds)};
  if (reason == StopReason::kException) stop.text = machine_->error();
  progress.stop = std::move(stop);
}

std::string Debugger::NotPerformedReport() const {
  std::string report;
  for (const simulator::NotPerformedCall& call : machine_->notPerformed()) report += "not simulated: " + call.name + "\n";
  return report;
}

// The exit follows from the machine's status: a run cut off by the step limit is still kReady,
// which gives kExitOutOfSteps.
void Debugger::FinishWith(Progress& progress) {
  state_ = DebugState::kFinished;
  progress.output += simulator::TakeTranscriptText(machine_->devices().transcript, true);
  Exit exit;
  exit.report = NotPerformedReport();
  switch (machine_->status()) {
    case RunStatus::kStopped:
      exit.status = kExitStop;
      break;
    case RunStatus::kError:
      exit.status = kExitRuntimeError;
      exit.report += "Runtime error: " + machine_->error() + " at line " + std::to_string(machine_->errorLine()) + "\n";
      break;
    case RunStatus::kWaitingForInput:
      exit.status = kExitWaitingForInput;
      exit.report += "The program waits for input at line " + std::to_string(machine_->CurrentSourceLine()) + "\n";
      break;
    case RunStatus::kReady:
      exit.status = kExitOutOfSteps;
      // The limit, as zepbc run says it: a run goes on to the next line start past it.
      exit.report += "Stopped after " + std::to_string(stepLimit_) + " steps at line " +
                     std::to_string(machine_->CurrentSourceLine()) + "\n";
      break;
  }
  // The files were written when the last slice ended; a write that failed is no success, and
  // it is what the run ends with, as for zepbc run.
  if (const std::optional<std::string>& failure = machine_->devices().files.failure(); failure && machine_->devices().files.loaded()) {
    exit.status = kExitFileError;
    // The report is built anew, so a file failure replaces the runtime error or step limit message
    // but keeps the "not simulated" lines.
    exit.report = NotPerformedReport() + *failure + "\n";
  }
  progress.exit = std::move(exit);
}

// Waiting leaves goal_ untouched, so a step that came to an INPUT goes on as that step. After a
// Pause the line is only stored, and the program stays stopped.
void Debugger::AddInput(std::string_view line) {
  machine_->devices().input.AddLine(line);
  if (state_ == DebugState::kWaitingForInput) state_ = DebugState::kRunning;
}

// No Exit is produced here, and SetGoal ignores later requests because the state is kFinished.
void Debugger::Terminate() {
  state_ = DebugState::kFinished;
  goal_ = Goal::kNone;
}

int Debugger::CurrentLine() const {
  if (machine_->status() == RunStatus::kError) return machine_->errorLine();
  return machine_->CurrentSourceLine();
}

// Only a PacedClock can tell what is left of a WAIT; with another clock the answer is zero and the
// caller runs the next slice at once.
std::chrono::milliseconds Debugger::WaitRemaining() const {
  if (const auto* paced = dynamic_cast<const simulator::PacedClock*>(machine_->devices().clock)) return paced->Remaining();
  return std::chrono::milliseconds(0);
}

}  // namespace zepbc::debugger
