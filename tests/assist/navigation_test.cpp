/*
 * Checks symbols, definitions, references and folding, nearly all on one shared program whose
 * labels are used by several kinds of jump. Expected places are written as zero-based lines and
 * columns into that program, with ends one past the last character. Changing a line of the program
 * therefore shifts the numbers in several tests at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/language_service.h"
#include "support/marked_text.h"

namespace zepbc::assist {
namespace {

using language::TargetTerminal;
using testing::Mark;

constexpr const char* kProgram =
    "AGAIN:\n"                 // 0
    "GOSUB SHOW\n"             // 1
    "ON N GOTO AGAIN, 0900\n"  // 2
    "IF N THEN GOTO AGAIN\n"   // 3
    "SUB SHOW\n"               // 4
    "  IF N > 1 THEN\n"        // 5
    "    FOR I = 1 TO 2\n"     // 6
    "    NEXT\n"               // 7
    "  END IF\n"               // 8
    "END SUB\n"                // 9
    "900 WHILE N\n"            // 10
    "WEND\n"                   // 11
    "RETURN AGAIN\n";          // 12

// A range within one line; On(0, 0, 5) covers the five letters of AGAIN without its colon.
Range On(std::int32_t line, std::int32_t start, std::int32_t end) { return {{line, start}, {line, end}}; }

TEST(Symbols, ListLabelsLineLabelsAndSubsWithTheirLines) {
  const std::vector<Symbol> symbols = Symbols({kProgram, TargetTerminal::kBirch});
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols[0].name, "AGAIN");
  EXPECT_EQ(symbols[0].kind, SymbolKind::kLabel);
  EXPECT_EQ(symbols[0].selectionRange, On(0, 0, 5));
  EXPECT_EQ(symbols[1].name, "SHOW");
  EXPECT_EQ(symbols[1].kind, SymbolKind::kSub);
  EXPECT_EQ(symbols[1].range, (Range{{4, 0}, {9, 7}}));
  EXPECT_EQ(symbols[1].selectionRange, On(4, 4, 8));
  EXPECT_EQ(symbols[2].name, "900");
  EXPECT_EQ(symbols[2].kind, SymbolKind::kLineLabel);
  // For a line label the range takes in the statement behind it: "900 WHILE N" is 11 characters
  // long.
  EXPECT_EQ(symbols[2].range, On(10, 0, 11));
}

TEST(Definition, OfEachKindOfLabelUse) {
  struct Case {
    Position at;
    std::vector<Range> expected;
  };
  for (const Case& c : {Case{{1, 8}, {On(4, 4, 8)}},     // GOSUB SHOW
                        Case{{2, 12}, {On(0, 0, 5)}},    // ON ... GOTO AGAIN
                        Case{{2, 19}, {On(10, 0, 3)}},   // 0900 is line label 900
                        Case{{3, 17}, {On(0, 0, 5)}},    // GOTO after THEN
                        Case{{12, 9}, {On(0, 0, 5)}},    // RETURN AGAIN
                        Case{{0, 2}, {On(0, 0, 5)}},     // the definition itself
                        Case{{6, 8}, {}},                // a variable
                        Case{{5, 3}, {}}}) {             // a keyword
    EXPECT_EQ(Definition({kProgram, TargetTerminal::kBirch}, c.at), c.expected)
        << c.at.line << ":" << c.at.column;
  }
}

TEST(Definition, OfALabelNeverDefinedIsEmpty) {
  const auto marked = Mark("GOTO NOWH|ERE\n");
  EXPECT_TRUE(Definition({marked.text, TargetTerminal::kBirch}, marked.cursor).empty());
}

TEST(References, EveryUseWithOrWithoutTheDefinition) {
  const Document document{kProgram, TargetTerminal::kBirch};
  const std::vector<Range> uses = {On(2, 10, 15), On(3, 15, 20), On(12, 7, 12)};
  // Asked from a use (RETURN AGAIN) without the definition, then below from the definition with
  // it; the definition comes first in the list.
  EXPECT_EQ(References(document, {12, 8}, false), uses);
  std::vector<Range> all = {On(0, 0, 5)};
  all.insert(all.end(), uses.begin(), uses.end());
  EXPECT_EQ(References(document, {0, 1}, true), all);
}

TEST(Folding, CoversEveryClosedStructure) {
  const std::vector<FoldingRange> folds = FoldingRanges({kProgram, TargetTerminal::kBirch});
  // Folds come in order of their first line, so an outer structure precedes the ones inside it.
  // The size is asserted before the loop because the loop indexes both lists.
  const std::vector<std::tuple<int, int, FoldingKind>> expected = {
      {4, 9, FoldingKind::kSub}, {5, 8, FoldingKind::kIf}, {6, 7, FoldingKind::kFor}, {10, 11, FoldingKind::kWhile}};
  ASSERT_EQ(folds.size(), expected.size());
  for (std::size_t i = 0; i < folds.size(); ++i) {
    EXPECT_EQ(std::tuple(folds[i].startLine, folds[i].endLine, folds[i].kind), expected[i]);
  }
}

// The IF ends on its own line and the FOR has no NEXT, so neither has a closing line to fold to.
TEST(Folding, SingleLineIfAndOpenStructuresFoldNothing) {
  EXPECT_TRUE(FoldingRanges({"IF A THEN PRINT 1 ELSE PRINT 2\nFOR I = 1 TO 2\n", TargetTerminal::kBirch}).empty());
}

}  // namespace
}  // namespace zepbc::assist
