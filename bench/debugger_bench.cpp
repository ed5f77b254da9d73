// The debugger's cost: a program run in slices as `zepbc run` runs it, and the same program
// under the debugger with breakpoints set on lines it never reaches (one test per line), and
// with a breakpoint in its loop whose condition never holds (an evaluation per pass). The
// first two must be within a factor of two; the items are elements executed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "simulator/clock.h"
#include "simulator/session.h"
#include "simulator/transcript.h"

namespace {

using namespace zepbc;

// The simulator benchmark's loops, each with lines after it that the loop never reaches.
constexpr const char* kPrograms[] = {
    "T& = 0\r\nAGAIN:\r\nFOR I = 1 TO 1000\r\nT& = T& + I * 3 - I \\ 2\r\nNEXT\r\nGOTO AGAIN\r\n",
    "DIM A!(100)\r\nAGAIN:\r\nFOR I = 1 TO 100\r\nA!(I) = A!(I) + 0.5 * I\r\nNEXT\r\nGOTO AGAIN\r\n",
    "AGAIN:\r\nS$ = LEFT(\"ITEM \" + STR(I), 8)\r\nI = LEN(S$) + INSTR(S$, \"M\")\r\nPRINT S$;\r\nGOTO AGAIN\r\n",
};
constexpr const char* kNeverReached = "PRINT 1\r\nPRINT 2\r\nPRINT 3\r\n";
constexpr std::uint64_t kSteps = 1'000'000;

debugger::DebugProgram ProgramOf(std::size_t index) {
  const std::string source = std::string(kPrograms[index]) + kNeverReached;
  const std::vector<std::uint8_t> bytes(source.begin(), source.end());
  return std::move(debugger::CompileForDebug(bytes, language::TargetTerminal::kBirch)).value();
}

int LastLine(const debugger::DebugProgram& program) { return static_cast<int>(program.sourceLines.size()) - 1; }

// As `zepbc run` drives the machine: slices, the transcript taken after each.
void BM_PlainRun(benchmark::State& state) {
  const debugger::DebugProgram program = ProgramOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    simulator::VirtualClock clock;
    simulator::MachineSetup setup;
    setup.clock = &clock;
    simulator::Machine machine(program.program, std::move(setup));
    while (machine.steps() < kSteps && machine.status() == simulator::RunStatus::kReady) {
      machine.Run(std::min(kSteps - machine.steps(), simulator::kStepsPerSlice));
      benchmark::DoNotOptimize(simulator::TakeTranscriptText(machine.devices().transcript, false));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSteps));
}
BENCHMARK(BM_PlainRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void RunUnderDebugger(benchmark::State& state, bool conditionInLoop) {
  const debugger::DebugProgram program = ProgramOf(static_cast<std::size_t>(state.range(0)));
  std::vector<debugger::BreakpointRequest> breakpoints;
  for (int line = LastLine(program) - 2; line <= LastLine(program); ++line) breakpoints.push_back({.line = line});
  if (conditionInLoop) breakpoints.push_back({.line = 3, .condition = "I < 0"});
  for (auto _ : state) {
    simulator::VirtualClock clock;
    simulator::MachineSetup setup;
    setup.clock = &clock;
    debugger::Debugger session(program, std::move(setup));
    session.SetBreakpoints(breakpoints);
    session.SetStepLimit(kSteps);
    session.Continue();
    while (session.state() == debugger::DebugState::kRunning) {
      benchmark::DoNotOptimize(session.Advance(simulator::kStepsPerSlice));
    }
    // The run goes on to the line start at or past the limit; short of it, something stopped it.
    if (session.machine().steps() < kSteps) state.SkipWithError("a breakpoint stopped the run");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSteps));
}

void BM_DebuggerBreakpointsNotHit(benchmark::State& state) { RunUnderDebugger(state, false); }
BENCHMARK(BM_DebuggerBreakpointsNotHit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_DebuggerConditionNeverTrue(benchmark::State& state) { RunUnderDebugger(state, true); }
BENCHMARK(BM_DebuggerConditionNeverTrue)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
