/*
 * Filters a diagnostics list against the line being typed; when there is none, the result is a
 * full copy in order.
 */
#include "assist/typing_line.h"

namespace zepbc::assist {

std::vector<Diagnostic> TypingLine::Visible(const std::vector<Diagnostic>& diagnostics) const {
  std::vector<Diagnostic> visible;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (line_ && diagnostic.range.start.line == *line_) continue;
    visible.push_back(diagnostic);
  }
  return visible;
}

}  // namespace zepbc::assist
