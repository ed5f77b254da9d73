/*
 * Carries machine values between their stored types and the doubles, whole numbers and text used
 * to compute, store and show them. Numbers go through AsDouble, since a double holds an int16, an
 * int32 or a float exactly. Conversions to whole numbers round first and test the range before the
 * narrowing cast; a value that does not fit comes back as an empty optional. Nothing is kept
 * between calls.
 */
#include "simulator/value.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zepbc::simulator {

namespace {

// Digits of a real in PRINT when the program set no precision: what a single holds.
constexpr int kRealSignificantDigits = 7;

std::string TrimFraction(std::string text) {
  // Zeros may be cut only after a point: "100" would become "1", and "1.5e+10" would lose the last
  // digit of its exponent.
  if (text.find('.') == std::string::npos || text.find('e') != std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // -0.001 at two decimals prints as "-0.00" and is down to "-0" by now.
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

double AsDouble(const Value& value) {
  if (const auto* integer = std::get_if<std::int16_t>(&value)) return *integer;
  if (const auto* longValue = std::get_if<std::int32_t>(&value)) return *longValue;
  if (const auto* real = std::get_if<float>(&value)) return *real;
  return 0;
}

double RoundHalfAway(double value) { return std::round(value); }

std::optional<std::int32_t> AsWhole(const Value& value) {
  if (IsString(value)) return std::nullopt;
  if (!IsReal(value)) return static_cast<std::int32_t>(AsDouble(value));
  const double rounded = RoundHalfAway(AsDouble(value));
  // Written as a negated "inside the range" so that NaN, which fails every comparison, is refused
  // too; casting it or an outside value would be undefined.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

// 32767 stays an integer, 32768 becomes a long, and 2147483648 gives nothing.
std::optional<Value> WholeValue(std::int64_t value) {
  if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
    return Value(static_cast<std::int16_t>(value));
  }
  if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    return Value(static_cast<std::int32_t>(value));
  }
  return std::nullopt;
}

std::optional<Value> ConvertForSlot(const Value& value, VariableKind kind) {
  if (IsString(value)) {
    if (kind == VariableKind::kString) return value;
    return std::nullopt;
  }
  if (kind == VariableKind::kString) return std::nullopt;
  // A long beyond 24 bits can lose its last digits here: 16777217 is stored as 16777216.
  if (kind == VariableKind::kReal) return Value(static_cast<float>(AsDouble(value)));
  // The range tests below look at the rounded number: 32767.4 fits an integer, 32767.5 becomes
  // 32768 and is refused.
  const double rounded = RoundHalfAway(AsDouble(value));
  if (kind == VariableKind::kInteger) {
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max())) {
      return std::nullopt;
    }
    return Value(static_cast<std::int16_t>(rounded));
  }
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return Value(static_cast<std::int32_t>(rounded));
}

std::string FormatValue(const Value& value, int decimals) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (!IsReal(value)) return std::to_string(static_cast<std::int64_t>(AsDouble(value)));
  const double real = AsDouble(value);
  if (std::isnan(real)) return "NaN";
  if (std::isinf(real)) return real < 0 ? "-Inf" : "Inf";
  // The largest float has 39 digits before the point; with sign, point, 15 decimals and the ending
  // zero byte that is 57 bytes. The cap of 15 decimals below keeps it so.
  char buffer[64];
  if (decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 15), real);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*g", kRealSignificantDigits, real);
  }
  return TrimFraction(buffer);
}

// The longest number at the start of the text (after blanks): whole numbers as integer or
// long, anything with a point or an exponent as a real.
Value NumberFromText(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  // strtod moves `end` only when it read a number. It also accepts "inf" and "nan" and overflows
  // to infinity, and those count as 0 here.
  if (end == begin || !std::isfinite(parsed)) return std::int16_t{0};
  const std::string_view digits(begin, static_cast<std::size_t>(end - begin));
  // strtod reads hexadecimal as well, so x and p mark a real too: "0x1F" gives the real 31.
  const bool whole = digits.find_first_of(".eExXpP") == std::string_view::npos;
  if (whole) {
    // The clamp keeps the cast to 64 bits defined. A clamped number is still far beyond 32 bits,
    // so WholeValue returns nothing and the text becomes a real, as "3000000000" does.
    if (std::optional<Value> value = WholeValue(static_cast<std::int64_t>(std::clamp(parsed, -9e18, 9e18)))) {
      return *value;
    }
  }
  return static_cast<float>(parsed);
}

Value DefaultValue(VariableKind kind) {
  switch (kind) {
    case VariableKind::kInteger: return std::int16_t{0};
    case VariableKind::kLong: return std::int32_t{0};
    case VariableKind::kReal: return 0.0F;
    case VariableKind::kString: return std::string();
  }
  return std::int16_t{0};
}

}  // namespace zepbc::simulator
