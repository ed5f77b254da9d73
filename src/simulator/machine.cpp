#include "simulator/machine.h"

#include <algorithm>
#include <bit>

#include "codegen/object_listing.h"
#include "simulator/builtins.h"
#include "simulator/messages.h"
#include "simulator/operators.h"

namespace zepbc::simulator {

namespace {

using codegen::DecodedElement;
using codegen::ElementKind;

[[noreturn]] void Fail(std::string_view message) { throw RuntimeError{std::string(message)}; }

// Calls the machine carries out itself: they steer the program rather than a device.
constexpr int kInputCode = 134;
constexpr int kReturnCode = 144;
constexpr int kOnGosubCode = 180;
constexpr int kOnGotoCode = 181;
constexpr int kStopCode = 242;
constexpr int kOnReaderCode = 164;

// The ON event forms: their call is followed by the GOSUB element that names the handler,
// which sets the trap and is not a call now.
constexpr int kEventTrapCodes[] = {158, 160, 162, 164, 166, 168, 170, 172, 175, 177, 250, 294, 353};

bool IsEventTrap(int code) { return std::find(std::begin(kEventTrapCodes), std::end(kEventTrapCodes), code) != std::end(kEventTrapCodes); }

VariableKind KindOfTag(std::uint8_t tag) {
  const auto scalar = std::find(codegen::kScalarTags.begin(), codegen::kScalarTags.end(), tag);
  if (scalar != codegen::kScalarTags.end()) return static_cast<VariableKind>(scalar - codegen::kScalarTags.begin());
  const auto array = std::find(codegen::kArrayTags.begin(), codegen::kArrayTags.end(), tag);
  return static_cast<VariableKind>(array - codegen::kArrayTags.begin());
}

}  // namespace

Machine::Machine(codegen::ObjectProgram program, MachineSetup setup)
    : program_(std::move(program)), map_(program_) {
  devices_.screen = Screen(setup.screen);
  devices_.files = SimulationFiles(std::move(setup.files), std::move(setup.folder));
  devices_.clock = setup.clock;
  const std::uint16_t counts[] = {program_.slots.intSlots, program_.slots.longSlots, program_.slots.realSlots,
                                  program_.slots.stringSlots};
  for (int kind = 0; kind < 4; ++kind) {
    storage_[static_cast<std::size_t>(kind)].assign(counts[kind], DefaultValue(static_cast<VariableKind>(kind)));
  }
}

RunStatus Machine::Run(std::uint64_t maxSteps) {
  if (status_ == RunStatus::kWaitingForInput) status_ = RunStatus::kReady;
  for (std::uint64_t step = 0; step < maxSteps && status_ == RunStatus::kReady && !devices_.clock->WaitOwed(); ++step) {
    if (step > 0 && AtLineStop()) break;
    Step();
  }
  devices_.files.Flush();
  return status_;
}

RunStatus Machine::StepLine(std::uint64_t maxSteps) {
  if (status_ == RunStatus::kWaitingForInput) status_ = RunStatus::kReady;
  const int line = CurrentSourceLine();
  for (std::uint64_t step = 0; step < maxSteps && status_ == RunStatus::kReady && !devices_.clock->WaitOwed(); ++step) {
    if (step > 0 && AtLineStop()) break;
    Step();
    if (CurrentSourceLine() != line) break;
  }
  devices_.files.Flush();
  return status_;
}

int Machine::CurrentParsingLine() const { return map_.ParsingLineOf(pc_); }
int Machine::CurrentSourceLine() const { return map_.SourceLineOf(CurrentParsingLine()); }

std::optional<Value> Machine::Slot(VariableKind kind, std::uint32_t slot) const {
  const std::vector<Value>& values = storage_[static_cast<std::size_t>(kind)];
  if (slot >= values.size()) return std::nullopt;
  return values[slot];
}

std::size_t Machine::SlotCount(VariableKind kind) const { return storage_[static_cast<std::size_t>(kind)].size(); }

bool Machine::SetSlot(VariableKind kind, std::uint32_t slot, Value value) {
  std::vector<Value>& values = storage_[static_cast<std::size_t>(kind)];
  if (slot >= values.size()) return false;
  values[slot] = std::move(value);
  return true;
}

// A line's first element: the first one of the line in element order, where the element
// before it belongs to another source line.
void Machine::SetLineStops(const std::vector<int>& sourceLines) {
  lineStops_.clear();
  if (sourceLines.empty()) return;
  const int lastLine = *std::max_element(sourceLines.begin(), sourceLines.end());
  std::vector<std::uint8_t> wanted(static_cast<std::size_t>(std::max(lastLine, 0)) + 1, 0);
  for (const int line : sourceLines) {
    if (line > 0) wanted[static_cast<std::size_t>(line)] = 1;
  }
  lineStops_.assign(program_.elements.size(), 0);
  int previous = 0;
  for (std::size_t element = 0; element < program_.elements.size(); ++element) {
    const int line = map_.SourceLineOf(map_.ParsingLineOf(element));
    if (line != previous && line > 0 && static_cast<std::size_t>(line) < wanted.size()) lineStops_[element] = wanted[static_cast<std::size_t>(line)];
    previous = line;
  }
}

std::vector<int> Machine::GosubReturnLines() const {
  std::vector<int> lines;
  for (const std::size_t back : gosubs_) lines.push_back(map_.SourceLineOf(map_.ParsingLineOf(back)));
  return lines;
}

void Machine::Step() {
  if (pc_ >= program_.elements.size()) {
    status_ = RunStatus::kError;
    error_ = messages::kPastEnd;
    errorLine_ = CurrentSourceLine();
    return;
  }
  const std::size_t at = pc_;
  try {
    ++pc_;
    ++steps_;
    Execute(program_.elements[at]);
  } catch (const RuntimeError& failure) {
    status_ = RunStatus::kError;
    error_ = failure.message;
    errorLine_ = map_.SourceLineOf(map_.ParsingLineOf(at));
    pc_ = at;
  }
}

void Machine::Execute(const DecodedElement& element) {
  switch (element.kind) {
    case ElementKind::kLineEnd:
      stack_.clear();  // what a statement left (the statement form of a function) is dropped
      FireTraps();
      return;
    case ElementKind::kVarRef:
      Push(SlotRef{KindOfTag(element.tag), element.operand});
      return;
    case ElementKind::kArrayRef:
      Push(ArrayElement(element));
      return;
    case ElementKind::kIntConst:
      Push(Value(static_cast<std::int16_t>(element.operand)));
      return;
    case ElementKind::kLongConst:
      Push(Value(static_cast<std::int32_t>(element.operand)));
      return;
    case ElementKind::kRealConst:
      Push(Value(std::bit_cast<float>(element.operand)));
      return;
    case ElementKind::kStrConst:
      Push(Value(element.text));
      return;
    case ElementKind::kJump:
      JumpTo(element.operand);
      return;
    case ElementKind::kJumpIfFalse: {
      const Value condition = Pop();
      if (IsString(condition)) Fail(messages::kTypeMismatch);
      if (AsDouble(condition) == 0) JumpTo(element.operand);
      return;
    }
    case ElementKind::kCallSub:
      if (gosubs_.size() >= kMaxGosubDepth) Fail(messages::kGosubTooDeep);
      gosubs_.push_back(pc_);
      JumpTo(element.operand);
      return;
    case ElementKind::kBuiltinCall:
      Call(element);
      return;
    case ElementKind::kOperator:
      break;
  }
  const auto op = static_cast<std::uint8_t>(element.tag);
  if (op == ':') {
    const Value value = Pop();
    const StackEntry target = PopEntry();
    if (!std::holds_alternative<SlotRef>(target)) Fail(messages::kNotAVariable);
    Store(std::get<SlotRef>(target), value);
    return;
  }
  const std::optional<codegen::OperatorRow> row = codegen::FindOperator(op);
  if (row && row->operands == 1) {
    Push(ApplyUnary(op, Pop()));
    return;
  }
  const Value right = Pop();
  const Value left = Pop();
  Push(ApplyBinary(op, left, right));
}

void Machine::JumpTo(std::uint32_t line) {
  const std::optional<std::size_t> start = map_.LineStart(static_cast<int>(line));
  if (!start) Fail(messages::kNoSuchLine);
  pc_ = *start;
}

void Machine::Push(StackEntry entry) {
  if (stack_.size() >= kMaxStackEntries) Fail(messages::kStackOverflow);
  stack_.push_back(std::move(entry));
}

StackEntry Machine::PopEntry() {
  if (stack_.empty()) Fail(messages::kMissingOperand);
  StackEntry entry = std::move(stack_.back());
  stack_.pop_back();
  return entry;
}

// An operand's value: a reference is read from its slot.
Value Machine::Pop() {
  StackEntry entry = PopEntry();
  if (const auto* ref = std::get_if<SlotRef>(&entry)) return Load(*ref);
  return std::get<Value>(std::move(entry));
}

void Machine::CheckSlot(const SlotRef& ref) const {
  if (ref.slot >= storage_[static_cast<std::size_t>(ref.kind)].size()) Fail(messages::kBadSlot);
}

Value Machine::Load(const SlotRef& ref) const {
  CheckSlot(ref);
  return storage_[static_cast<std::size_t>(ref.kind)][ref.slot];
}

void Machine::Store(const SlotRef& ref, const Value& value) {
  CheckSlot(ref);
  std::optional<Value> converted = ConvertForSlot(value, ref.kind);
  if (!converted) Fail(IsString(value) || ref.kind == VariableKind::kString ? messages::kTypeMismatch : messages::kOverflow);
  storage_[static_cast<std::size_t>(ref.kind)][ref.slot] = std::move(*converted);
}

// The subscripts were pushed before the reference, the first dimension's deepest. Two
// dimensions are stored row by row: (i - lower1) * width2 + (j - lower2).
SlotRef Machine::ArrayElement(const DecodedElement& element) {
  std::int64_t second = 0, width2 = 1;
  if (element.dims == 2) {
    const std::optional<std::int32_t> j = AsWhole(Pop());
    width2 = static_cast<std::int64_t>(element.upper2) - element.lower2 + 1;
    if (!j || *j < element.lower2 || *j > element.upper2) Fail(messages::kSubscript);
    second = *j - element.lower2;
  }
  const std::optional<std::int32_t> i = AsWhole(Pop());
  if (!i || *i < element.lower1 || *i > element.upper1) Fail(messages::kSubscript);
  // Bounds from another compiler can describe more elements than 32 bits count: the slot
  // is checked before it is narrowed.
  const std::int64_t slot = element.operand + (*i - element.lower1) * width2 + second;
  const VariableKind kind = KindOfTag(element.tag);
  if (slot >= static_cast<std::int64_t>(storage_[static_cast<std::size_t>(kind)].size())) Fail(messages::kBadSlot);
  return SlotRef{kind, static_cast<std::uint32_t>(slot)};
}

void Machine::Call(const DecodedElement& element) {
  const int code = static_cast<int>(element.operand);
  const int argCount = element.argByte;
  if (ControlCall(code, argCount)) return;
  if (static_cast<std::size_t>(argCount) > stack_.size()) Fail(messages::kMissingOperand);
  std::vector<Value> args(static_cast<std::size_t>(argCount));
  for (int i = argCount - 1; i >= 0; --i) args[static_cast<std::size_t>(i)] = Pop();
  if (IsEventTrap(code)) {
    SetTrap(code);
    return;
  }
  std::optional<Value> result;
  if (const BuiltinRow* row = FindBuiltin(code)) {
    result = row->run(devices_, CallArgs(args));
  } else {
    NoteNotPerformed(code);
    result = NotPerformedResult(code);
  }
  if (result) Push(std::move(*result));
}

// STOP, RETURN, ON ... GOSUB/GOTO and INPUT act on the machine itself.
bool Machine::ControlCall(int code, int argCount) {
  switch (code) {
    case kStopCode:
      status_ = RunStatus::kStopped;
      return true;
    case kReturnCode:
      Return(argCount);
      return true;
    case kOnGosubCode:
    case kOnGotoCode:
      OnSelector(code, argCount);
      return true;
    case kInputCode:
      Input();
      return true;
    default:
      return false;
  }
}

// INPUT waits (the element is run again) until a line of input is there.
void Machine::Input() {
  if (!devices_.input.HasLine()) {
    --pc_;
    --steps_;
    status_ = RunStatus::kWaitingForInput;
    return;
  }
  const StackEntry target = PopEntry();
  if (!std::holds_alternative<SlotRef>(target)) Fail(messages::kNotAVariable);
  const SlotRef ref = std::get<SlotRef>(target);
  const std::string line = devices_.input.TakeLine().value_or(std::string());
  devices_.screen.Write(line + "\r\n");
  if (ref.kind == VariableKind::kString) {
    if (line.size() > kMaxStringLength) Fail(messages::kStringTooLong);
    Store(ref, line);
  } else {
    Store(ref, NumberFromText(line));  // as VAL reads it
  }
}

// RETURN, or RETURN to a label: the label's parsing line is the value before the call.
void Machine::Return(int argCount) {
  std::optional<std::int32_t> target;
  if (argCount >= 1) {
    target = AsWhole(Pop());
    if (!target) Fail(messages::kNoSuchLine);
  }
  if (gosubs_.empty()) Fail(messages::kReturnWithoutGosub);
  pc_ = gosubs_.back();
  gosubs_.pop_back();
  if (trapDepth_ && gosubs_.size() <= *trapDepth_) trapDepth_.reset();
  if (target) JumpTo(static_cast<std::uint32_t>(*target));
}

// ON N GOSUB/GOTO L1, ..., Lk: the selector, then the k labels' parsing lines. A selector
// outside 1..k goes on with the next statement.
void Machine::OnSelector(int code, int argCount) {
  if (argCount < 1 || static_cast<std::size_t>(argCount) > stack_.size()) Fail(messages::kMissingOperand);
  std::vector<Value> labels(static_cast<std::size_t>(argCount - 1));
  for (int i = argCount - 2; i >= 0; --i) labels[static_cast<std::size_t>(i)] = Pop();
  const std::optional<std::int32_t> selector = AsWhole(Pop());
  if (!selector) Fail(messages::kTypeMismatch);
  if (*selector < 1 || *selector > argCount - 1) return;
  const std::optional<std::int32_t> line = AsWhole(labels[static_cast<std::size_t>(*selector - 1)]);
  if (!line) Fail(messages::kNoSuchLine);
  if (code == kOnGosubCode) {
    if (gosubs_.size() >= kMaxGosubDepth) Fail(messages::kGosubTooDeep);
    gosubs_.push_back(pc_);
  }
  JumpTo(static_cast<std::uint32_t>(*line));
}

// The GOSUB element behind an event's call names its handler; it is taken here, not called.
void Machine::SetTrap(int code) {
  std::optional<int> handler;
  if (pc_ < program_.elements.size() && program_.elements[pc_].kind == ElementKind::kCallSub) {
    handler = static_cast<int>(program_.elements[pc_].operand);
    ++pc_;
  }
  if (code == kOnReaderCode) {
    readerTrapLine_ = handler;
  } else {
    NoteNotPerformed(code);
  }
}

// ON READER: a scan waiting calls the handler between statements, once at a time.
void Machine::FireTraps() {
  if (!readerTrapLine_ || trapDepth_ || !devices_.input.HasScan()) return;
  if (gosubs_.size() >= kMaxGosubDepth) Fail(messages::kGosubTooDeep);
  trapDepth_ = gosubs_.size();
  gosubs_.push_back(pc_);
  JumpTo(static_cast<std::uint32_t>(*readerTrapLine_));
}

void Machine::NoteNotPerformed(int code) {
  const std::string name = codegen::CallName(code);
  for (NotPerformedCall& call : notPerformed_) {
    if (call.name == name) {
      ++call.calls;
      return;
    }
  }
  notPerformed_.push_back({name, 1});
}

}  // namespace zepbc::simulator
