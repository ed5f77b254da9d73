#include "simulator/session.h"

#include <algorithm>

#include "compiler/messages.h"

namespace zepbc::simulator {

namespace {

std::string Records(std::size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

}  // namespace

SimulationSession::SimulationSession(codegen::ObjectProgram program, std::vector<NamedVariable> variables,
                                     MachineSetup setup)
    : clock_(std::make_unique<PacedClock>()), variables_(std::move(variables)) {
  setup.clock = clock_.get();
  machine_ = std::make_unique<Machine>(std::move(program), std::move(setup));
}

RunStatus SimulationSession::RunSlice() {
  if (!running_) return machine_->status();
  const RunStatus status = machine_->Run(kStepsPerSlice);
  if (status != RunStatus::kReady && status != RunStatus::kWaitingForInput) running_ = false;
  return status;
}

RunStatus SimulationSession::StepLine() {
  running_ = false;
  return machine_->StepLine(kStepsPerSlice);
}

bool SimulationSession::finished() const {
  return machine_->status() == RunStatus::kStopped || machine_->status() == RunStatus::kError;
}

int SimulationSession::HighlightLine() const {
  switch (machine_->status()) {
    case RunStatus::kError: return machine_->errorLine();
    case RunStatus::kStopped: return 0;
    case RunStatus::kWaitingForInput: return machine_->CurrentSourceLine();
    case RunStatus::kReady: return running_ ? 0 : machine_->CurrentSourceLine();
  }
  return 0;
}

std::string SimulationSession::StatusText() const {
  const std::string line = std::to_string(machine_->CurrentSourceLine());
  switch (machine_->status()) {
    case RunStatus::kError:
      return "Runtime error: " + machine_->error() + " at line " + std::to_string(machine_->errorLine());
    case RunStatus::kStopped: return "Stopped";
    case RunStatus::kWaitingForInput: return (running_ ? "Waiting for input at line " : "Paused at line ") + line;
    case RunStatus::kReady:
      if (!running_) return "Paused at line " + line;
      return clock_->Remaining().count() > 0 ? "Waiting (WAIT) at line " + line : "Running";
  }
  return {};
}

std::string SimulationSession::ErrorListingEntry() const {
  if (machine_->status() != RunStatus::kError) return {};
  return compiler::ListingEntry(machine_->errorLine(), "Runtime error: " + machine_->error());
}

ShownScreen SimulationSession::ScreenShown() const {
  const bool echoing = machine_->status() == RunStatus::kWaitingForInput;
  simulator::Screen screen = machine_->devices().screen;
  // The machine writes the line where the echo stands once INPUT takes it.
  if (echoing) screen.Write(machine_->devices().input.TypedLine());
  ShownScreen shown;
  for (int row = 1; row <= screen.size().rows; ++row) shown.rows.push_back(screen.RowText(row));
  shown.cursorRow = screen.row();
  shown.cursorColumn = std::min(screen.column(), screen.size().columns);
  shown.cursorShown = echoing;
  return shown;
}

std::vector<std::pair<std::string, std::string>> SimulationSession::VariableRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const NamedVariable& variable : variables_) rows.emplace_back(variable.name, ShowValue(*machine_, variable));
  return rows;
}

std::vector<std::string> SimulationSession::FileRows() const {
  const SimulationFiles& files = machine_->devices().files;
  std::vector<std::string> rows;
  for (int file = 1; file <= static_cast<int>(settings::kTransactionFileCount); ++file) {
    if (!files.Transactions(file).empty()) rows.push_back(SimulationFiles::TransactionFileName(file) + "  " + Records(files.Transactions(file).size()));
  }
  for (int file = 1; file <= static_cast<int>(settings::kDbfFileCount); ++file) {
    if (!files.Records(file).empty()) rows.push_back(SimulationFiles::DbfFileName(file) + "  " + Records(files.Records(file).size()));
  }
  return rows;
}

std::vector<std::string> SimulationSession::NotPerformedRows() const {
  std::vector<std::string> rows;
  for (const NotPerformedCall& call : machine_->notPerformed()) {
    rows.push_back(call.name + " (" + std::to_string(call.calls) + (call.calls == 1 ? " call)" : " calls)"));
  }
  return rows;
}

}  // namespace zepbc::simulator
