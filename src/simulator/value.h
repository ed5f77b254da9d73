#pragma once

// The values of the simulated machine: the four variable types of the object program
// (16-bit integer, 32-bit long, single-precision real, byte string) and the reference to a
// storage slot that a variable element pushes before an assignment or INPUT consumes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "codegen/elements.h"

namespace zepbc::simulator {

using codegen::VariableKind;

// A storage slot of one type: what a variable or array element pushes.
struct SlotRef {
  VariableKind kind = VariableKind::kInteger;
  std::uint32_t slot = 0;
  bool operator==(const SlotRef&) const = default;
};

// One entry of the value stack. Integers are held as int16, longs as int32, reals as float,
// exactly as storage holds them, so every intermediate result is what a slot could keep.
using Value = std::variant<std::int16_t, std::int32_t, float, std::string>;
using StackEntry = std::variant<Value, SlotRef>;

// Strings are limited to what a string constant can hold (its length is one byte); a longer
// result is a runtime error rather than a silent cut.
inline constexpr std::size_t kMaxStringLength = 255;

// A runtime error: the message a program stops with.
struct RuntimeError {
  std::string message;
};

inline bool IsString(const Value& value) { return std::holds_alternative<std::string>(value); }
inline bool IsReal(const Value& value) { return std::holds_alternative<float>(value); }

// The value as a double (numbers only; a string gives 0).
double AsDouble(const Value& value);

// Real to whole number: halves away from zero.
double RoundHalfAway(double value);

// A number made an integer or long for the integer operators: reals are rounded. Strings and
// values beyond 32 bits are an error.
std::optional<std::int32_t> AsWhole(const Value& value);

// The narrowest of integer or long that holds `value`; nothing when it needs more than 32 bits.
std::optional<Value> WholeValue(std::int64_t value);

// A number converted for a slot of `kind` (integer, long or real): reals rounded, the
// range checked. Strings are refused.
std::optional<Value> ConvertForSlot(const Value& value, VariableKind kind);

// How PRINT and STR show a value. Integers and longs in plain decimal; reals with up to
// `decimals` digits after the point, trailing zeros removed (decimals < 0: 7 significant
// digits, the precision of a single).
std::string FormatValue(const Value& value, int decimals = -1);

// The longest number at the start of the text (after blanks), as VAL and INPUT read it:
// whole numbers as integer or long, anything with a point or an exponent as a real; 0 when
// the text starts with no number.
Value NumberFromText(const std::string& text);

// The default value of a slot of `kind`.
Value DefaultValue(VariableKind kind);

}  // namespace zepbc::simulator
