#pragma once

// Where each parsing line of an object program starts among its decoded elements, and the
// way back: the parsing line and the source line of any element.

#include <cstddef>
#include <optional>
#include <vector>

#include "codegen/object_reader.h"

namespace zepbc::simulator {

class ProgramMap {
 public:
  explicit ProgramMap(const codegen::ObjectProgram& program);

  // The element index at which parsing line `line` starts (elements.size() when it starts at
  // the end of the code), or nothing when the program has no such line or no start for it.
  std::optional<std::size_t> LineStart(int line) const;
  // The parsing line that element `element` belongs to.
  int ParsingLineOf(std::size_t element) const;
  // The source line of a parsing line: its own record, else that of the line that closes it
  // (the condition of a single-line IF ends with its THEN part), else the line after the last
  // recorded one (the last line, which holds the STOP).
  int SourceLineOf(int parsingLine) const;
  int lastParsingLine() const { return lastLine_; }

 private:
  std::vector<std::optional<std::size_t>> lineStart_;  // by parsing line; entry 0 unused
  std::vector<int> lineOfElement_;
  std::vector<int> sourceLine_;  // by parsing line, resolved as SourceLineOf says
  int lastLine_ = 1;
};

}  // namespace zepbc::simulator
