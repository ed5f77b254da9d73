/*
 * Turns recorded statement items into postfix elements for the object writer, which appends or
 * discards them. Flush takes the last run off the item list and either converts and writes it, or
 * parks it in deferred_ under a fresh link kept by the item in front. When that item is written
 * later, WriteEntry follows the link and writes the parked run first, so arguments and subscripts
 * precede their call or array. The structure operations surround Flush with jumps and line ends in
 * a fixed order. Nothing is kept before BeginPass2 or after Finish.
 */
#include "codegen/emitter.h"

#include <algorithm>

#include "codegen/elements.h"
#include "language/program_limits.h"
#include "language/token_codes.h"

namespace zepbc::codegen {

namespace {

namespace token = language::token;
using language::VariableType;

constexpr int kReturnCall = token::kReturn;  // RETURN writes its ArgByte itself, not by the rules
constexpr std::uint8_t kAssignmentStoreByte = ':';
constexpr std::uint8_t kLessEqualByte = '{';
constexpr std::uint8_t kGreaterEqualByte = '}';

// The remainder maps scalar and array codes onto the same types, which relies on both groups
// listing the types in one order, a multiple of the type count apart.
VariableType TypeOfOperand(int code) {
  return static_cast<VariableType>((code - token::kIntegerVariable) % language::kVariableTypeCount);
}

// The link travels with the item, so a run parked earlier stays reachable; the run's key is passed
// to Convert separately.
CodeEntry EntryOf(const language::PendingItem& item) { return {item.code, item.value, item.link, 0}; }

}  // namespace

Emitter::Emitter(const language::SymbolTables& symbols) : symbols_(symbols) {
  parkedArgBytes_.reserve(language::kStatementItemLimit);
}

// Drops what pass 1 left in the lists before the writer starts keeping. linkCounter_ runs on,
// since links only have to differ from each other and from 0.
void Emitter::BeginPass2() {
  object_.Clear();
  ForgetParkedRuns();
  output_ = {};
  work_ = {};
  tooComplex_ = false;
  begun_ = true;
  object_.SetMode(WriterMode::kKeep);
}

// ---- Gather, conversion and writing of lists ----

bool Emitter::Flush(language::PendingItemList& items, int key, std::optional<std::uint8_t> argByte) {
  if (items.Count() == 0) return true;  // only the sentinel: statement level

  work_.count = 0;
  work_.overflowed = false;
  // Items count from 1. The depth test separates nested calls of the same built-in, whose items
  // share an owner. With 5 items of which the last two match, runStart ends at 3 and items 4 and 5
  // are copied in order.
  const int runDepth = items.Last().depth;
  int runStart = items.Count();
  while (runStart > 0 && items.At(runStart).owner == key && items.At(runStart).depth == runDepth) --runStart;
  for (int i = runStart + 1; i <= items.Count(); ++i) work_.Append(EntryOf(items.At(i)));
  items.Truncate(runStart);

  language::PendingItem& front = items.At(items.Count());  // the sentinel when the list is now empty
  if (front.depth == 0) {
    output_.count = 0;
    output_.overflowed = false;
    if (!converter_.Convert(work_.used(), output_, 0)) tooComplex_ = true;
    // deferred_ is checked here too, because ForgetParkedRuns below clears its flag.
    if (work_.overflowed || output_.overflowed || deferred_.overflowed) tooComplex_ = true;
    // Writing the list (and the runs parked in it) changes nothing but the object program:
    // where the writer discards, the list is not walked at all.
    if (object_.keeps()) WriteList(output_.used());
    ForgetParkedRuns();
    return true;
  }

  // Set before Convert, which needs the link as the key of the parked entries. A later Flush
  // gathers the front item itself, and EntryOf takes the link along.
  front.link = ++linkCounter_;
  if (argByte) parkedArgBytes_.emplace_back(front.link, *argByte);
  if (!converter_.Convert(work_.used(), deferred_, front.link)) tooComplex_ = true;
  if (work_.overflowed || deferred_.overflowed) tooComplex_ = true;
  return false;
}

void Emitter::ForgetParkedRuns() {
  deferred_.count = 0;
  deferred_.overflowed = false;
  parkedArgBytes_.clear();
}

// An empty result means the run is no call; an ArgByte of 0 is different, as that call element
// must still be written.
std::optional<std::uint8_t> Emitter::ParkedArgByteOf(int link) const {
  for (const auto& [parkedLink, argByte] : parkedArgBytes_) {
    if (parkedLink == link) return argByte;
  }
  return std::nullopt;
}

void Emitter::WriteList(std::span<CodeEntry> entries) {
  for (CodeEntry& entry : entries) WriteEntry(entry);
}

// A run is converted in one go, so its entries lie side by side under one key. Runs nested in it
// have other keys and are reached through the links of its entries.
void Emitter::WriteDeferredRun(int key) {
  const std::span<CodeEntry> parked = deferred_.used();
  const auto first = std::find_if(parked.begin(), parked.end(), [key](const CodeEntry& e) { return e.key == key; });
  const auto last = std::find_if(first, parked.end(), [key](const CodeEntry& e) { return e.key != key; });
  WriteList(std::span<CodeEntry>(first, last));
}

// A linked run goes out before the call or array reference that uses it: a call with one integer
// variable as argument gives the VarRef, then the call element with ArgByte 1. Without a link,
// codes 1 to 127 are operators, and WriteOperand writes nothing for codes it does not list.
void Emitter::WriteEntry(CodeEntry& entry) {
  if (entry.link != 0) {
    WriteDeferredRun(entry.link);
    if (const std::optional<std::uint8_t> argByte = ParkedArgByteOf(entry.link)) WriteCallElement(entry.code, *argByte);
    if (language::IsArray(entry.code)) WriteOperand(entry.code, entry.value);
  } else if (entry.code > 0 && entry.code < 128) {
    WriteOperator(entry.code);
  } else {
    WriteOperand(entry.code, entry.value);
  }
  entry = {};
}

// ---- Element writers ----

void Emitter::WriteOperator(int code) {
  object_.WriteByte(static_cast<std::uint8_t>(code));
}

void Emitter::WriteVarRef(VariableType type, int index) {
  const std::uint8_t tag = kScalarTags[static_cast<std::size_t>(type)];
  object_.WriteTagU16(tag, static_cast<std::uint16_t>(symbols_.Variable(type, index).slot & 0xFFFF));
}

void Emitter::WriteArrayRef(VariableType type, int index) {
  const language::VariableRecord& array = symbols_.Variable(type, index);
  object_.WriteTagU16(kArrayTags[static_cast<std::size_t>(type)], static_cast<std::uint16_t>(array.slot & 0xFFFF));
  object_.WriteU8(static_cast<std::uint8_t>(array.dims));
  object_.WriteU16(static_cast<std::uint16_t>(array.lower1));
  object_.WriteU16(static_cast<std::uint16_t>(array.upper1));
  if (array.dims == 2) {
    object_.WriteU16(static_cast<std::uint16_t>(array.lower2));
    object_.WriteU16(static_cast<std::uint16_t>(array.upper2));
  }
}

void Emitter::WriteOperand(int code, int value) {
  switch (code) {
    case token::kIntegerVariable:
    case token::kLongVariable:
    case token::kRealVariable:
    case token::kStringVariable:
      WriteVarRef(TypeOfOperand(code), value);
      return;
    case token::kIntegerArray:
    case token::kLongArray:
    case token::kRealArray:
    case token::kStringArray:
      WriteArrayRef(TypeOfOperand(code), value);
      return;
    case token::kIntegerConstant:
    case token::kLabel:
      object_.WriteTagU16(kTagIntConst, static_cast<std::uint16_t>(value & 0xFFFF));
      return;
    case token::kLongConstant:
      object_.WriteTagU32(kTagLongConst, static_cast<std::uint32_t>(value));
      return;
    case token::kRealConstant:
      // value carries the bit pattern of the single, so it is passed on as bits and not converted
      // as a number.
      object_.WriteTagU32(kTagRealConst, static_cast<std::uint32_t>(value));
      return;
    case token::kStringConstant: {
      // The lexer refuses longer constants; the length byte must agree with the text.
      const std::string_view text = symbols_.StringConstant(value);
      object_.WriteStringConstant(text.substr(0, language::kStringConstantLengthLimit));
      return;
    }
    default:
      return;  // keywords without a call of their own, separators
  }
}

bool Emitter::StringElement(std::string_view text) {
  object_.WriteStringConstant(text.substr(0, language::kStringConstantLengthLimit));
  return writing();
}

void Emitter::WriteCallElement(int code, std::uint8_t argByte) {
  const CallElement call = MakeCallElement(code, argByte);
  object_.WriteCall(call.prefix, call.codeByte, call.argByte);
}

// When the run is nested, the call element has to wait for the enclosing run, so nothing is
// written here. An empty item list counts as top level, so a call without arguments still gets its
// element.
bool Emitter::StatementFlush(language::PendingItemList& items, int code, std::optional<std::uint8_t> argByte) {
  if (!Flush(items, code, argByte)) return false;
  if (argByte) WriteCallElement(code, *argByte);
  return writing();
}

// ---- Structure operations ----

bool Emitter::LineEnd(int parsingLine, int lineNumber) {
  ForgetParkedRuns();
  object_.WriteLineEnd(parsingLine, lineNumber);
  return writing();
}

bool Emitter::Assignment(language::PendingItemList& items) {
  Flush(items, token::kAssignment, kNoCall);
  return writing();
}

bool Emitter::IfCondition(language::PendingItemList& items, int falseTarget) {
  Flush(items, token::kIf, kNoCall);
  object_.WriteTagU16(kTagJumpIfFalse, static_cast<std::uint16_t>(falseTarget));
  return writing();
}

bool Emitter::ElseIf(language::PendingItemList& items, int branchEndTarget, int parsingLine, int lineNumber,
                     int falseTarget) {
  // The jump stands before the line end so that it closes the preceding branch; the condition then
  // opens a parsing line of its own.
  object_.WriteTagU16(kTagJump, static_cast<std::uint16_t>(branchEndTarget));
  object_.WriteLineEnd(parsingLine, lineNumber);
  Flush(items, token::kElseIf, kNoCall);
  object_.WriteTagU16(kTagJumpIfFalse, static_cast<std::uint16_t>(falseTarget));
  return writing();
}

bool Emitter::Else(int branchEndTarget) { return Jump(branchEndTarget); }

bool Emitter::SingleLineElse(int pastElseTarget, int parsingLine, int lineNumber) {
  Jump(pastElseTarget);
  object_.WriteLineEnd(parsingLine, lineNumber);
  return writing();
}

// FOR I = 1 gives VarRef I, IntConst 1, := and LineEnd. The line end lets the test begin a new
// parsing line, which the jump written by Next needs as its target.
bool Emitter::ForStart(language::PendingItemList& items, int loopVariable, int parsingLine, int lineNumber) {
  WriteVarRef(VariableType::kInteger, loopVariable);
  Flush(items, token::kFor, kNoCall);
  object_.WriteByte(kAssignmentStoreByte);
  object_.WriteLineEnd(parsingLine, lineNumber);
  return writing();
}

bool Emitter::ForTest(language::PendingItemList& items, int loopVariable, char sign, int exitTarget) {
  WriteVarRef(VariableType::kInteger, loopVariable);
  Flush(items, token::kTo, kNoCall);
  // The loop ends when the comparison is false, so a variable equal to the limit still runs the
  // body.
  object_.WriteByte(sign == '-' ? kGreaterEqualByte : kLessEqualByte);
  object_.WriteTagU16(kTagJumpIfFalse, static_cast<std::uint16_t>(exitTarget));
  return writing();
}

bool Emitter::Next(int loopVariable, ForStep step, char sign, int testLine) {
  // Written twice, as the target of := and as the left operand. A step of 2 with sign '-' gives I
  // I 2 - := and the jump back, so the direction comes from sign and not from the step value.
  WriteVarRef(VariableType::kInteger, loopVariable);
  WriteVarRef(VariableType::kInteger, loopVariable);
  if (step.isVariable) {
    WriteVarRef(VariableType::kInteger, step.value);
  } else {
    object_.WriteTagU16(kTagIntConst, static_cast<std::uint16_t>(step.value));
  }
  object_.WriteByte(sign == '-' ? '-' : '+');
  object_.WriteByte(kAssignmentStoreByte);
  object_.WriteTagU16(kTagJump, static_cast<std::uint16_t>(testLine));
  return writing();
}

bool Emitter::While(language::PendingItemList& items, int exitTarget) {
  Flush(items, token::kWhile, kNoCall);
  object_.WriteTagU16(kTagJumpIfFalse, static_cast<std::uint16_t>(exitTarget));
  return writing();
}

bool Emitter::Jump(int targetLine) {
  object_.WriteTagU16(kTagJump, static_cast<std::uint16_t>(targetLine));
  return writing();
}

bool Emitter::CallSub(int targetLine) {
  object_.WriteTagU16(kTagCallSub, static_cast<std::uint16_t>(targetLine));
  return writing();
}

bool Emitter::Return(std::optional<int> labelLine) {
  if (labelLine) object_.WriteTagU16(kTagIntConst, static_cast<std::uint16_t>(*labelLine));
  // The ArgByte tells whether a label line was pushed: code 144 gives the bytes 40 90 01 with a
  // label and 40 90 00 without.
  const CallElement call = MakeCallElement(kReturnCall, labelLine ? 1 : 0);
  object_.WriteCall(call.prefix, call.codeByte, call.argByte);
  return writing();
}

// ---- End of the program ----

std::uint16_t SlotCountOf(const language::VariableRecord* lastVariable) {
  if (lastVariable == nullptr) return 0;
  // A last scalar in slot 4 gives 5; a last array in slot 4 with 10 elements gives 15. The sum is
  // formed in 64 bits before it is cut to the header word.
  std::int64_t count = static_cast<std::int64_t>(lastVariable->slot) + 1;
  if (lastVariable->dims > 0) count += lastVariable->SlotCount();
  return static_cast<std::uint16_t>(count & 0xFFFF);
}

SlotCounts Emitter::ComputeSlotCounts() const {
  const auto countOf = [this](VariableType type) {
    // Only the last variable is looked at, so the count depends on that one having the highest
    // slot of its type.
    const int variables = symbols_.VariableCount(type);
    return SlotCountOf(variables == 0 ? nullptr : &symbols_.Variable(type, variables - 1));
  };
  return {countOf(VariableType::kInteger), countOf(VariableType::kLong), countOf(VariableType::kReal),
          countOf(VariableType::kString)};
}

std::optional<std::vector<std::uint8_t>> Emitter::Finish(int lastParsingLine) {
  if (!begun_) return std::nullopt;
  // Makes writing() false, so later operations add nothing; Build only reads what was collected.
  object_.SetMode(WriterMode::kDiscard);
  return object_.Build(ComputeSlotCounts(), lastParsingLine);
}

}  // namespace zepbc::codegen
