#pragma once

// The simulated interpreter: runs an object program element by element on a value stack,
// with the program's storage sized from its header, a GOSUB stack, and the devices. The
// elements are decoded once (instructions.h) and run on 8-byte cells (cell.h); the step
// budget, the wait of a WAIT and the stepping by lines are looked at where a parsing line
// starts (after a line end, a jump, a call or a return), never per element.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codegen/object_reader.h"
#include "simulator/builtins.h"
#include "simulator/cell.h"
#include "simulator/devices.h"
#include "simulator/instructions.h"
#include "simulator/program_map.h"
#include "simulator/value.h"

namespace zepbc::simulator {

enum class RunStatus {
  kReady,            // can go on: a step budget ran out, or a pause
  kStopped,          // the program reached its STOP
  kError,            // a runtime error stopped it (error() says which)
  kWaitingForInput,  // INPUT found no line; it goes on once one is added
};

struct MachineSetup {
  ScreenSize screen;
  FileLayouts files;
  std::optional<std::filesystem::path> folder;  // the simulation folder; none: files in memory only
  Clock* clock = nullptr;                       // required
};

// A built-in the simulator does not perform, with the number of calls.
struct NotPerformedCall {
  std::string name;
  int calls = 0;
};

// A GOSUB return address: the element to go on with.
inline constexpr std::size_t kMaxGosubDepth = 1000;  // deeper is a runaway recursion
// A statement holds at most 127 pending items, so no statement needs more values at once.
inline constexpr std::size_t kMaxStackEntries = 256;

class Machine final : private CellTexts {
 public:
  Machine(codegen::ObjectProgram program, MachineSetup setup);

  // Runs until `maxSteps` elements (one element is one step) have run, stopping at the
  // first line start from there on: a run may go up to one line beyond the budget.
  RunStatus Run(std::uint64_t maxSteps);
  // Runs until the source line changes (or the program stops or waits), or to the first line
  // start after `maxSteps` elements.
  RunStatus StepLine(std::uint64_t maxSteps);

  RunStatus status() const { return status_; }
  const std::string& error() const { return error_; }
  int errorLine() const { return errorLine_; }
  std::uint64_t steps() const { return steps_; }

  // Where the program stands: the next element's parsing line and source line.
  int CurrentParsingLine() const;
  int CurrentSourceLine() const;

  Devices& devices() { return devices_; }
  const Devices& devices() const { return devices_; }
  const std::vector<NotPerformedCall>& notPerformed() const { return notPerformed_; }
  const codegen::ObjectProgram& program() const { return program_; }

  // The value in a slot, or nothing outside the storage.
  std::optional<Value> Slot(VariableKind kind, std::uint32_t slot) const;
  std::size_t SlotCount(VariableKind kind) const;
  // Writes a slot as it is (the caller converted it); false outside the storage.
  bool SetSlot(VariableKind kind, std::uint32_t slot, Value value);

  // For a debugger. Run and StepLine also stop before the first element of each of these
  // source lines (after at least one element), so a line that is not hit costs one test.
  void SetLineStops(const std::vector<int>& sourceLines);
  // The program stands before the first element of one of those lines.
  bool AtLineStop() const { return pc_ < lineStops_.size() && lineStops_[pc_] != 0; }
  // The GOSUB stack: the source line each return goes back to, the outermost first.
  std::vector<int> GosubReturnLines() const;
  std::size_t GosubDepth() const { return gosubs_.size(); }

 private:
  void Execute(std::uint64_t budget, int stopWhenLineIsNot);
  void JumpToLine(std::uint32_t line);
  void Push(Cell cell);
  Cell PopCell();
  Cell PopValue();  // a reference is read from its slot
  Cell Load(Cell ref) const;
  void Store(Cell ref, Cell value);
  void StoreValue(Cell ref, const Value& value);
  const std::string& TextOf(Cell text) const;
  std::uint32_t NewScratchText();
  Cell TextCell(std::string text);
  Value ToValue(Cell cell) const;
  Cell FromValue(Value value);
  template <Op op>
  void Binary(const Instruction& instruction, Cell*& top);
  template <Op op>
  void VariableWithConstant(const Instruction& instruction, Cell*& top, std::size_t& pc, std::uint64_t& executed);
  template <Op compare>
  bool IsFalse(const Instruction& instruction, Cell*& top, std::size_t& pc, std::uint64_t& executed);
  Cell TextBinary(Op op, Cell left, Cell right);
  void AppendInPlace(std::uint32_t slot, Cell text);
  void Unary(const Instruction& instruction);
  bool WholeSubscript(const ArrayShape& shape, Cell& top) const;
  Cell ArrayElement(const ArrayShape& shape);
  void Call(const Instruction& instruction);
  void NotPerformed(const Instruction& instruction);
  std::span<const Cell> TakeArguments(int argCount);
  std::string_view View(Cell text) const override;
  bool Input();
  void Return(int argCount);
  void OnSelector(Op op, int argCount);
  void SetTrap(const Instruction& instruction);
  void FireTraps();
  void NoteNotPerformed(int code);

  codegen::ObjectProgram program_;
  ProgramMap map_;
  DecodedProgram decoded_;
  Devices devices_;
  // The storage, sized from the header: the numbers as cells of their type (integers, longs,
  // reals, so that a load is a copy), the strings apart.
  std::array<std::vector<Cell>, 3> numbers_;
  std::vector<std::string> strings_;
  std::array<Cell, kMaxStackEntries> stack_{};
  std::size_t top_ = 0;
  // Texts the running statement made; reused (their capacity kept) once no cell refers to
  // them: at a line end, and at a line start reached with nothing on the stack.
  std::vector<std::string> scratch_;
  std::size_t scratchUsed_ = 0;
  std::vector<std::size_t> gosubs_;
  std::size_t pc_ = 0;  // index of the next element
  std::uint64_t steps_ = 0;
  RunStatus status_ = RunStatus::kReady;
  std::string error_;
  int errorLine_ = 0;
  std::vector<NotPerformedCall> notPerformed_;
  std::optional<int> readerTrapLine_;   // ON READER: the handler's parsing line
  std::optional<std::size_t> trapDepth_;  // the GOSUB depth while a trap handler runs
  std::vector<std::uint8_t> lineStops_;   // by element: 1 where a line stop is; empty: none
};

}  // namespace zepbc::simulator
