#include "base/printable_text.h"

#include <array>

#include "base/system_file.h"

namespace zepbc::base {

namespace {

struct NamedEscape {
  char character;
  char name;  // the letter after the backslash
};

constexpr std::array<NamedEscape, 8> kNamedEscapes = {{
    {'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}, {'\\', '\\'},
}};

constexpr unsigned char kDelete = 0x7F;

bool IsControl(unsigned char c) { return c < 0x20 || c == kDelete; }

// A byte without a named escape becomes two hex digits, high half first: 0x1B splits into 1 and
// 11, which gives \x1b.
void AppendEscaped(std::string& out, char c) {
  for (const NamedEscape& escape : kNamedEscapes) {
    if (escape.character == c) {
      out += '\\';
      out += escape.name;
      return;
    }
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

namespace {

// A backslash is escaped so that an escape cannot be mistaken for text; where it is the
// system's path separator (Windows), no file name holds one, and a path keeps it as it is.
std::string Printable(std::string_view text, bool escapeBackslash) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (IsControl(static_cast<unsigned char>(c)) || (c == '\\' && escapeBackslash)) {
      AppendEscaped(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string PrintableText(std::string_view text) { return Printable(text, true); }

std::string PrintablePath(const std::filesystem::path& path) {
  constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == L'\\';
  return Printable(system::PathText(path), !kBackslashSeparates);
}

}  // namespace zepbc::base
