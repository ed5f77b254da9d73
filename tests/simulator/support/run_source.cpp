/*
 * Builds a source text, runs it on a simulated machine up to a step limit, and turns the outcome
 * into strings that tests can compare. RunSource returns early when the build gives no program,
 * leaving the machine null, and both string methods check for that first.
 */
#include "simulator/support/run_source.h"

#include "compiler/work_files.h"

namespace zepbc::simulator::testing {

std::string SourceRun::Transcript() const {
  if (!machine) return "(did not build: " + compiled.listing + ")";
  std::string text;
  const std::string& transcript = machine->devices().transcript;
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    // Only a CR directly before an LF is dropped, so "A\r\nB\r" becomes "A\nB\r".
    if (transcript[i] == '\r' && i + 1 < transcript.size() && transcript[i + 1] == '\n') continue;
    text += transcript[i];
  }
  return text;
}

std::string SourceRun::Error() const {
  if (!machine || status != RunStatus::kError) return {};
  return machine->error() + " at line " + std::to_string(machine->errorLine());
}

SourceRun RunSource(std::string_view source, const RunSetup& setup) {
  const std::vector<std::uint8_t> text(source.begin(), source.end());
  SourceRun run;
  run.compiled = CompileForRun(compiler::MakeWorkCopy(text), setup.target);
  run.clock = std::make_unique<VirtualClock>(kStartSeconds);
  if (!run.compiled.program) return run;
  MachineSetup machineSetup;
  machineSetup.screen = ScreenOf(setup.target);
  machineSetup.files = setup.files;
  machineSetup.folder = setup.folder;
  // The machine gets a raw pointer, so the clock lives on the heap, where its address survives
  // moving the result to the caller.
  machineSetup.clock = run.clock.get();
  run.machine = std::make_unique<Machine>(*run.compiled.program, std::move(machineSetup));
  run.machine->devices().input.AddStream(setup.input);
  run.status = run.machine->Run(setup.maxSteps);
  return run;
}

}  // namespace zepbc::simulator::testing
