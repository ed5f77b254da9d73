/*
 * Gives the machine and the operators their error texts, which end up in Machine::error() and in
 * the session's status line.
 */
#pragma once

// The runtime error messages, in one place.

#include <string_view>

namespace zepbc::simulator::messages {

inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kSubscript = "Subscript out of range";
inline constexpr std::string_view kStringTooLong = "String too long";
inline constexpr std::string_view kReturnWithoutGosub = "RETURN without GOSUB";
inline constexpr std::string_view kGosubTooDeep = "GOSUB nested too deeply";
// For the value stack reaching kMaxStackEntries; too many nested GOSUBs have their own text.
inline constexpr std::string_view kStackOverflow = "Expression too complex";
inline constexpr std::string_view kMissingOperand = "Missing operand";
inline constexpr std::string_view kNotAVariable = "Not a variable";
inline constexpr std::string_view kBadSlot = "Variable outside the program's storage";
// Also used when a label's value is not a whole number.
inline constexpr std::string_view kNoSuchLine = "Jump to a parsing line the program does not have";
// Set directly by Step, not thrown.
inline constexpr std::string_view kPastEnd = "Program ends without STOP";
inline constexpr std::string_view kIllegalArgument = "Illegal function call";

}  // namespace zepbc::simulator::messages
