#include "simulator/machine.h"

#include <algorithm>
#include <bit>

#include "codegen/object_listing.h"
#include "simulator/builtins.h"
#include "simulator/cell_operators.h"
#include "simulator/messages.h"
#include "simulator/operators.h"

namespace zepbc::simulator {

namespace {

constexpr int kOnReaderCode = 164;

// A number as the whole-number operators and subscripts take it: reals rounded; a text or a
// real beyond 32 bits gives nothing.
std::optional<std::int32_t> WholeOf(Cell cell) {
  if (cell.IsWhole()) return cell.whole();
  if (cell.tag() != CellTag::kReal) return std::nullopt;
  const double rounded = RoundHalfAway(cell.real());
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// A real for a whole-number slot: rounded, and within [low, high].
std::int32_t RoundedInto(float real, double low, double high) {
  const double rounded = RoundHalfAway(real);
  if (!(rounded >= low && rounded <= high)) FailWith(messages::kOverflow);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

Machine::Machine(codegen::ObjectProgram program, MachineSetup setup)
    : program_(std::move(program)), map_(program_), decoded_(Decode(program_, map_)) {
  devices_.screen = Screen(setup.screen);
  devices_.files = SimulationFiles(std::move(setup.files), std::move(setup.folder));
  devices_.clock = setup.clock;
  numbers_[0].assign(program_.slots.intSlots, Cell::Integer(0));
  numbers_[1].assign(program_.slots.longSlots, Cell::Long(0));
  numbers_[2].assign(program_.slots.realSlots, Cell::Real(0.0F));
  strings_.assign(program_.slots.stringSlots, std::string());
  // Data files that could not be loaded would be replaced by the run's records: it does not start.
  if (!devices_.files.loaded()) {
    status_ = RunStatus::kError;
    error_ = *devices_.files.failure();
  }
}

RunStatus Machine::Run(std::uint64_t maxSteps) {
  if (status_ == RunStatus::kWaitingForInput) status_ = RunStatus::kReady;
  Execute(maxSteps, 0);
  devices_.files.Flush();
  return status_;
}

RunStatus Machine::StepLine(std::uint64_t maxSteps) {
  if (status_ == RunStatus::kWaitingForInput) status_ = RunStatus::kReady;
  Execute(maxSteps, CurrentSourceLine());
  devices_.files.Flush();
  return status_;
}

int Machine::CurrentParsingLine() const { return map_.ParsingLineOf(pc_); }
int Machine::CurrentSourceLine() const { return map_.SourceLineOf(CurrentParsingLine()); }

std::optional<Value> Machine::Slot(VariableKind kind, std::uint32_t slot) const {
  if (slot >= SlotCount(kind)) return std::nullopt;
  if (kind == VariableKind::kString) return Value(strings_[slot]);
  return ToValue(numbers_[static_cast<std::size_t>(kind)][slot]);
}

std::size_t Machine::SlotCount(VariableKind kind) const {
  return kind == VariableKind::kString ? strings_.size() : numbers_[static_cast<std::size_t>(kind)].size();
}

bool Machine::SetSlot(VariableKind kind, std::uint32_t slot, Value value) {
  if (slot >= SlotCount(kind) || IsString(value) != (kind == VariableKind::kString)) return false;
  if (kind == VariableKind::kString) {
    strings_[slot] = std::get<std::string>(std::move(value));
  } else {
    numbers_[static_cast<std::size_t>(kind)][slot] = FromValue(std::move(value));
  }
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

inline void Machine::Push(Cell cell) {
  if (top_ >= kMaxStackEntries) FailWith(messages::kStackOverflow);
  stack_[top_++] = cell;
}

inline Cell Machine::PopCell() {
  if (top_ == 0) FailWith(messages::kMissingOperand);
  return stack_[--top_];
}

inline Cell Machine::PopValue() {
  const Cell cell = PopCell();
  return cell.tag() == CellTag::kRef ? Load(cell) : cell;
}

[[gnu::always_inline]] inline Cell Machine::Load(Cell ref) const {
  const std::uint32_t slot = ref.index();
  if (ref.kind() == VariableKind::kString) {
    if (slot >= strings_.size()) FailWith(messages::kBadSlot);
    return Cell::Text(TextHome::kSlot, slot);
  }
  const std::vector<Cell>& numbers = numbers_[ref.sub()];
  if (slot >= numbers.size()) FailWith(messages::kBadSlot);
  return numbers[slot];
}

static_assert(static_cast<int>(CellTag::kInteger) == static_cast<int>(VariableKind::kInteger) &&
              static_cast<int>(CellTag::kLong) == static_cast<int>(VariableKind::kLong) &&
              static_cast<int>(CellTag::kReal) == static_cast<int>(VariableKind::kReal));

// As ConvertForSlot converts: reals rounded halves away from zero, the range checked, a text
// only into a string and a number only into a number.
[[gnu::always_inline]] inline void Machine::Store(Cell ref, Cell value) {
  const std::uint32_t slot = ref.index();
  if (slot >= SlotCount(ref.kind())) FailWith(messages::kBadSlot);
  // A number of the slot's own type goes in as it is (an integer cell always holds 16 bits).
  if (value.IsNumber() && static_cast<std::uint8_t>(value.tag()) == ref.sub()) {
    numbers_[ref.sub()][slot] = value;
    return;
  }
  const bool text = value.tag() == CellTag::kText;
  if (text != (ref.kind() == VariableKind::kString)) FailWith(messages::kTypeMismatch);
  switch (ref.kind()) {
    case VariableKind::kInteger: {
      const std::int32_t whole = value.tag() == CellTag::kReal ? RoundedInto(value.real(), INT16_MIN, INT16_MAX) : value.whole();
      if (whole < INT16_MIN || whole > INT16_MAX) FailWith(messages::kOverflow);
      numbers_[0][slot] = Cell::Integer(whole);
      return;
    }
    case VariableKind::kLong:
      numbers_[1][slot] = Cell::Long(value.tag() == CellTag::kReal ? RoundedInto(value.real(), INT32_MIN, INT32_MAX) : value.whole());
      return;
    case VariableKind::kReal:
      numbers_[2][slot] = Cell::Real(static_cast<float>(value.AsDouble()));
      return;
    case VariableKind::kString:
      if (value.home() != TextHome::kSlot || value.index() != slot) strings_[slot] = TextOf(value);
      return;
  }
}

// A one-dimensional element whose subscript is a whole number, what loops over arrays meet:
// the subscript on top becomes the element's reference, checked as ArrayElement checks it.
// False, with the stack untouched, for anything else.
[[gnu::always_inline]] inline bool Machine::WholeSubscript(const ArrayShape& shape, Cell& top) const {
  if (shape.dims != 1) return false;
  const Cell subscript = top.tag() == CellTag::kRef ? Load(top) : top;
  if (!subscript.IsWhole()) return false;
  const std::int32_t i = subscript.whole();
  if (i < shape.lower1 || i > shape.upper1) FailWith(messages::kSubscript);
  const std::int64_t slot = std::int64_t{shape.base} + i - shape.lower1;
  if (slot >= static_cast<std::int64_t>(SlotCount(shape.kind))) FailWith(messages::kBadSlot);
  top = Cell::Ref(shape.kind, static_cast<std::uint32_t>(slot));
  return true;
}

// A binary operator on the two cells below `top`; the result takes the left one's place.
template <Op op>
[[gnu::always_inline]] inline void Machine::Binary(const Instruction& instruction, Cell*& top) {
  if (top - stack_.data() < 2) FailWith(messages::kMissingOperand);
  Cell right = top[-1], left = top[-2];
  if (right.tag() == CellTag::kRef) right = Load(right);
  if (left.tag() == CellTag::kRef) left = Load(left);
  --top;
  if (left.IsNumber() && right.IsNumber()) {
    if (NumericBinary<op>(left, right, top[-1])) return;
  } else if (left.tag() == CellTag::kText && right.tag() == CellTag::kText && op != Op::kBadOperator) {
    top[-1] = TextBinary(op, left, right);
    return;
  }
  top[-1] = FromValue(ApplyBinary(static_cast<std::uint8_t>(instruction.aux), ToValue(left), ToValue(right)));
}

// A comparison whose JumpIfFalse is fused to it: whether it is false (the jump is taken).
template <Op compare>
[[gnu::always_inline]] inline bool Machine::IsFalse(const Instruction& instruction, Cell*& top, std::size_t& pc,
                                                    std::uint64_t& executed) {
  if (instruction.argCount == 0) {
    Binary<compare>(instruction, top);
    return (*--top).AsDouble() == 0;
  }
  // X c compare: the two cells the elements would push must fit, as they would have to.
  if (stack_.data() + stack_.size() - top < 2) FailWith(messages::kStackOverflow);
  const auto kind = static_cast<VariableKind>(instruction.argCount - kVariableWithConstant);
  const Cell variable = Load(Cell::Ref(kind, instruction.aux));
  const Cell limit = Cell::Integer(static_cast<std::int32_t>(decoded_.code[pc].operand));  // the constant's own instruction
  pc += 2;  // the constant and the comparison
  executed += 2;
  Cell truth;
  NumericBinary<compare>(variable, limit, truth);  // two numbers always compare
  return truth.AsDouble() == 0;
}

// X c op: the value the three elements would leave.
template <Op op>
[[gnu::always_inline]] inline void Machine::VariableWithConstant(const Instruction& instruction, Cell*& top, std::size_t& pc,
                                                                 std::uint64_t& executed) {
  // The two cells the elements would push must fit, as they would have to.
  if (stack_.data() + stack_.size() - top < 2) FailWith(messages::kStackOverflow);
  const Cell variable = Load(Cell::Ref(static_cast<VariableKind>(instruction.argCount), instruction.aux));
  const Cell constant = Cell::Integer(static_cast<std::int32_t>(instruction.operand));
  pc += 2;
  executed += 2;
  if (!NumericBinary<op>(variable, constant, *top)) {  // \ and MOD on a real
    *top = FromValue(ApplyBinary(static_cast<std::uint8_t>(decoded_.code[pc - 1].aux), ToValue(variable), ToValue(constant)));
  }
  ++top;
}

// The run itself: one flat switch, with the errors caught once around it. The next element
// and the top of the stack are kept in locals while the run goes and handed to the members
// around every helper that uses them (`hand` and `take`). Where a parsing line starts (after
// a line end, a jump, a GOSUB, a RETURN or an ON), one test decides whether the run goes on;
// that is where a per-line check (a breakpoint) belongs.
void Machine::Execute(std::uint64_t budget, int stopWhenLineIsNot) {
  if (budget == 0 || status_ != RunStatus::kReady || devices_.clock->WaitOwed()) return;
  const Instruction* const code = decoded_.code.data();
  Cell* const bottom = stack_.data();
  Cell* const limit = bottom + stack_.size();
  std::size_t pc = pc_;
  std::size_t at = pc;
  Cell* top = bottom + top_;
  std::uint64_t executed = 0;
  const auto hand = [&] {
    pc_ = pc;
    top_ = static_cast<std::size_t>(top - bottom);
  };
  const auto take = [&] {
    pc = pc_;
    top = bottom + top_;
  };
  const auto finish = [&] {
    hand();
    steps_ += executed;
  };
  // Below this many elements a line start needs no closer look: the budget, or none at all
  // while stepping by lines or with line stops (a debugger's breakpoints) set.
  const std::uint64_t lookAt = stopWhenLineIsNot == 0 && lineStops_.empty() ? budget : 0;
  const auto stopsAtLineStart = [&] {
    if (top == bottom) scratchUsed_ = 0;
    if (executed < lookAt) [[likely]] return false;
    pc_ = pc;
    if (executed >= budget || AtLineStop()) return true;
    return stopWhenLineIsNot != 0 && CurrentSourceLine() != stopWhenLineIsNot;
  };
  const auto push = [&](Cell cell) {
    if (top == limit) FailWith(messages::kStackOverflow);
    *top++ = cell;
  };
  const auto pop = [&] {
    if (top == bottom) FailWith(messages::kMissingOperand);
    return *--top;
  };
  const auto jump = [&](std::uint32_t target) {
    if (target == kNoTarget) FailWith(messages::kNoSuchLine);
    pc = target;
  };
  const auto assign = [&] {
    Cell value = pop();
    if (value.tag() == CellTag::kRef) value = Load(value);
    const Cell target = pop();
    if (target.tag() != CellTag::kRef) FailWith(messages::kNotAVariable);
    Store(target, value);
  };
  // What a statement left (the statement form of a function) is dropped; a scan waiting may
  // call its ON READER handler. True when the run stops at the next line's start.
  const auto lineEnd = [&] {
    top = bottom;
    if (readerTrapLine_) {
      hand();
      FireTraps();
      take();
    }
    return stopsAtLineStart();
  };
  // The JumpIfFalse behind a fused comparison.
  const auto branch = [&](bool jumps, std::uint32_t target) {
    ++executed;
    if (!jumps) {
      ++pc;
      return false;
    }
    jump(target);
    return stopsAtLineStart();
  };
  try {
    for (;;) {
      at = pc++;
      ++executed;
      const Instruction& instruction = code[at];
      switch (instruction.op) {
        case Op::kLineEnd:
          if (lineEnd()) return finish();
          break;
        case Op::kPushRef:
          push(Cell::Ref(static_cast<VariableKind>(instruction.aux), instruction.operand));
          break;
        case Op::kPushArrayRef: {
          const ArrayShape& shape = decoded_.arrays[instruction.operand];
          if (top != bottom && WholeSubscript(shape, top[-1])) break;
          hand();
          Push(ArrayElement(shape));
          take();
          break;
        }
        case Op::kPushInt:
          push(Cell::Integer(static_cast<std::int32_t>(instruction.operand)));
          break;
        case Op::kPushLong:
          push(Cell::Long(static_cast<std::int32_t>(instruction.operand)));
          break;
        case Op::kPushReal:
          push(Cell::Real(std::bit_cast<float>(instruction.operand)));
          break;
        case Op::kPushText:
          push(Cell::Text(TextHome::kConstant, instruction.operand));
          break;
        case Op::kJump:
          jump(instruction.operand);
          if (stopsAtLineStart()) return finish();
          break;
        case Op::kJumpIfFalse: {
          Cell condition = pop();
          if (condition.tag() == CellTag::kRef) condition = Load(condition);
          if (condition.tag() == CellTag::kText) FailWith(messages::kTypeMismatch);
          if (condition.AsDouble() == 0) {
            jump(instruction.operand);
            if (stopsAtLineStart()) return finish();
          }
          break;
        }
        case Op::kGosub:
          if (gosubs_.size() >= kMaxGosubDepth) FailWith(messages::kGosubTooDeep);
          gosubs_.push_back(pc);
          jump(instruction.operand);
          if (stopsAtLineStart()) return finish();
          break;
        case Op::kCall:
          hand();
          Call(instruction);
          take();
          if (devices_.clock->WaitOwed()) return finish();  // the caller sits the WAIT out
          break;
        case Op::kNotPerformed:
          hand();
          NotPerformed(instruction);
          take();
          break;
        case Op::kSetTrap:
          hand();
          SetTrap(instruction);
          take();
          break;
        case Op::kStop:
          status_ = RunStatus::kStopped;
          return finish();
        case Op::kReturn:
          hand();
          Return(instruction.argCount);
          take();
          if (stopsAtLineStart()) return finish();
          break;
        case Op::kInput:
          hand();
          if (!Input()) {  // run again once a line of input is there
            pc_ = at;
            --executed;
            status_ = RunStatus::kWaitingForInput;
            steps_ += executed;
            return;
          }
          take();
          break;
        case Op::kOnGosub:
        case Op::kOnGoto:
          hand();
          OnSelector(instruction.op, instruction.argCount);
          take();
          if (stopsAtLineStart()) return finish();
          break;
        case Op::kAssign:
          assign();
          break;
        case Op::kNegate:
        case Op::kNot:
          hand();
          Unary(instruction);
          take();
          break;
        case Op::kPastEnd:
          pc = at;
          --executed;
          finish();
          status_ = RunStatus::kError;
          error_ = messages::kPastEnd;
          errorLine_ = CurrentSourceLine();
          return;
        case Op::kAdd: Binary<Op::kAdd>(instruction, top); break;
        case Op::kSubtract: Binary<Op::kSubtract>(instruction, top); break;
        case Op::kMultiply: Binary<Op::kMultiply>(instruction, top); break;
        case Op::kDivide: Binary<Op::kDivide>(instruction, top); break;
        case Op::kWholeDivide: Binary<Op::kWholeDivide>(instruction, top); break;
        case Op::kModulo: Binary<Op::kModulo>(instruction, top); break;
        case Op::kPower: Binary<Op::kPower>(instruction, top); break;
        case Op::kEqual: Binary<Op::kEqual>(instruction, top); break;
        case Op::kNotEqual: Binary<Op::kNotEqual>(instruction, top); break;
        case Op::kLess: Binary<Op::kLess>(instruction, top); break;
        case Op::kGreater: Binary<Op::kGreater>(instruction, top); break;
        case Op::kLessOrEqual: Binary<Op::kLessOrEqual>(instruction, top); break;
        case Op::kGreaterOrEqual: Binary<Op::kGreaterOrEqual>(instruction, top); break;
        case Op::kAnd: Binary<Op::kAnd>(instruction, top); break;
        case Op::kOr: Binary<Op::kOr>(instruction, top); break;
        case Op::kXor: Binary<Op::kXor>(instruction, top); break;
        case Op::kBadOperator: Binary<Op::kBadOperator>(instruction, top); break;
        case Op::kAssignLineEnd:
          assign();
          at = pc++;  // the line end
          ++executed;
          if (lineEnd()) return finish();
          break;
        case Op::kStepJump: {
          // The three cells the elements would push must fit, as they would have to.
          if (limit - top < 3) FailWith(messages::kStackOverflow);
          const Cell ref = Cell::Ref(static_cast<VariableKind>(instruction.argCount), instruction.aux);
          Cell sum;
          if (!NumericBinary<Op::kAdd>(Load(ref), Cell::Integer(static_cast<std::int32_t>(instruction.operand)), sum)) {
            FailWith(messages::kTypeMismatch);  // a number plus an integer always adds
          }
          Store(ref, sum);
          executed += kStepJumpElements - 1;
          at += kStepJumpElements - 1;  // the jump
          jump(code[at].operand);
          if (stopsAtLineStart()) return finish();
          break;
        }
        case Op::kAddConstant: VariableWithConstant<Op::kAdd>(instruction, top, pc, executed); break;
        case Op::kSubtractConstant: VariableWithConstant<Op::kSubtract>(instruction, top, pc, executed); break;
        case Op::kMultiplyConstant: VariableWithConstant<Op::kMultiply>(instruction, top, pc, executed); break;
        case Op::kWholeDivideConstant: VariableWithConstant<Op::kWholeDivide>(instruction, top, pc, executed); break;
        case Op::kModuloConstant: VariableWithConstant<Op::kModulo>(instruction, top, pc, executed); break;
        case Op::kPushElement: {
          if (top == limit) FailWith(messages::kStackOverflow);  // X's push, as it would have to
          const ArrayShape& shape = decoded_.arrays[instruction.operand];
          at = pc++;  // the array reference, where X is read
          ++executed;
          *top++ = Load(Cell::Ref(static_cast<VariableKind>(instruction.argCount), instruction.aux));
          if (WholeSubscript(shape, top[-1])) break;
          hand();
          Push(ArrayElement(shape));
          take();
          break;
        }
        case Op::kAccumulateStart:
          // The two references of X it stands for must fit, as they would have to.
          if (limit - top < 2) FailWith(messages::kStackOverflow);
          ++pc;
          ++executed;
          break;
        case Op::kAccumulate: {
          const Cell ref = Cell::Ref(static_cast<VariableKind>(instruction.argCount), instruction.aux);
          Cell right = pop();
          if (right.tag() == CellTag::kRef) right = Load(right);
          const Cell left = Load(ref);
          const bool added = static_cast<Op>(instruction.operand & 0xFF) == Op::kAdd;
          if (added && left.tag() == CellTag::kText && right.tag() == CellTag::kText) {
            AppendInPlace(left.index(), right);
          } else {
            Cell result;
            if (!right.IsNumber() || !left.IsNumber() ||
                !(added ? NumericBinary<Op::kAdd>(left, right, result) : NumericBinary<Op::kSubtract>(left, right, result))) {
              result = FromValue(ApplyBinary(added ? '+' : '-', ToValue(left), ToValue(right)));
            }
            Store(ref, result);
          }
          at = pc++;  // the :=
          ++executed;
          if ((instruction.operand & kAccumulateEndsLine) != 0) {
            at = pc++;
            ++executed;
            if (lineEnd()) return finish();
          }
          break;
        }
        case Op::kEqualJump:
          if (branch(IsFalse<Op::kEqual>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
        case Op::kNotEqualJump:
          if (branch(IsFalse<Op::kNotEqual>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
        case Op::kLessJump:
          if (branch(IsFalse<Op::kLess>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
        case Op::kGreaterJump:
          if (branch(IsFalse<Op::kGreater>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
        case Op::kLessOrEqualJump:
          if (branch(IsFalse<Op::kLessOrEqual>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
        case Op::kGreaterOrEqualJump:
          if (branch(IsFalse<Op::kGreaterOrEqual>(instruction, top, pc, executed), instruction.operand)) return finish();
          break;
      }
    }
  } catch (const RuntimeError& failure) {
    steps_ += executed;
    status_ = RunStatus::kError;
    error_ = failure.message;
    errorLine_ = map_.SourceLineOf(map_.ParsingLineOf(at));
    pc_ = at;
  }
}

void Machine::JumpToLine(std::uint32_t line) {
  const std::optional<std::size_t> start = map_.LineStart(static_cast<int>(line));
  if (!start) FailWith(messages::kNoSuchLine);
  pc_ = *start;
}

void Machine::StoreValue(Cell ref, const Value& value) {
  if (IsString(value)) {
    const std::uint32_t at = NewScratchText();
    scratch_[at] = std::get<std::string>(value);
    Store(ref, Cell::Text(TextHome::kScratch, at));
    return;
  }
  Store(ref, FromValue(value));
}

const std::string& Machine::TextOf(Cell text) const {
  switch (text.home()) {
    case TextHome::kScratch: return scratch_[text.index()];
    case TextHome::kSlot: return strings_[text.index()];
    case TextHome::kConstant: return decoded_.texts[text.index()];
  }
  return decoded_.texts.front();
}

// A scratch text to fill; references into the scratch texts taken before are not kept
// across this call (the vector may grow).
std::uint32_t Machine::NewScratchText() {
  if (scratchUsed_ == scratch_.size()) scratch_.emplace_back();
  return static_cast<std::uint32_t>(scratchUsed_++);
}

Cell Machine::TextCell(std::string text) {
  const std::uint32_t at = NewScratchText();
  scratch_[at] = std::move(text);
  return Cell::Text(TextHome::kScratch, at);
}

Value Machine::ToValue(Cell cell) const {
  switch (cell.tag()) {
    case CellTag::kInteger: return static_cast<std::int16_t>(cell.whole());
    case CellTag::kLong: return cell.whole();
    case CellTag::kReal: return cell.real();
    case CellTag::kText: return TextOf(cell);
    case CellTag::kRef: return ToValue(Load(cell));
  }
  return std::int16_t{0};
}

Cell Machine::FromValue(Value value) {
  if (const auto* integer = std::get_if<std::int16_t>(&value)) return Cell::Integer(*integer);
  if (const auto* whole = std::get_if<std::int32_t>(&value)) return Cell::Long(*whole);
  if (const auto* real = std::get_if<float>(&value)) return Cell::Real(*real);
  return TextCell(std::get<std::string>(std::move(value)));
}

// S$ = S$ + T$: T$ joined to the slot where it is, as TextBinary would join it (the length
// checked first); T$ may be S$ itself.
void Machine::AppendInPlace(std::uint32_t slot, Cell text) {
  std::string& into = strings_[slot];
  const std::string& tail = TextOf(text);
  if (into.size() + tail.size() > kMaxStringLength) FailWith(messages::kStringTooLong);
  into.append(tail);
}

// "+" joins two texts; the relations compare them byte by byte; anything else is a type mismatch.
Cell Machine::TextBinary(Op op, Cell left, Cell right) {
  if (op == Op::kAdd) {
    const std::size_t length = TextOf(left).size() + TextOf(right).size();
    if (length > kMaxStringLength) FailWith(messages::kStringTooLong);
    const std::uint32_t at = NewScratchText();
    std::string& joined = scratch_[at];
    joined.assign(TextOf(left));
    joined.append(TextOf(right));
    return Cell::Text(TextHome::kScratch, at);
  }
  const int order = TextOf(left).compare(TextOf(right));
  switch (op) {
    case Op::kEqual: return TruthCell(order == 0);
    case Op::kNotEqual: return TruthCell(order != 0);
    case Op::kLess: return TruthCell(order < 0);
    case Op::kGreater: return TruthCell(order > 0);
    case Op::kLessOrEqual: return TruthCell(order <= 0);
    case Op::kGreaterOrEqual: return TruthCell(order >= 0);
    default: FailWith(messages::kTypeMismatch);
  }
}

void Machine::Unary(const Instruction& instruction) {
  const Cell operand = PopValue();
  if (instruction.op == Op::kNegate && operand.IsWhole()) {
    stack_[top_++] = WholeCell(-static_cast<std::int64_t>(operand.whole()), operand.tag() == CellTag::kInteger);
    return;
  }
  stack_[top_++] = FromValue(ApplyUnary(static_cast<std::uint8_t>(instruction.aux), ToValue(operand)));
}

// The subscripts were pushed before the reference, the first dimension's deepest. Two
// dimensions are stored row by row: (i - lower1) * width2 + (j - lower2).
Cell Machine::ArrayElement(const ArrayShape& shape) {
  std::int64_t second = 0, width2 = 1;
  if (shape.dims == 2) {
    const std::optional<std::int32_t> j = WholeOf(PopValue());
    width2 = static_cast<std::int64_t>(shape.upper2) - shape.lower2 + 1;
    if (!j || *j < shape.lower2 || *j > shape.upper2) FailWith(messages::kSubscript);
    second = *j - shape.lower2;
  }
  const std::optional<std::int32_t> i = WholeOf(PopValue());
  if (!i || *i < shape.lower1 || *i > shape.upper1) FailWith(messages::kSubscript);
  // Bounds from another compiler can describe more elements than 32 bits count: the slot
  // is checked before it is narrowed.
  const std::int64_t slot = shape.base + (*i - shape.lower1) * width2 + second;
  if (slot >= static_cast<std::int64_t>(SlotCount(shape.kind))) FailWith(messages::kBadSlot);
  return Cell::Ref(shape.kind, static_cast<std::uint32_t>(slot));
}

// The top `argCount` entries become the call's arguments, in source order, where they are:
// references are read in place. They stay valid until the next push.
std::span<const Cell> Machine::TakeArguments(int argCount) {
  const auto count = static_cast<std::size_t>(argCount);
  if (count > top_) FailWith(messages::kMissingOperand);
  const std::size_t first = top_ - count;
  for (std::size_t i = first; i < top_; ++i) {
    if (stack_[i].tag() == CellTag::kRef) stack_[i] = Load(stack_[i]);
  }
  top_ = first;
  return {stack_.data() + first, count};
}

std::string_view Machine::View(Cell text) const { return TextOf(text); }

void Machine::Call(const Instruction& instruction) {
  const CallArgs args(TakeArguments(instruction.argCount), *this);
  const BuiltinRow& row = Builtins()[instruction.aux];
  if (std::optional<Value> result = row.run(devices_, args)) Push(FromValue(std::move(*result)));
}

void Machine::NotPerformed(const Instruction& instruction) {
  TakeArguments(instruction.argCount);
  const int code = static_cast<int>(instruction.operand);
  NoteNotPerformed(code);
  if (std::optional<Value> result = NotPerformedResult(code)) Push(FromValue(std::move(*result)));
}

// INPUT: false while no line of input is there.
bool Machine::Input() {
  if (!devices_.input.HasLine()) return false;
  const Cell target = PopCell();
  if (target.tag() != CellTag::kRef) FailWith(messages::kNotAVariable);
  const std::string line = devices_.input.TakeLine().value_or(std::string());
  devices_.screen.Write(line + "\r\n");
  if (target.kind() == VariableKind::kString) {
    if (line.size() > kMaxStringLength) FailWith(messages::kStringTooLong);
    StoreValue(target, line);
  } else {
    StoreValue(target, NumberFromText(line));  // as VAL reads it
  }
  return true;
}

// RETURN, or RETURN to a label: the label's parsing line is the value before the call.
void Machine::Return(int argCount) {
  std::optional<std::int32_t> target;
  if (argCount >= 1) {
    target = WholeOf(PopValue());
    if (!target) FailWith(messages::kNoSuchLine);
  }
  if (gosubs_.empty()) FailWith(messages::kReturnWithoutGosub);
  pc_ = gosubs_.back();
  gosubs_.pop_back();
  if (trapDepth_ && gosubs_.size() <= *trapDepth_) trapDepth_.reset();
  if (target) JumpToLine(static_cast<std::uint32_t>(*target));
}

// ON N GOSUB/GOTO L1, ..., Lk: the selector, then the k labels' parsing lines. A selector
// outside 1..k goes on with the next statement.
void Machine::OnSelector(Op op, int argCount) {
  if (argCount < 1 || static_cast<std::size_t>(argCount) > top_) FailWith(messages::kMissingOperand);
  const std::size_t labels = top_ - static_cast<std::size_t>(argCount - 1);
  std::vector<Cell> lines(stack_.begin() + static_cast<std::ptrdiff_t>(labels), stack_.begin() + static_cast<std::ptrdiff_t>(top_));
  top_ = labels;
  for (Cell& line : lines) line = line.tag() == CellTag::kRef ? Load(line) : line;
  const Cell selectorCell = PopValue();
  const std::optional<std::int32_t> selector = selectorCell.tag() == CellTag::kText ? std::nullopt : WholeOf(selectorCell);
  if (!selector) FailWith(messages::kTypeMismatch);
  if (*selector < 1 || *selector > argCount - 1) return;
  const std::optional<std::int32_t> line = WholeOf(lines[static_cast<std::size_t>(*selector - 1)]);
  if (!line) FailWith(messages::kNoSuchLine);
  if (op == Op::kOnGosub) {
    if (gosubs_.size() >= kMaxGosubDepth) FailWith(messages::kGosubTooDeep);
    gosubs_.push_back(pc_);
  }
  JumpToLine(static_cast<std::uint32_t>(*line));
}

// The GOSUB element behind an event's call names its handler; it is taken here, not called.
void Machine::SetTrap(const Instruction& instruction) {
  TakeArguments(instruction.argCount);
  std::optional<int> handler;
  if (decoded_.code[pc_].op == Op::kGosub) {
    handler = static_cast<int>(program_.elements[pc_].operand);
    ++pc_;
  }
  const int code = static_cast<int>(instruction.operand);
  if (code == kOnReaderCode) {
    readerTrapLine_ = handler;
  } else {
    NoteNotPerformed(code);
  }
}

// ON READER: a scan waiting calls the handler between statements, once at a time.
void Machine::FireTraps() {
  if (!readerTrapLine_ || trapDepth_ || !devices_.input.HasScan()) return;
  if (gosubs_.size() >= kMaxGosubDepth) FailWith(messages::kGosubTooDeep);
  trapDepth_ = gosubs_.size();
  gosubs_.push_back(pc_);
  JumpToLine(static_cast<std::uint32_t>(*readerTrapLine_));
}

void Machine::NoteNotPerformed(int code) {
  const std::string name = codegen::CallName(code);
  // One entry per name, in the order of the first calls.
  for (NotPerformedCall& call : notPerformed_) {
    if (call.name == name) {
      ++call.calls;
      return;
    }
  }
  notPerformed_.push_back({name, 1});
}

}  // namespace zepbc::simulator
