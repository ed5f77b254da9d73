#pragma once

// What a monitor sends for the lines a user types: each line without its own line break,
// followed by the chosen line end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/line_end.h"

namespace zepbc::monitor {

// The bytes that go out for one typed line (given without its line break).
std::vector<std::uint8_t> OutgoingLine(std::string_view line, LineEnd end);

// Cuts input that arrives in pieces (a pipe, a console) into lines at LF; a CR before the LF
// belongs to the line break, not to the line.
class TypedLines {
 public:
  // The lines that `piece` completes.
  std::vector<std::string> Feed(std::string_view piece);
  // The unfinished last line at the end of the input, if any.
  std::vector<std::string> Finish();

 private:
  std::string pending_;
};

}  // namespace zepbc::monitor
