#pragma once

// The operators on two numbers, carried out on cells without a Value in between: what loops
// spend their time on. They follow the conventions exactly as ApplyBinary does (a test holds
// the two side by side); what they do not take (a string, ^, whole-number operators on reals)
// gives nothing, and the machine asks ApplyBinary.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "simulator/cell.h"
#include "simulator/instructions.h"
#include "simulator/messages.h"
#include "simulator/value.h"

namespace zepbc::simulator {

[[noreturn]] inline void FailWith(std::string_view message) { throw RuntimeError{std::string(message)}; }

// An exact whole-number result in the type the operands decide.
inline Cell WholeCell(std::int64_t result, bool integerResult) {
  if (integerResult) {
    if (result < INT16_MIN || result > INT16_MAX) FailWith(messages::kOverflow);
    return Cell::Integer(static_cast<std::int32_t>(result));
  }
  if (result < INT32_MIN || result > INT32_MAX) FailWith(messages::kOverflow);
  return Cell::Long(static_cast<std::int32_t>(result));
}

inline Cell RealCell(double result) {
  const auto single = static_cast<float>(result);
  if (!std::isfinite(single)) FailWith(messages::kOverflow);
  return Cell::Real(single);
}

inline Cell TruthCell(bool condition) { return Cell::Integer(condition ? -1 : 0); }

inline int NumericOrder(const Cell& a, const Cell& b) {
  const double x = a.AsDouble(), y = b.AsDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}

// `a` and `b` are numbers (loaded, not references).
inline std::optional<Cell> NumericBinary(Op op, const Cell& a, const Cell& b) {
  const bool whole = a.IsWhole() && b.IsWhole();
  const bool integers = a.tag == CellTag::kInteger && b.tag == CellTag::kInteger;
  const std::int64_t x = a.whole, y = b.whole;
  switch (op) {
    case Op::kAdd:
      return whole ? WholeCell(x + y, integers) : RealCell(a.AsDouble() + b.AsDouble());
    case Op::kSubtract:
      return whole ? WholeCell(x - y, integers) : RealCell(a.AsDouble() - b.AsDouble());
    case Op::kMultiply:
      return whole ? WholeCell(x * y, integers) : RealCell(a.AsDouble() * b.AsDouble());
    case Op::kDivide:
      if (b.AsDouble() == 0) FailWith(messages::kDivisionByZero);
      return RealCell(a.AsDouble() / b.AsDouble());
    case Op::kWholeDivide:
    case Op::kModulo:
      if (!whole) return std::nullopt;
      if (y == 0) FailWith(messages::kDivisionByZero);
      return WholeCell(op == Op::kModulo ? x % y : x / y, integers);
    case Op::kEqual: return TruthCell(NumericOrder(a, b) == 0);
    case Op::kNotEqual: return TruthCell(NumericOrder(a, b) != 0);
    case Op::kLess: return TruthCell(NumericOrder(a, b) < 0);
    case Op::kGreater: return TruthCell(NumericOrder(a, b) > 0);
    case Op::kLessOrEqual: return TruthCell(NumericOrder(a, b) <= 0);
    case Op::kGreaterOrEqual: return TruthCell(NumericOrder(a, b) >= 0);
    case Op::kAnd: return whole ? std::optional(WholeCell(x & y, integers)) : std::nullopt;
    case Op::kOr: return whole ? std::optional(WholeCell(x | y, integers)) : std::nullopt;
    case Op::kXor: return whole ? std::optional(WholeCell(x ^ y, integers)) : std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace zepbc::simulator
