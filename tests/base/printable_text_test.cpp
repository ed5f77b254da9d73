/*
 * Checks that text and paths can be shown on one line: control characters and backslashes come out
 * as visible escapes, other bytes unchanged.
 */
#include "base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zepbc::base {
namespace {

TEST(PrintableText, ControlCharactersAndBackslashesAreEscapedOthersKept) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The length of 5 keeps the zero byte inside the string; a plain literal would end at it.
  const Case cases[] = {
      {"plain/prog.bas", "plain/prog.bas"},
      {"two\nlines.bas", "two\\nlines.bas"},
      {"tab\there\r", "tab\\there\\r"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"caf\xc3\xa9 \xa1\x47", "caf\xc3\xa9 \xa1\x47"},  // bytes of other encodings stay
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
  EXPECT_EQ(PrintablePath(std::filesystem::path("a\nb/c.zep")), "a\\nb/c.zep");
}

}  // namespace
}  // namespace zepbc::base
