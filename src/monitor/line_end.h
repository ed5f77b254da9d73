#pragma once

// The line end a monitor sends after each line the user types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zepbc::monitor {

enum class LineEnd : std::uint8_t { kNone, kCr, kLf, kCrLf };

struct LineEndRow {
  LineEnd end;
  std::string_view name;   // the command line's word
  std::string_view label;  // the window's list text
  std::string_view bytes;  // what goes out after the line
};

// Terminal programs read a line up to CR, so CR comes first and is the default.
inline constexpr LineEndRow kLineEnds[] = {
    {LineEnd::kCr, "cr", "CR", "\r"},
    {LineEnd::kLf, "lf", "LF", "\n"},
    {LineEnd::kCrLf, "crlf", "CR LF", "\r\n"},
    {LineEnd::kNone, "none", "None", ""},
};

inline constexpr LineEnd kDefaultLineEnd = LineEnd::kCr;

// The rows' names, in row order, for an option's choices.
inline constexpr auto kLineEndNames = [] {
  std::array<std::string_view, std::size(kLineEnds)> names{};
  for (std::size_t index = 0; index < names.size(); ++index) names[index] = kLineEnds[index].name;
  return names;
}();

constexpr const LineEndRow& RowOf(LineEnd end) {
  for (const LineEndRow& row : kLineEnds) {
    if (row.end == end) return row;
  }
  return kLineEnds[0];
}

constexpr std::string_view BytesOf(LineEnd end) { return RowOf(end).bytes; }

}  // namespace zepbc::monitor
