// The simulator's speed: elements executed per second on loops of arithmetic, arrays,
// strings and calls, with the virtual clock (nothing waits) and no data folder.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/machine.h"

namespace {

using namespace zepbc::simulator;

// Loops that never stop, so every run has the same steps.
constexpr const char* kPrograms[] = {
    // arithmetic on integers and longs
    "T& = 0\r\nAGAIN:\r\nFOR I = 1 TO 1000\r\nT& = T& + I * 3 - I \\ 2\r\nNEXT\r\nGOTO AGAIN\r\n",
    // arrays and reals
    "DIM A!(100)\r\nAGAIN:\r\nFOR I = 1 TO 100\r\nA!(I) = A!(I) + 0.5 * I\r\nNEXT\r\nGOTO AGAIN\r\n",
    // strings and built-in calls
    "AGAIN:\r\nS$ = LEFT(\"ITEM \" + STR(I), 8)\r\nI = LEN(S$) + INSTR(S$, \"M\")\r\nPRINT S$;\r\nGOTO AGAIN\r\n",
};

void BM_SimulatorSteps(benchmark::State& state) {
  const std::string source = kPrograms[state.range(0)];
  const std::vector<std::uint8_t> text(source.begin(), source.end());
  const ProgramToRun built = CompileForRun(zepbc::compiler::MakeWorkCopy(text), zepbc::language::TargetTerminal::kBirch);
  if (!built.program) {
    state.SkipWithError("the program does not build");
    return;
  }
  constexpr std::uint64_t kSteps = 1'000'000;
  for (auto _ : state) {
    VirtualClock clock;
    MachineSetup setup;
    setup.clock = &clock;
    Machine machine(*built.program, std::move(setup));
    machine.Run(kSteps);
    if (machine.status() != RunStatus::kReady) state.SkipWithError("the loop ended");
    machine.devices().transcript.clear();
    benchmark::DoNotOptimize(machine.steps());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSteps));
}
BENCHMARK(BM_SimulatorSteps)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
