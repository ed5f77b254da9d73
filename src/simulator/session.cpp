/*
 * Reads a machine and returns copies of what a window or console shows of it; the machine is taken
 * as const, so nothing here moves the run on. The screen is redrawn on a copy, errors become one
 * line of text, and data files and calls not performed become rows. Both error functions first ask
 * RefusedFiles, because a run refused at loading has no source line to name.
 */
#include "simulator/session.h"

#include <algorithm>

#include "compiler/messages.h"

namespace zepbc::simulator {

namespace {

std::string Records(std::size_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// Data files that could not be loaded stop the run before its first element: no line failed,
// and the failure names the file itself, as `zepbc run` reports it.
const std::string* RefusedFiles(const Machine& machine) {
  // A null result means that the error, if there is one, came from the running program; otherwise
  // the pointer refers to text the machine holds and must not outlive it.
  const SimulationFiles& files = machine.devices().files;
  return files.loaded() || !files.failure() ? nullptr : &*files.failure();
}

}  // namespace

ShownScreen ShowScreen(const Machine& machine) {
  const bool echoing = machine.status() == RunStatus::kWaitingForInput;
  // The echo goes onto a copy, so repainting twice does not type the keys twice into the machine's
  // own screen.
  Screen screen = machine.devices().screen;
  // The machine writes the line where the echo stands once INPUT takes it.
  if (echoing) screen.Write(machine.devices().input.TypedLine());
  ShownScreen shown;
  for (int row = 1; row <= screen.size().rows; ++row) shown.rows.push_back(screen.RowText(row));
  shown.cursorRow = screen.row();
  // A column past the row's end, such as 21 on a 20-column screen, is shown as 20 so that the
  // cursor stays on the grid.
  shown.cursorColumn = std::min(screen.column(), screen.size().columns);
  shown.cursorShown = echoing;
  return shown;
}

std::string ErrorListingEntry(const Machine& machine) {
  if (machine.status() != RunStatus::kError) return {};
  if (const std::string* refused = RefusedFiles(machine)) return *refused + "\r\n";
  return compiler::ListingEntry(machine.errorLine(), "Runtime error: " + machine.error());
}

std::string RuntimeErrorText(const Machine& machine) {
  if (machine.status() != RunStatus::kError) return {};
  if (const std::string* refused = RefusedFiles(machine)) return *refused;
  return "Runtime error: " + machine.error() + " at line " + std::to_string(machine.errorLine());
}

std::vector<std::string> FileRows(const Machine& machine) {
  const SimulationFiles& files = machine.devices().files;
  std::vector<std::string> rows;
  for (int file = 1; file <= static_cast<int>(settings::kTransactionFileCount); ++file) {
    if (!files.Transactions(file).empty()) rows.push_back(SimulationFiles::TransactionFileName(file) + "  " + Records(files.Transactions(file).size()));
  }
  for (int file = 1; file <= static_cast<int>(settings::kDbfFileCount); ++file) {
    if (!files.Records(file).empty()) rows.push_back(SimulationFiles::DbfFileName(file) + "  " + Records(files.Records(file).size()));
  }
  return rows;
}

std::vector<std::string> NotPerformedRows(const Machine& machine) {
  std::vector<std::string> rows;
  for (const NotPerformedCall& call : machine.notPerformed()) {
    rows.push_back(call.name + " (" + std::to_string(call.calls) + (call.calls == 1 ? " call)" : " calls)"));
  }
  return rows;
}

}  // namespace zepbc::simulator
