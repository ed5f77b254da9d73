/*
 * Checks what Complete offers at a cursor and how PlainInsertText flattens a snippet. Each
 * completion test writes a program with a bar at the cursor, splits it with Mark and passes text,
 * target and position to Complete. The table-driven suite compares labels alone, while the
 * separate tests look at the replaced range, kind, detail, insert text and order of the items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assist/language_service.h"
#include "support/marked_text.h"

namespace zepbc::assist {
namespace {

using language::TargetTerminal;
using testing::Mark;

// One program and the labels to look for after completing it; labels outside both lists do not
// fail a case, so a case names just those that show its rule.
struct CompletionCase {
  const char* name;
  const char* program;  // "|" marks the cursor
  std::vector<std::string> offered;
  std::vector<std::string> notOffered;
  // Stands last so that a case can leave it out; a Cedar case has to write its notOffered list,
  // even an empty one, to reach it.
  TargetTerminal target = TargetTerminal::kBirch;
};

std::vector<std::string> Labels(const CompletionList& list) {
  std::vector<std::string> labels;
  for (const CompletionItem& item : list.items) labels.push_back(item.label);
  return labels;
}

// Serves the failure messages, which list everything offered beside the label that failed.
std::string Joined(const std::vector<std::string>& labels) {
  std::string text;
  for (const auto& label : labels) text += label + " ";
  return text;
}

class CompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTest, OffersWhatTheContextTakes) {
  const CompletionCase& c = GetParam();
  const auto marked = Mark(c.program);
  const std::vector<std::string> labels = Labels(Complete({marked.text, c.target}, marked.cursor));
  for (const std::string& label : c.offered) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label << " in: " << Joined(labels);
  }
  for (const std::string& label : c.notOffered) {
    // For a cursor in a string or comment the offered list is empty and this loop is the whole
    // test.
    EXPECT_EQ(std::find(labels.begin(), labels.end(), label), labels.end()) << label << " in: " << Joined(labels);
  }
}

// Each case's name becomes part of the test's name through the lambda at the end, so it must be
// unique and hold only letters, digits and underscores. The text before the bar decides the
// context and the prefix: after GOSUB 9 the labels 900 and 910 are expected but 10 is not, while
// after X = 9 neither TOTAL% nor ABS may come.
INSTANTIATE_TEST_SUITE_P(
    Contexts, CompletionTest,
    ::testing::Values(
        // A statement's start: statements, structures and variables, no functions.
        CompletionCase{"StatementStart", "COUNT% = 1\nB|", {"BEEP", "BACKLIGHT"}, {"BACKUP_BATTERY", "ABS"}},
        CompletionCase{"Structures", "F|", {"FOR", "FOR ... NEXT", "FILL_RECT"}, {"FORMAT$", "FIND_RECORD$"}},
        CompletionCase{"VariablesAtStart", "COUNT% = 1\nNAME$ = \"A\"\n|",
                       {"COUNT%", "NAME$", "PRINT", "IF ... END IF"}, {"LEFT$"}},
        CompletionCase{"AfterLabelDefinition", "HERE: P|", {"PRINT", "PUTKEY"}, {"HERE"}},
        // Cedar-only words are offered for Cedar alone.
        CompletionCase{"CedarOnlyOnBirch", "SET_T|", {"SET_TRIGGER"}, {"SET_TRIG2KEY"}},
        CompletionCase{"CedarOnlyOnCedar", "SET_T|", {"SET_TRIG2KEY"}, {}, TargetTerminal::kCedar},
        CompletionCase{"SetTriggerStartsSET_T", "SET_TRI|", {"SET_TRIGGER"}, {}},
        // After THEN only what may follow THEN.
        CompletionCase{"AfterThen", "IF 1 THEN |", {"PRINT", "GOTO", "BEEP"}, {"FOR", "DIM", "RESTART", "ON"}},
        // Expressions: functions and variables, the expected kind first.
        CompletionCase{"NumericExpression", "COUNT% = 1\nX = A|", {"ABS", "ASC"}, {"ALPHA_LOCK", "ADD_RECORD"}},
        CompletionCase{"StringFunctions", "A$ = L|", {"LEFT$", "LCASE$", "LEN"}, {"LED", "LOCATE"}},
        CompletionCase{"Variables", "TOTAL& = 1\nDIM GRID%(3, 4)\nX = |", {"TOTAL&", "GRID%", "ABS"}, {"PRINT"}},
        CompletionCase{"FormWordsOfFor", "FOR I = 1 |", {"TO", "STEP"}, {"THEN"}},
        CompletionCase{"FormWordsOfIf", "IF A > 1 T|", {"THEN"}, {"TO"}},
        // Labels after GOTO, GOSUB, RETURN and in ON lists.
        CompletionCase{"LabelsAfterGoto", "AGAIN:\nSUB SHOW\nEND SUB\n900 PRINT\nGOTO |",
                       {"AGAIN", "SHOW", "900"}, {"PRINT", "ABS"}},
        CompletionCase{"LabelsAfterGosub", "DONE:\nGOSUB D|", {"DONE"}, {"DIM"}},
        CompletionCase{"LabelsInOnList", "A:\nB:\nON X GOTO A, |", {"A", "B"}, {"ABS"}},
        // A line-number label is typed as digits: they filter the labels as letters do.
        CompletionCase{"LineLabelAfterGosub", "TOTAL% = 1\n900 PRINT\n910 PRINT\n10 PRINT\nGOSUB 9|",
                       {"900", "910"}, {"10", "TOTAL%", "ABS"}},
        CompletionCase{"LineLabelAfterGoto", "900 PRINT\n100 PRINT\nGOTO 10|", {"100"}, {"900"}},
        CompletionCase{"LineLabelInOnList", "900 PRINT\n950 PRINT\nON X GOSUB 900, 9|", {"900", "950"}, {"ABS"}},
        CompletionCase{"DigitsInAnExpression", "TOTAL% = 1\nX = 9|", {}, {"TOTAL%", "ABS"}},
        // The words of a compound statement.
        CompletionCase{"EnableWords", "ENABLE |", {"KBD", "READER", "DOWNLOAD"}, {"TIMER", "ABS"}},
        CompletionCase{"OnWords", "ON T|", {"TIMER", "TCPIP", "TOUCHSCREEN"}, {"THEN"}},
        CompletionCase{"OffWords", "OFF |", {"ALL", "KEY", "HOUR_SHARP"}, {"KBD"}},
        // Nothing inside strings and comments.
        CompletionCase{"InString", "PRINT \"AB|", {}, {"ABS"}},
        CompletionCase{"InComment", "' P|", {}, {"PRINT"}},
        CompletionCase{"InRem", "REM P|", {}, {"PRINT"}},
        // The word being typed is no variable of the program.
        CompletionCase{"TypedWordIsNoVariable", "X = ZZTOP|", {}, {"ZZTOP%"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CompletionItems, CarryKindDetailAndInsertText) {
  const auto marked = Mark("DIM GRID%(3)\nA$ = MI|");
  const CompletionList list = Complete({marked.text, TargetTerminal::kBirch}, marked.cursor);
  EXPECT_EQ(list.replace, (Range{{1, 5}, {1, 7}}));
  // front() on an empty list is undefined, so this check has to stop the test.
  ASSERT_FALSE(list.items.empty());
  // A string is expected: the string functions come before the numeric ones.
  EXPECT_EQ(list.items.front().label, "MID$");
  EXPECT_EQ(list.items.front().kind, CompletionKind::kFunction);
  EXPECT_EQ(list.items.front().detail, "MID$(string, number, [number]) -> string");

  const auto atStart = Mark("DIM GRID%(3)\nG|");
  const CompletionList start = Complete({atStart.text, TargetTerminal::kBirch}, atStart.cursor);
  const auto grid = std::find_if(start.items.begin(), start.items.end(), [](const auto& i) { return i.label == "GRID%"; });
  ASSERT_NE(grid, start.items.end());
  EXPECT_EQ(grid->kind, CompletionKind::kVariable);
  EXPECT_EQ(grid->detail, "integer array");
  // An array inserts its opening parenthesis as well, while the label stays without it.
  EXPECT_EQ(grid->insertText, "GRID%(");
}

TEST(CompletionItems, OrderTheProgramsNamesAndTheExpectedKindFirst) {
  struct Case {
    const char* program;
    std::vector<std::string> order;  // labels in the order they must come
  };
  // Both programs define N$ and COUNT and differ in the kind expected: X = puts COUNT% and ABS
  // before N$ and CHR$, X$ = turns that round, and within a kind the program's names come before
  // the functions.
  for (const Case& c : {Case{"N$ = \"A\"\nCOUNT = 1\nX = |", {"COUNT%", "ABS", "N$", "CHR$"}},
                        Case{"N$ = \"A\"\nCOUNT = 1\nX$ = |", {"N$", "X$", "CHR$", "COUNT%", "ABS"}}}) {
    const auto marked = Mark(c.program);
    const std::vector<std::string> labels = Labels(Complete({marked.text, TargetTerminal::kBirch}, marked.cursor));
    auto previous = labels.begin();
    for (const std::string& label : c.order) {
      const auto at = std::find(labels.begin(), labels.end(), label);
      ASSERT_NE(at, labels.end()) << label;
      // Other labels may stand between two of the order; only their relative position counts.
      EXPECT_GE(at, previous) << label << " in: " << Joined(labels);
      previous = at;
    }
  }
}

TEST(CompletionSnippets, ExpandToTextWithTheCaretOnTheFirstPlace) {
  const auto marked = Mark("W|");
  const CompletionList list = Complete({marked.text, TargetTerminal::kBirch}, marked.cursor);
  const auto snippet = std::find_if(list.items.begin(), list.items.end(), [](const auto& i) { return i.isSnippet; });
  ASSERT_NE(snippet, list.items.end());
  EXPECT_EQ(snippet->label, "WHILE ... WEND");
  const PlainSnippet plain = PlainInsertText(snippet->insertText);
  EXPECT_EQ(plain.text, "WHILE condition\n\t\nWEND");
  // WHILE and its blank take 6 characters, so the caret stands at the start of the placeholder
  // word.
  EXPECT_EQ(plain.caret, 6u);
}

TEST(CompletionSnippets, PlainTextOfEachMarker) {
  struct Case {
    const char* snippet;
    const char* text;
    std::size_t caret;
  };
  // Place 1 gets the caret even when place 2 stands before it: in ${2:x} ${1:y} that is y, at
  // offset 2. Without a place the caret goes to the end, 10 for "no markers", and a brace left
  // open gives empty text.
  for (const Case& c : {Case{"A$0B", "AB", 1}, Case{"${2:x} ${1:y}", "x y", 2}, Case{"${1}Z", "Z", 0},
                        Case{"PRICE\\$ = $1", "PRICE$ = ", 9}, Case{"no markers", "no markers", 10},
                        Case{"$ alone", "$ alone", 7}, Case{"${1:open", "", 0}}) {
    const PlainSnippet plain = PlainInsertText(c.snippet);
    EXPECT_EQ(plain.text, c.text) << c.snippet;
    EXPECT_EQ(plain.caret, c.caret) << c.snippet;
  }
}

}  // namespace
}  // namespace zepbc::assist
