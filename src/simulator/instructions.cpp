#include "simulator/instructions.h"

#include <algorithm>
#include <iterator>

#include "compiler/builtins/builtins.h"
#include "simulator/builtins.h"

namespace zepbc::simulator {

namespace {

using codegen::DecodedElement;
using codegen::ElementKind;

// Each operator byte of the object program and the op that carries it out.
struct OperatorOp {
  std::uint8_t byte;
  Op op;
};
constexpr OperatorOp kOperatorOps[] = {
    {0x2B, Op::kAdd},        {0x2D, Op::kSubtract},     {0x2A, Op::kMultiply},       {0x2F, Op::kDivide},
    {0x5C, Op::kWholeDivide}, {0x25, Op::kModulo},       {0x5E, Op::kPower},          {0x5F, Op::kNegate},
    {0x3D, Op::kEqual},      {0x21, Op::kNotEqual},     {0x3C, Op::kLess},           {0x3E, Op::kGreater},
    {0x7B, Op::kLessOrEqual}, {0x7D, Op::kGreaterOrEqual}, {0x26, Op::kAnd},          {0x7C, Op::kOr},
    {0x78, Op::kXor},        {0x7E, Op::kNot},          {0x3A, Op::kAssign},
};
static_assert(std::size(kOperatorOps) == std::size(codegen::kOperators), "an operator without its op");

// Calls the machine carries out itself: they steer the program rather than a device.
struct ControlCall {
  int code;
  Op op;
};
constexpr ControlCall kControlCalls[] = {
    {134, Op::kInput}, {144, Op::kReturn}, {180, Op::kOnGosub}, {181, Op::kOnGoto}, {242, Op::kStop},
};

// The ON event forms: their call is followed by the GOSUB element that names the handler,
// which sets the trap and is not a call now.
constexpr int kEventTrapCodes[] = {158, 160, 162, 164, 166, 168, 170, 172, 175, 177, 250, 294, 353};

Op OperatorOpOf(std::uint8_t byte) {
  const auto found = std::ranges::find(kOperatorOps, byte, &OperatorOp::byte);
  return found == std::end(kOperatorOps) ? Op::kBadOperator : found->op;
}

Instruction CallInstruction(const DecodedElement& element) {
  const int code = static_cast<int>(element.operand);
  Instruction instruction{Op::kNotPerformed, element.argByte, 0, element.operand};
  if (const auto control = std::ranges::find(kControlCalls, code, &ControlCall::code); control != std::end(kControlCalls)) {
    instruction.op = control->op;
  } else if (std::ranges::find(kEventTrapCodes, code) != std::end(kEventTrapCodes)) {
    instruction.op = Op::kSetTrap;
  } else if (const BuiltinRow* row = FindBuiltin(code)) {
    instruction.op = Op::kCall;
    instruction.aux = static_cast<std::uint16_t>(row - Builtins().data());
  }
  return instruction;
}

std::uint32_t TargetOf(const ProgramMap& map, std::uint32_t line) {
  const std::optional<std::size_t> start = map.LineStart(static_cast<int>(line));
  return start ? static_cast<std::uint32_t>(*start) : kNoTarget;
}

Instruction DecodeOne(const DecodedElement& element, const ProgramMap& map, DecodedProgram& decoded) {
  switch (element.kind) {
    case ElementKind::kLineEnd: return {Op::kLineEnd};
    case ElementKind::kVarRef:
      return {Op::kPushRef, 0, static_cast<std::uint16_t>(KindOfTag(element.tag)), element.operand};
    case ElementKind::kArrayRef:
      decoded.arrays.push_back(ArrayShape{KindOfTag(element.tag), element.operand, element.dims, element.lower1,
                                          element.upper1, element.lower2, element.upper2});
      return {Op::kPushArrayRef, 0, 0, static_cast<std::uint32_t>(decoded.arrays.size() - 1)};
    case ElementKind::kIntConst:
      return {Op::kPushInt, 0, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(element.operand)))};
    case ElementKind::kLongConst: return {Op::kPushLong, 0, 0, element.operand};
    case ElementKind::kRealConst: return {Op::kPushReal, 0, 0, element.operand};
    case ElementKind::kStrConst:
      decoded.texts.push_back(element.text);
      return {Op::kPushText, 0, 0, static_cast<std::uint32_t>(decoded.texts.size() - 1)};
    case ElementKind::kJump: return {Op::kJump, 0, 0, TargetOf(map, element.operand)};
    case ElementKind::kJumpIfFalse: return {Op::kJumpIfFalse, 0, 0, TargetOf(map, element.operand)};
    case ElementKind::kCallSub: return {Op::kGosub, 0, 0, TargetOf(map, element.operand)};
    case ElementKind::kBuiltinCall: return CallInstruction(element);
    case ElementKind::kOperator: return {OperatorOpOf(element.tag), 0, element.tag, 0};
  }
  return {Op::kBadOperator, 0, element.tag, 0};
}

// The comparisons and what each becomes with the JumpIfFalse behind it.
struct CompareJump {
  Op compare;
  Op fused;
};
constexpr CompareJump kCompareJumps[] = {
    {Op::kEqual, Op::kEqualJump},          {Op::kNotEqual, Op::kNotEqualJump},
    {Op::kLess, Op::kLessJump},            {Op::kGreater, Op::kGreaterJump},
    {Op::kLessOrEqual, Op::kLessOrEqualJump}, {Op::kGreaterOrEqual, Op::kGreaterOrEqualJump},
};

// Each operator that also comes with a variable and a constant as its operands.
struct ConstantOperand {
  Op op;
  Op fused;
};
constexpr ConstantOperand kConstantOperands[] = {
    {Op::kAdd, Op::kAddConstant},           {Op::kSubtract, Op::kSubtractConstant},
    {Op::kMultiply, Op::kMultiplyConstant}, {Op::kWholeDivide, Op::kWholeDivideConstant},
    {Op::kModulo, Op::kModuloConstant},
};

bool IsBinaryOperator(Op op) { return op >= Op::kAdd && op <= Op::kBadOperator && op != Op::kNegate && op != Op::kNot && op != Op::kAssign; }

// A reference whose slot fits a fused instruction's 16 bits.
bool IsShortRef(const Instruction& instruction) {
  return instruction.op == Op::kPushRef && instruction.operand <= std::numeric_limits<std::uint16_t>::max();
}

bool IsNumberRef(const Instruction& instruction) {
  return IsShortRef(instruction) && instruction.aux != static_cast<std::uint16_t>(codegen::VariableKind::kString);
}

// The instruction that stands for the elements from `at` on, or the one there when no run
// of them fuses. `opensLine` says which indexes start a parsing line: a run never crosses one.
Instruction Fused(const DecodedProgram& decoded, std::size_t at, const std::vector<bool>& opensLine) {
  const std::vector<Instruction>& code = decoded.code;
  const Instruction& first = code[at];
  const auto within = [&](std::size_t count) {
    if (at + count > code.size()) return false;
    for (std::size_t i = at + 1; i < at + count; ++i) {
      if (opensLine[i]) return false;
    }
    return true;
  };
  if (first.op == Op::kAssign && within(2) && code[at + 1].op == Op::kLineEnd) return {Op::kAssignLineEnd, 0, first.aux, 0};
  if (IsNumberRef(first) && within(6) && code[at + 1].op == Op::kPushRef && code[at + 1].aux == first.aux &&
      code[at + 1].operand == first.operand && code[at + 2].op == Op::kPushInt && code[at + 3].op == Op::kAdd &&
      code[at + 4].op == Op::kAssign && code[at + 5].op == Op::kJump) {
    return {Op::kStepJump, static_cast<std::uint8_t>(first.aux), static_cast<std::uint16_t>(first.operand), code[at + 2].operand};
  }
  if (IsNumberRef(first) && within(2) && code[at + 1].op == Op::kPushArrayRef && decoded.arrays[code[at + 1].operand].dims == 1) {
    return {Op::kPushElement, static_cast<std::uint8_t>(first.aux), static_cast<std::uint16_t>(first.operand), code[at + 1].operand};
  }
  const auto compare = std::ranges::find(kCompareJumps, first.op, &CompareJump::compare);
  if (compare != std::end(kCompareJumps) && within(2) && code[at + 1].op == Op::kJumpIfFalse) {
    return {compare->fused, 0, first.aux, code[at + 1].operand};
  }
  if (IsNumberRef(first) && within(3) && code[at + 1].op == Op::kPushInt) {
    const auto operand = std::ranges::find(kConstantOperands, code[at + 2].op, &ConstantOperand::op);
    if (operand != std::end(kConstantOperands)) {
      return {operand->fused, static_cast<std::uint8_t>(first.aux), static_cast<std::uint16_t>(first.operand), code[at + 1].operand};
    }
  }
  // A FOR loop's test against a constant limit: X c <= JumpIfFalse.
  if (IsNumberRef(first) && within(4) && code[at + 1].op == Op::kPushInt && code[at + 3].op == Op::kJumpIfFalse) {
    const auto limit = std::ranges::find(kCompareJumps, code[at + 2].op, &CompareJump::compare);
    if (limit != std::end(kCompareJumps)) {
      return {limit->fused, static_cast<std::uint8_t>(kVariableWithConstant + first.aux), static_cast<std::uint16_t>(first.operand),
              code[at + 3].operand};
    }
  }
  return first;
}

// X = X + expression: the + (or -) that takes the second reference of X as its left operand,
// found by following the stack depth from behind the two references; nothing when the run
// holds anything but values, array elements, operators and function calls, or leaves the line.
std::optional<std::size_t> AccumulatingOperator(const DecodedProgram& decoded, std::size_t at,
                                                const std::vector<bool>& opensLine) {
  const std::vector<Instruction>& code = decoded.code;
  int depth = 1;  // the second reference of X
  for (std::size_t i = at + 2; i + 1 < code.size() && !opensLine[i]; ++i) {
    const Instruction& instruction = code[i];
    switch (instruction.op) {
      case Op::kPushRef: case Op::kPushInt: case Op::kPushLong: case Op::kPushReal: case Op::kPushText:
        ++depth;
        break;
      case Op::kPushArrayRef:
        depth -= decoded.arrays[instruction.operand].dims - 1;
        break;
      case Op::kNegate: case Op::kNot:
        break;
      case Op::kCall: {
        const bool function = compiler::builtins::BuiltinFunctionResult(static_cast<int>(instruction.operand)).has_value();
        depth -= instruction.argCount - (function ? 1 : 0);
        break;
      }
      default:
        if (!IsBinaryOperator(instruction.op)) return std::nullopt;
        if (depth == 2) {
          const bool accumulates = (instruction.op == Op::kAdd || instruction.op == Op::kSubtract) &&
                                   !opensLine[i + 1] && code[i + 1].op == Op::kAssign;
          return accumulates ? std::optional(i) : std::nullopt;
        }
        --depth;
        break;
    }
    if (depth < 2) return std::nullopt;  // X itself was taken by something else
  }
  return std::nullopt;
}

// X X ... + := [LineEnd]: the start skips the references, the + does the rest. X may be a
// string: S$ = S$ + T$ appends to S$ where it is.
void FuseAccumulation(DecodedProgram& decoded, std::size_t at, const std::vector<bool>& opensLine) {
  std::vector<Instruction>& code = decoded.code;
  const Instruction& first = code[at];
  if (!IsShortRef(first) || code[at + 1].op != Op::kPushRef || code[at + 1].aux != first.aux ||
      code[at + 1].operand != first.operand || opensLine[at + 1]) {
    return;
  }
  const std::optional<std::size_t> consumer = AccumulatingOperator(decoded, at, opensLine);
  if (!consumer) return;
  const bool endsLine = *consumer + 2 < code.size() && !opensLine[*consumer + 2] && code[*consumer + 2].op == Op::kLineEnd;
  code[*consumer] = {Op::kAccumulate, static_cast<std::uint8_t>(first.aux), static_cast<std::uint16_t>(first.operand),
                     static_cast<std::uint32_t>(code[*consumer].op) | (endsLine ? kAccumulateEndsLine : 0u)};
  code[at] = {Op::kAccumulateStart};
}

void FuseRuns(DecodedProgram& decoded, const ProgramMap& map) {
  std::vector<bool> opensLine(decoded.code.size(), false);
  for (int line = 1; line <= map.lastParsingLine(); ++line) {
    if (const std::optional<std::size_t> start = map.LineStart(line); start && *start < opensLine.size()) opensLine[*start] = true;
  }
  for (std::size_t at = 0; at < decoded.code.size(); ++at) {
    decoded.code[at] = Fused(decoded, at, opensLine);
    if (decoded.code[at].op == Op::kPushRef) FuseAccumulation(decoded, at, opensLine);
  }
}

}  // namespace

codegen::VariableKind KindOfTag(std::uint8_t tag) {
  const auto scalar = std::find(codegen::kScalarTags.begin(), codegen::kScalarTags.end(), tag);
  if (scalar != codegen::kScalarTags.end()) return static_cast<codegen::VariableKind>(scalar - codegen::kScalarTags.begin());
  const auto array = std::find(codegen::kArrayTags.begin(), codegen::kArrayTags.end(), tag);
  return static_cast<codegen::VariableKind>(array - codegen::kArrayTags.begin());
}

DecodedProgram Decode(const codegen::ObjectProgram& program, const ProgramMap& map) {
  DecodedProgram decoded;
  decoded.code.reserve(program.elements.size() + 1);
  for (const DecodedElement& element : program.elements) decoded.code.push_back(DecodeOne(element, map, decoded));
  decoded.code.push_back({Op::kPastEnd});
  FuseRuns(decoded, map);
  return decoded;
}

}  // namespace zepbc::simulator
