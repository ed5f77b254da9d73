#pragma once

// The object program's elements decoded once, before the run, into what the machine needs to
// carry each out: one 8-byte instruction per element, at the element's own index, so that
// every index the machine keeps (a GOSUB's return, a line's start) means the same element.
//
//   Instruction   op (1) | argCount (1) | aux (2) | operand (4)
//
//   op            operand                              aux
//   kPushRef      the slot                             the variable kind
//   kPushArrayRef the row of `arrays`                  -
//   kPushInt/Long the value                            -
//   kPushReal     the value's bits                     -
//   kPushText     the row of `texts`                   -
//   kJump...      the element the parsing line starts  -
//                 at; kNoTarget: no such line (an error when it is taken)
//   kCall         the call code                        the row of Builtins()
//   kNotPerformed, kSetTrap, control calls: the call code
//   operators     -                                    the operator's byte
//   kStepJump     the constant                         the slot (the kind in argCount)
//   kAddConstant.. the constant                         the slot (the kind in argCount)
//   kAccumulate   the op (+ or -), bit 8: a line end   the slot (the kind in argCount)
//   kPushElement  the row of `arrays`                  the slot of X (the kind in argCount)
//   kLessJump...  as the JumpIfFalse                   the comparison's byte; or, with
//                 argCount kVariableWithConstant + kind, the slot of X in X c < JumpIfFalse

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codegen/elements.h"
#include "codegen/object_reader.h"
#include "simulator/program_map.h"

namespace zepbc::simulator {

enum class Op : std::uint8_t {
  kLineEnd,
  kPushRef,
  kPushArrayRef,
  kPushInt,
  kPushLong,
  kPushReal,
  kPushText,
  kJump,
  kJumpIfFalse,
  kGosub,
  kCall,          // a built-in the simulator performs
  kNotPerformed,  // any other built-in
  kSetTrap,       // an ON event form: the GOSUB behind it names the handler
  kStop,
  kReturn,
  kInput,
  kOnGosub,
  kOnGoto,
  // Operators, one op each.
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kWholeDivide,
  kModulo,
  kPower,
  kNegate,
  kEqual,
  kNotEqual,
  kLess,
  kGreater,
  kLessOrEqual,
  kGreaterOrEqual,
  kAnd,
  kOr,
  kXor,
  kNot,
  kAssign,
  kBadOperator,  // a byte no operator has
  kPastEnd,      // behind the last element: the program ran off its end
  // Fused: one instruction for a run of elements of one parsing line that loops meet all the
  // time. It stands at the run's first index; the elements it covers keep their own
  // instructions behind it, so a run entered in the middle (a RETURN lands there) is exact.
  kAssignLineEnd,  // := , LineEnd
  kStepJump,       // X X c + := Jump: a FOR loop's NEXT (X a number, c an integer constant)
  kEqualJump,      // a comparison, then JumpIfFalse
  kNotEqualJump,
  kLessJump,
  kGreaterJump,
  kLessOrEqualJump,
  kGreaterOrEqualJump,
  // X c op: an operator on a number variable and an integer constant.
  kAddConstant,
  kSubtractConstant,
  kMultiplyConstant,
  kWholeDivideConstant,
  kModuloConstant,
  kPushElement,  // X A(): a one-dimensional element, X a number variable
  // X = X + expression (or -), X a number or a string: the two references of X are not pushed (kAccumulateStart),
  // and the + takes X itself as its left operand and stores the result (kAccumulate, with
  // the := and, when it follows, the line end).
  kAccumulateStart,
  kAccumulate,
};

// A fused comparison's argCount when it compares a number variable with an integer constant
// (the kind added to it) rather than two values on the stack.
inline constexpr std::uint8_t kVariableWithConstant = 1;

// kAccumulate's operand: the + or - in its low byte, and this bit when a line end follows the :=.
inline constexpr std::uint32_t kAccumulateEndsLine = 0x100;

// The elements a kStepJump stands for.
inline constexpr std::uint64_t kStepJumpElements = 6;

struct Instruction {
  Op op = Op::kPastEnd;
  std::uint8_t argCount = 0;
  std::uint16_t aux = 0;
  std::uint32_t operand = 0;
};
static_assert(sizeof(Instruction) == 8);

inline constexpr std::uint32_t kNoTarget = std::numeric_limits<std::uint32_t>::max();

// An array reference's shape: the first slot and the declared bounds.
struct ArrayShape {
  codegen::VariableKind kind = codegen::VariableKind::kInteger;
  std::uint32_t base = 0;
  std::uint8_t dims = 0;
  std::int32_t lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
};

struct DecodedProgram {
  std::vector<Instruction> code;  // one per element, then kPastEnd
  std::vector<std::string> texts;  // string constants
  std::vector<ArrayShape> arrays;
};

DecodedProgram Decode(const codegen::ObjectProgram& program, const ProgramMap& map);

// The kind of variable a reference element's tag names.
codegen::VariableKind KindOfTag(std::uint8_t tag);

}  // namespace zepbc::simulator
