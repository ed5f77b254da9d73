/*
 * Evaluates one operator on values already taken from the stack, choosing a family of operators by
 * the code byte. The families check the operand types first and compute in 64-bit integers or
 * doubles. WholeResult and RealResult then narrow the outcome, and that is where an overflow is
 * found. Two 16-bit integers give a 16-bit result; whole results with any other operands are
 * 32-bit.
 */
#include "simulator/operators.h"

#include <cmath>
#include <string>

#include "simulator/messages.h"

namespace zepbc::simulator {

namespace {

[[noreturn]] void Fail(std::string_view message) { throw RuntimeError{std::string(message)}; }

bool BothIntegers(const Value& a, const Value& b) {
  return std::holds_alternative<std::int16_t>(a) && std::holds_alternative<std::int16_t>(b);
}

void RequireNumbers(const Value& a, const Value& b) {
  if (IsString(a) || IsString(b)) Fail(messages::kTypeMismatch);
}

// An exact whole-number result in the type the operands decide.
Value WholeResult(std::int64_t result, bool integerResult) {
  // Integers do not widen by themselves: 32767 + 1 overflows when both are integers, but gives
  // 32768 when one is a long.
  if (integerResult) {
    if (result < INT16_MIN || result > INT16_MAX) Fail(messages::kOverflow);
    return static_cast<std::int16_t>(result);
  }
  if (result < INT32_MIN || result > INT32_MAX) Fail(messages::kOverflow);
  return static_cast<std::int32_t>(result);
}

Value RealResult(double result) {
  const auto single = static_cast<float>(result);
  // Catches infinity and also NaN, so a negative number raised to 0.5 is reported as an overflow.
  if (!std::isfinite(single)) Fail(messages::kOverflow);
  return single;
}

std::int64_t Whole(const Value& value) {
  const std::optional<std::int32_t> whole = AsWhole(value);
  if (!whole) Fail(IsString(value) ? messages::kTypeMismatch : messages::kOverflow);
  return *whole;
}

// + - *: exact for whole numbers, single precision as soon as a real takes part.
Value Arithmetic(std::uint8_t op, const Value& a, const Value& b) {
  // Strings can only be joined. A string paired with a number falls through to RequireNumbers and
  // fails there.
  if (op == '+' && IsString(a) && IsString(b)) {
    std::string joined = std::get<std::string>(a) + std::get<std::string>(b);
    if (joined.size() > kMaxStringLength) Fail(messages::kStringTooLong);
    return joined;
  }
  RequireNumbers(a, b);
  if (IsReal(a) || IsReal(b)) {
    // Computed in double and rounded to single once, at the end.
    const double x = AsDouble(a), y = AsDouble(b);
    return RealResult(op == '+' ? x + y : op == '-' ? x - y : x * y);
  }
  // A double holds each 32-bit whole number exactly, and even the product of two of them fits in
  // 64 bits.
  const auto x = static_cast<std::int64_t>(AsDouble(a)), y = static_cast<std::int64_t>(AsDouble(b));
  return WholeResult(op == '+' ? x + y : op == '-' ? x - y : x * y, BothIntegers(a, b));
}

Value Divide(const Value& a, const Value& b) {
  RequireNumbers(a, b);
  // The result is a real even for whole operands: 7 / 2 gives 3.5 and 6 / 2 gives 3.0.
  if (AsDouble(b) == 0) Fail(messages::kDivisionByZero);
  return RealResult(AsDouble(a) / AsDouble(b));
}

// The backslash and MOD: whole numbers, truncating toward zero (C++ does the same).
Value WholeDivision(std::uint8_t op, const Value& a, const Value& b) {
  RequireNumbers(a, b);
  const std::int64_t x = Whole(a), y = Whole(b);
  if (y == 0) Fail(messages::kDivisionByZero);
  return WholeResult(op == '\\' ? x / y : x % y, BothIntegers(a, b));
}

Value Power(const Value& a, const Value& b) {
  RequireNumbers(a, b);
  return RealResult(std::pow(AsDouble(a), AsDouble(b)));
}

// True is -1, all bits set, so the bitwise operators also work as logical ones: inverting -1 gives
// 0.
Value Truth(bool condition) { return static_cast<std::int16_t>(condition ? -1 : 0); }

int Compare(const Value& a, const Value& b) {
  if (IsString(a) != IsString(b)) Fail(messages::kTypeMismatch);
  if (IsString(a)) {
    // Compared byte by byte; when one string begins the other, the shorter is less: "AB" < "ABC".
    const int order = std::get<std::string>(a).compare(std::get<std::string>(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  const double x = AsDouble(a), y = AsDouble(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

Value Relation(std::uint8_t op, const Value& a, const Value& b) {
  const int order = Compare(a, b);
  switch (op) {
    case '=': return Truth(order == 0);
    case '!': return Truth(order != 0);
    case '<': return Truth(order < 0);
    case '>': return Truth(order > 0);
    case '{': return Truth(order <= 0);
    default: return Truth(order >= 0);  // '}'
  }
}

Value Logical(std::uint8_t op, const Value& a, const Value& b) {
  RequireNumbers(a, b);
  const std::int64_t x = Whole(a), y = Whole(b);
  // Works on the bits: 12 & 10 gives 8, and with operands of -1 and 0 the result is again -1 or 0.
  const std::int64_t result = op == '&' ? (x & y) : op == '|' ? (x | y) : (x ^ y);
  return WholeResult(result, BothIntegers(a, b));
}

}  // namespace

Value ApplyBinary(std::uint8_t op, const Value& left, const Value& right) {
  switch (op) {
    case '+': case '-': case '*': return Arithmetic(op, left, right);
    case '/': return Divide(left, right);
    case '\\': case '%': return WholeDivision(op == '\\' ? '\\' : '%', left, right);
    case '^': return Power(left, right);
    case '=': case '!': case '<': case '>': case '{': case '}': return Relation(op, left, right);
    case '&': case '|': case 'x': return Logical(op, left, right);
    default: Fail(messages::kIllegalArgument);
  }
}

Value ApplyUnary(std::uint8_t op, const Value& operand) {
  if (IsString(operand)) Fail(messages::kTypeMismatch);
  if (op == '~') {
    const std::int64_t inverted = ~Whole(operand);
    return WholeResult(inverted, std::holds_alternative<std::int16_t>(operand));
  }
  // Negating a float cannot overflow, so no range check is needed. A whole number does need one:
  // -(-32768) does not fit an integer.
  if (IsReal(operand)) return -std::get<float>(operand);
  return WholeResult(-static_cast<std::int64_t>(AsDouble(operand)), std::holds_alternative<std::int16_t>(operand));
}

}  // namespace zepbc::simulator
