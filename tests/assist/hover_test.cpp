/*
 * Checks what hovering over a word in a program shows: the exact sentence and the range it covers.
 * In each table row a bar marks the cursor; Mark takes it out and gives its position, and HoverAt
 * answers for the remaining text and the row's target. The text is compared whole, so a change of
 * wording in the service has to be made here too. A separate test at the end checks the range.
 */
#include <gtest/gtest.h>

#include <string>

#include "assist/language_service.h"
#include "support/marked_text.h"

namespace zepbc::assist {
namespace {

using language::TargetTerminal;
using testing::Mark;

struct HoverCase {
  const char* name;
  const char* program;  // "|" marks the cursor
  const char* text;     // nullptr: no hover
  // Comes last with a default, so only rows that depend on another target have to name one.
  TargetTerminal target = TargetTerminal::kBirch;
};

class HoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTest, SaysWhatTheWordIs) {
  const HoverCase& c = GetParam();
  const auto marked = Mark(c.program);
  const auto hover = HoverAt({marked.text, c.target}, marked.cursor);
  // Has to be settled before the comparison below, since a std::string must not be compared with a
  // null pointer.
  if (c.text == nullptr) {
    // The message is evaluated only when the check fails, which is when hover holds a value to
    // read.
    EXPECT_FALSE(hover.has_value()) << hover->text;
    return;
  }
  ASSERT_TRUE(hover.has_value());
  EXPECT_EQ(hover->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HoverTest,
    ::testing::Values(
        HoverCase{"StringFunction", "A$ = LE|FT$(B$, 1)", "LEFT$(string, number) -> string: function (2 arguments)"},
        HoverCase{"Statement", "BE|EP(1, 2)",
                  "BEEP(number, number, [number], [number], ...): statement (2 arguments, then any number of "
                  "groups of 2 more)"},
        HoverCase{"BothRolesStatementFirst", "FIND_|RECORD(1, 2, A$)",
                  "FIND_RECORD(number, number, string): statement (3 arguments)\n"
                  "FIND_RECORD(number, number, string) -> number: function (3 arguments)"},
        HoverCase{"TargetForm", "BACK|LIGHT(1, 2)", "BACKLIGHT(number, number): statement (2 arguments; the form for Cedar)",
                  TargetTerminal::kCedar},
        HoverCase{"TargetFormOfTheOthers", "BACK|LIGHT(1)",
                  "BACKLIGHT(number): statement (1 argument; the form for Alder and Birch)", TargetTerminal::kAlder},
        HoverCase{"CompoundWord", "ENABLE REA|DER(1)", "ENABLE READER(number): statement (1 argument)"},
        HoverCase{"Operator", "X = 1 A|ND 2", "AND: operator"},
        HoverCase{"CoreStatement", "F|OR I = 1 TO 2", "FOR variable = number TO number [STEP number] ... NEXT: statement"},
        HoverCase{"Variable", "COUNT& = 1\nPRINT COU|NT&", "COUNT&: long variable"},
        HoverCase{"UnsuffixedIsInteger", "N = 1\nPRINT |N", "N: integer variable"},
        HoverCase{"ArrayBounds", "DIM GRID$(2 TO 5, 3)\nGRID|$(2, 1) = \"A\"", "GRID$(2 TO 5, 1 TO 3): string array"},
        HoverCase{"Label", "GOSUB DO|NE\nEND\nDONE:\nRETURN", "label DONE, defined on line 3"},
        HoverCase{"SubLabel", "GOSUB SH|OW\nEND\nSUB SHOW\nEND SUB", "SUB SHOW, defined on line 3"},
        HoverCase{"SubOnTheFirstLine", "SUB SH|OW\nEND SUB", "SUB SHOW, defined on line 1"},
        HoverCase{"LineLabel", "GOTO 9|00\n900 END", "line label 900, defined on line 2"},
        HoverCase{"UndefinedLabel", "GOTO NOWH|ERE", "label NOWHERE: not defined"},
        HoverCase{"CedarOnlyOnBirchIsAName", "SET_TRIG|2KEY = 1", "SET_TRIG2KEY: integer variable"},
        HoverCase{"Blank", "X = 1   |   ", nullptr},
        HoverCase{"InComment", "' PR|INT", nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HoverRange, IsTheWord) {
  const auto marked = Mark("A$ = LE|FT$(B$, 1)");
  const auto hover = HoverAt({marked.text, TargetTerminal::kBirch}, marked.cursor);
  ASSERT_TRUE(hover.has_value());
  // The cursor is at column 7, inside the word; LEFT$ fills columns 5 to 9, and the end, 10, is
  // exclusive.
  EXPECT_EQ(hover->range, (Range{{0, 5}, {0, 10}}));
}

}  // namespace
}  // namespace zepbc::assist
