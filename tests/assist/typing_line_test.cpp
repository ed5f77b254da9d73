/*
 * Checks that errors on the line being typed stay hidden until the caret leaves it. Edited names
 * the line, CaretMoved to another line releases it, and Visible filters a list of diagnostics by
 * that state.
 */
#include <gtest/gtest.h>

#include "assist/typing_line.h"

namespace zepbc::assist {
namespace {

// Reduces diagnostics to their lines, enough to tell which ones were filtered out.
std::vector<std::int32_t> Lines(const std::vector<Diagnostic>& diagnostics) {
  std::vector<std::int32_t> lines;
  for (const Diagnostic& d : diagnostics) lines.push_back(d.range.start.line);
  return lines;
}

TEST(TypingLine, HidesTheLineBeingTypedUntilTheCaretLeavesIt) {
  const std::vector<Diagnostic> diagnostics = {
      {{{0, 0}, {0, 1}}, Severity::kError, "a", DiagnosticSource::kPass1},
      {{{2, 0}, {2, 1}}, Severity::kError, "b", DiagnosticSource::kPass1},
  };
  TypingLine typing;
  EXPECT_EQ(Lines(typing.Visible(diagnostics)), (std::vector<std::int32_t>{0, 2}));
  typing.Edited(2);
  typing.CaretMoved(2);  // moving along the line typed keeps it hidden
  EXPECT_EQ(Lines(typing.Visible(diagnostics)), (std::vector<std::int32_t>{0}));
  typing.CaretMoved(3);
  EXPECT_FALSE(typing.Line().has_value());
  EXPECT_EQ(Lines(typing.Visible(diagnostics)), (std::vector<std::int32_t>{0, 2}));
  // Coming back does not hide it again; only typing there does.
  typing.CaretMoved(2);
  EXPECT_EQ(Lines(typing.Visible(diagnostics)), (std::vector<std::int32_t>{0, 2}));
  typing.Edited(0);
  typing.Reset();
  EXPECT_EQ(Lines(typing.Visible(diagnostics)), (std::vector<std::int32_t>{0, 2}));
}

}  // namespace
}  // namespace zepbc::assist
