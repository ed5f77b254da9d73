#pragma once

// Which errors an editor shows while the user types: the line being typed is not flagged
// until the caret leaves it (half a statement is always wrong), every other line is.

#include <cstdint>
#include <optional>
#include <vector>

#include "assist/language_service.h"

namespace zepbc::assist {

class TypingLine {
 public:
  // The text changed on `line` (0-based) with the caret there.
  void Edited(std::int32_t line) { line_ = line; }
  // The caret is on `line`; leaving the line being typed ends its grace.
  void CaretMoved(std::int32_t line) {
    if (line_ && *line_ != line) line_.reset();
  }
  // The whole buffer was replaced (Open, New): no line is being typed.
  void Reset() { line_.reset(); }

  std::optional<std::int32_t> Line() const { return line_; }

  // The diagnostics to show: all but those that start on the line being typed.
  std::vector<Diagnostic> Visible(const std::vector<Diagnostic>& diagnostics) const;

 private:
  std::optional<std::int32_t> line_;
};

}  // namespace zepbc::assist
