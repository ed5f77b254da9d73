#pragma once

// Tag bytes of the code area's elements. The tag alone tells an element's size, except for
// an array reference, whose dimension-count byte adds the second pair of bounds.
//
//   element       tag                 bytes after the tag                      size
//   LineEnd       0A                  -                                        1
//   VarRef        i l f s             u16 slot                                 3
//   ArrayRef      A B C D             u16 slot, u8 d, u16 lo1, u16 hi1,        8 / 12
//                                     (d = 2: u16 lo2, u16 hi2)
//   IntConst      I                   u16 value                                3
//   LongConst     L                   u32 value                                5
//   RealConst     F                   IEEE-754 single                          5
//   StrConst      S                   u8 n, n bytes of text                    n + 2
//   Jump          J                   u16 parsing line                         3
//   JumpIfFalse   K                   u16 parsing line                         3
//   CallSub       G                   u16 parsing line                         3
//   BuiltinCall   40 / 7F             u8 code, u8 ArgByte                      3
//   Operator      see kOperators      -                                        1

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "language/token_codes.h"

namespace zepbc::codegen {

inline constexpr std::uint8_t kTagLineEnd = 0x0A;
inline constexpr std::uint8_t kTagIntConst = 'I';
inline constexpr std::uint8_t kTagLongConst = 'L';
inline constexpr std::uint8_t kTagRealConst = 'F';
inline constexpr std::uint8_t kTagStrConst = 'S';
inline constexpr std::uint8_t kTagJump = 'J';
inline constexpr std::uint8_t kTagJumpIfFalse = 'K';
inline constexpr std::uint8_t kTagCallSub = 'G';
inline constexpr std::uint8_t kTagCall = 0x40;
inline constexpr std::uint8_t kTagExtendedCall = 0x7F;

// The four variable types in the order of the header's slot words; their tags.
enum class VariableKind : int { kInteger = 0, kLong = 1, kReal = 2, kString = 3 };
inline constexpr std::array<std::uint8_t, 4> kScalarTags = {'i', 'l', 'f', 's'};
inline constexpr std::array<std::uint8_t, 4> kArrayTags = {'A', 'B', 'C', 'D'};

// Operators are written as one byte in their postfix position; the byte is the code the
// lexer gives the operator token.
struct OperatorRow {
  std::uint8_t byte;
  std::string_view source;  // as written in a program
  int operands;
};

inline constexpr OperatorRow kOperators[] = {
    {0x2B, "+", 2},   {0x2D, "-", 2},   {0x2A, "*", 2},   {0x2F, "/", 2},    {0x5C, "\\", 2},
    {0x25, "MOD", 2}, {0x5E, "^", 2},   {0x5F, "-", 1},   {0x3D, "=", 2},    {0x21, "<>", 2},
    {0x3C, "<", 2},   {0x3E, ">", 2},   {0x7B, "<=", 2},  {0x7D, ">=", 2},   {0x26, "AND", 2},
    {0x7C, "OR", 2},  {0x78, "XOR", 2}, {0x7E, "NOT", 1}, {0x3A, ":=", 2},
};

constexpr std::optional<OperatorRow> FindOperator(std::uint8_t byte) {
  for (const OperatorRow& row : kOperators) {
    if (row.byte == byte) return row;
  }
  return std::nullopt;
}

// A call element: its prefix, the low byte of the built-in's code and its ArgByte, the
// number of argument values the call takes off the stack.
struct CallElement {
  std::uint8_t prefix = 0;
  std::uint8_t codeByte = 0;
  std::uint8_t argByte = 0;
};

constexpr CallElement MakeCallElement(int code, std::uint8_t argByte) {
  const std::uint8_t prefix = code >= language::token::kFirstExtendedKeyword ? kTagExtendedCall : kTagCall;
  return {prefix, static_cast<std::uint8_t>(code & 0xFF), argByte};
}

// The built-in code that a call element names: the extended prefix adds 512; a plain code
// byte below 128 stands for a code of 256 and above (plain codes lie in 128..365).
constexpr int CallCodeFromBytes(std::uint8_t prefix, std::uint8_t codeByte) {
  if (prefix == kTagExtendedCall) return language::token::kFirstExtendedKeyword + codeByte;
  return codeByte >= 128 ? codeByte : codeByte + 256;
}

}  // namespace zepbc::codegen
