#pragma once

#include <array>
#include <cstdint>

namespace zepbc::compiler {

// The lexer's class of every byte value. The values are bit flags: identifier characters
// are those with kLetter or kDigit.
enum CharClass : std::uint8_t {
  kInvalid = 0,
  kBlank = 1,
  kLineFeedClass = 2,
  kLetter = 4,
  kDigit = 8,
  kOperatorChar = 16,
  kPunctuation = 32,
  kFileEndClass = 64,
};

constexpr std::array<CharClass, 256> BuildCharClasses() {
  std::array<CharClass, 256> classes{};  // everything not named below is invalid
  for (int byte : {0x09, 0x0B, 0x0C, 0x0D, 0x1A, 0x20}) classes[byte] = kBlank;
  // National characters are blanks outside string constants and comments.
  for (int byte = 0x7F; byte <= 0xFE; ++byte) classes[byte] = kBlank;
  classes[0x0A] = kLineFeedClass;
  for (int byte = 'A'; byte <= 'Z'; ++byte) classes[byte] = kLetter;
  for (int byte = 'a'; byte <= 'z'; ++byte) classes[byte] = kLetter;
  classes['_'] = kLetter;
  for (int byte = '0'; byte <= '9'; ++byte) classes[byte] = kDigit;
  for (char c : {'*', '+', '-', '/', '<', '=', '>', '\\', '^'}) classes[static_cast<std::uint8_t>(c)] = kOperatorChar;
  for (char c : {'!', '"', '$', '%', '&', '\'', '(', ')', ',', '.', ':', ';'}) {
    classes[static_cast<std::uint8_t>(c)] = kPunctuation;
  }
  classes[0xFF] = kFileEndClass;
  return classes;
}

inline constexpr std::array<CharClass, 256> kCharClasses = BuildCharClasses();

constexpr CharClass ClassOf(std::uint8_t byte) { return kCharClasses[byte]; }
constexpr bool IsIdentifierChar(std::uint8_t byte) {
  return (ClassOf(byte) & (kLetter | kDigit)) != 0;
}

static_assert(ClassOf('#') == kInvalid && ClassOf('?') == kInvalid && ClassOf('@') == kInvalid);
static_assert(ClassOf('[') == kInvalid && ClassOf(']') == kInvalid && ClassOf('`') == kInvalid);
static_assert(ClassOf('{') == kInvalid && ClassOf('~') == kInvalid && ClassOf(0x1B) == kInvalid);
static_assert(ClassOf(0x80) == kBlank && ClassOf(0xFE) == kBlank && ClassOf(0x7F) == kBlank);

}  // namespace zepbc::compiler
