#pragma once

// The operators on two numbers, carried out on cells without a Value in between: what loops
// spend their time on. They follow the conventions exactly as ApplyBinary does (a test holds
// the two side by side); what they do not take (a string, ^, whole-number operators on reals)
// gives nothing, and the machine asks ApplyBinary.

#include <cmath>
#include <cstdint>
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

// `a` and `b` are numbers (loaded, not references); false leaves the operator to ApplyBinary.
template <Op op>
inline bool NumericBinary(const Cell& a, const Cell& b, Cell& result) {
  const bool whole = a.IsWhole() && b.IsWhole();
  const bool integers = a.tag() == CellTag::kInteger && b.tag() == CellTag::kInteger;
  const std::int64_t x = a.whole(), y = b.whole();
  if constexpr (op == Op::kAdd) {
    result = whole ? WholeCell(x + y, integers) : RealCell(a.AsDouble() + b.AsDouble());
  } else if constexpr (op == Op::kSubtract) {
    result = whole ? WholeCell(x - y, integers) : RealCell(a.AsDouble() - b.AsDouble());
  } else if constexpr (op == Op::kMultiply) {
    result = whole ? WholeCell(x * y, integers) : RealCell(a.AsDouble() * b.AsDouble());
  } else if constexpr (op == Op::kDivide) {
    if (b.AsDouble() == 0) FailWith(messages::kDivisionByZero);
    result = RealCell(a.AsDouble() / b.AsDouble());
  } else if constexpr (op == Op::kWholeDivide || op == Op::kModulo) {
    if (!whole) return false;
    if (y == 0) FailWith(messages::kDivisionByZero);
    result = WholeCell(op == Op::kModulo ? x % y : x / y, integers);
  } else if constexpr (op == Op::kEqual) {
    result = TruthCell(NumericOrder(a, b) == 0);
  } else if constexpr (op == Op::kNotEqual) {
    result = TruthCell(NumericOrder(a, b) != 0);
  } else if constexpr (op == Op::kLess) {
    result = TruthCell(NumericOrder(a, b) < 0);
  } else if constexpr (op == Op::kGreater) {
    result = TruthCell(NumericOrder(a, b) > 0);
  } else if constexpr (op == Op::kLessOrEqual) {
    result = TruthCell(NumericOrder(a, b) <= 0);
  } else if constexpr (op == Op::kGreaterOrEqual) {
    result = TruthCell(NumericOrder(a, b) >= 0);
  } else if constexpr (op == Op::kAnd || op == Op::kOr || op == Op::kXor) {
    if (!whole) return false;
    result = WholeCell(op == Op::kAnd ? (x & y) : op == Op::kOr ? (x | y) : (x ^ y), integers);
  } else {
    return false;  // ^ and a byte no operator has
  }
  return true;
}

}  // namespace zepbc::simulator
