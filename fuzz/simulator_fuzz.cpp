// The simulator on any object program the reader accepts: it runs with a step limit, a
// virtual clock and a little input, and must end in a defined state without a crash, a
// hang or an unbounded use of memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "codegen/object_reader.h"
#include "require.h"
#include "simulator/machine.h"

namespace {

using namespace zepbc::simulator;
using zepbc::fuzzing::Require;

// Enough steps for loops, calls and errors to happen; few enough for many runs a second.
constexpr std::uint64_t kFuzzSteps = 20'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zepbc::base::Result<zepbc::codegen::ObjectProgram> read =
      zepbc::codegen::ReadObjectProgram(std::span<const std::uint8_t>(data, size));
  if (!read.ok()) return 0;
  VirtualClock clock;
  MachineSetup setup;
  setup.screen = ScreenSize{20, 8};
  setup.files.dbf[0] = DbfLayout{8, {zepbc::settings::IndexKey{1, 3}}};
  setup.clock = &clock;
  Machine machine(std::move(*read), std::move(setup));
  machine.devices().input.AddStream("12\nabc\nscan:123456\nrfid:AB12\n-5\n");
  const RunStatus status = machine.Run(kFuzzSteps);
  // The budget is looked at where a line starts: a run goes at most one line beyond it, and
  // no line is longer than the program.
  Require(machine.steps() <= kFuzzSteps + machine.program().elements.size());
  Require(status == machine.status());
  Require((status == RunStatus::kError) == !machine.error().empty());
  const std::string screen = machine.devices().screen.Text();
  Require(std::count(screen.begin(), screen.end(), '\n') == 8);
  Require(machine.CurrentParsingLine() >= 1 && machine.CurrentParsingLine() <= std::max(1, machine.program().lastParsingLine));
  // Stepping on after the end stays where it stopped.
  if (status != RunStatus::kReady && status != RunStatus::kWaitingForInput) {
    const std::uint64_t steps = machine.steps();
    machine.Run(10);
    Require(machine.steps() == steps);
  }
  return 0;
}
