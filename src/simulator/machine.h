#pragma once

// The simulated interpreter: runs an object program element by element on a value stack,
// with the program's storage sized from its header, a GOSUB stack, and the devices.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codegen/object_reader.h"
#include "simulator/devices.h"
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

class Machine {
 public:
  Machine(codegen::ObjectProgram program, MachineSetup setup);

  // Runs at most `maxSteps` elements (one element is one step).
  RunStatus Run(std::uint64_t maxSteps);
  // Runs until the source line changes (or the program stops or waits), at most `maxSteps`.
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
  void Step();
  void Execute(const codegen::DecodedElement& element);
  void JumpTo(std::uint32_t line);
  void Push(StackEntry entry);
  StackEntry PopEntry();
  Value Pop();
  Value Load(const SlotRef& ref) const;
  void Store(const SlotRef& ref, const Value& value);
  void CheckSlot(const SlotRef& ref) const;
  SlotRef ArrayElement(const codegen::DecodedElement& element);
  void Call(const codegen::DecodedElement& element);
  bool ControlCall(int code, int argCount);
  void Input();
  void Return(int argCount);
  void OnSelector(int code, int argCount);
  void SetTrap(int code);
  void FireTraps();
  void NoteNotPerformed(int code);

  codegen::ObjectProgram program_;
  ProgramMap map_;
  Devices devices_;
  std::array<std::vector<Value>, 4> storage_;
  std::vector<StackEntry> stack_;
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
