// The index a buffer's owner keeps between edits: after every edit it holds what a fresh
// reading of the whole text gives, and the answers made from it are the answers made afresh.
#include "assist/document_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assist/language_service.h"
#include "assist/line_context.h"
#include "assist/program_style.h"

namespace zepbc::assist {
namespace {

// Lines that make and break every fact the index keeps: labels of each kind, the opening and
// closing lines of each structure (IF only when THEN ends the line), indentation by tabs and
// by spaces, keywords in both cases, integer variables with and without "%", and a spelling
// of a variable before and after its first one.
const std::string kLines[] = {
    "START:",        "100 PRINT A",      "SUB NAME",         "END SUB",        "FOR I = 1 TO 3", "NEXT",
    "  for j% = 1 to 2", "WHILE A < 3",  "WEND",             "IF A THEN",      "IF A THEN B = 1", "END IF",
    "\tTotal = Total + 1", "  TOTAL% = 2", "    s$ = \"x\"", "GOSUB START",    "ON A GOTO 100, START", "' note",
    "DIM arr%(3)",   "",                 "X: Y: PRINT X",    "  ",             "else",           "a& = 1",
};

std::string Joined(const std::vector<std::string>& lines, std::size_t first, std::size_t past, bool breakAfter) {
  std::string text;
  for (std::size_t i = first; i < past; ++i) {
    text += lines[i];
    if (i + 1 < past || breakAfter) text += "\r\n";
  }
  return text;
}

std::vector<std::string> Described(const std::vector<CompletionItem>& items) {
  std::vector<std::string> described;
  for (const CompletionItem& item : items) {
    described.push_back(item.label + "|" + std::to_string(static_cast<int>(item.kind)) + "|" + item.detail + "|" +
                        item.insertText + "|" + (item.isSnippet ? "snippet" : "text"));
  }
  return described;
}

std::vector<std::string> Described(const std::vector<FoldingRange>& folds) {
  std::vector<std::string> described;
  for (const FoldingRange& fold : folds) {
    described.push_back(std::to_string(fold.startLine) + "-" + std::to_string(fold.endLine) + " " +
                        std::to_string(static_cast<int>(fold.kind)));
  }
  return described;
}

void ExpectSameAsFresh(const DocumentIndex& edited, const Document& document, const std::string& step) {
  const DocumentIndex fresh(document);
  ASSERT_EQ(edited.LineCount(), fresh.LineCount()) << step;
  ASSERT_EQ(edited.Labels().size(), fresh.Labels().size()) << step;
  for (std::size_t i = 0; i < fresh.Labels().size(); ++i) {
    const detail::LabelDefinition& a = edited.Labels()[i];
    const detail::LabelDefinition& b = fresh.Labels()[i];
    ASSERT_TRUE(a.name == b.name && a.kind == b.kind && a.line == b.line && a.nameRange == b.nameRange) << step;
  }
  ASSERT_EQ(Described(edited.Folds()), Described(FoldingRanges(document))) << step;
  // The style the counts give, and every first spelling, as the whole text gives them.
  const detail::ProgramStyle whole = detail::StyleOf(detail::SplitLines(document.text), document.target);
  const detail::ProgramStyle counted = detail::StyleFrom(edited.StyleCounts());
  ASSERT_EQ(counted.indentation, whole.indentation) << step;
  ASSERT_EQ(counted.lowerCaseKeywords, whole.lowerCaseKeywords) << step;
  ASSERT_EQ(counted.suffixedIntegers, whole.suffixedIntegers) << step;
  for (const auto& [name, written] : whole.spellings) {
    const auto spelling = edited.FirstSpelling(document, name);
    ASSERT_TRUE(spelling.has_value()) << step << " " << name;
    ASSERT_EQ(spelling->written, written) << step << " " << name;
  }
  ASSERT_FALSE(edited.FirstSpelling(document, "NOWHERE%").has_value()) << step;
}

// Whole lines replaced, inserted and removed at random places, the index told which, with
// the answers asked in between (so that what it keeps lazily is kept across edits too).
TEST(DocumentIndexTest, RandomEditsKeepWhatAFreshReadingGives) {
  std::mt19937 random(29);
  const auto randomLine = [&] { return kLines[random() % std::size(kLines)]; };
  std::vector<std::string> lines(12);
  for (std::string& line : lines) line = randomLine();
  std::string text = Joined(lines, 0, lines.size(), false);
  Document document{text, language::TargetTerminal::kBirch};
  DocumentIndex index(document);
  for (int step = 0; step < 600; ++step) {
    if (lines.size() > 30) {
      // Keeps it small, by one more edit: lines 19 on become line 19.
      const std::string old = Joined(lines, 19, lines.size(), false);
      const auto oldCount = static_cast<std::int32_t>(lines.size() - 19);
      lines.resize(20);
      text = Joined(lines, 0, lines.size(), false);
      document.text = text;
      index.Replace(document, 19, oldCount, old, 1);
    }
    const std::size_t first = random() % lines.size();
    const std::size_t oldCount = random() % (lines.size() - first + 1);
    std::size_t newCount = random() % 4;
    const std::string old = Joined(lines, first, first + oldCount, first + oldCount < lines.size());
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(first + oldCount));
    for (std::size_t i = 0; i < newCount; ++i) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first + i), randomLine());
    if (lines.empty()) {
      lines.push_back(randomLine());
      newCount = 1;
    }
    text = Joined(lines, 0, lines.size(), false);
    document.text = text;
    index.Replace(document, static_cast<std::int32_t>(first), static_cast<std::int32_t>(oldCount), old,
                  static_cast<std::int32_t>(newCount));
    const std::string at = "step " + std::to_string(step) + ":\n" + text;
    ExpectSameAsFresh(index, document, at);
    // Completion at a random place of a random line, through the index and afresh.
    const detail::DocumentLines now(document);
    const auto line = static_cast<std::int32_t>(random() % now.Count());
    const Position position{line, static_cast<std::int32_t>(random() % (now[static_cast<std::size_t>(line)].size() + 1))};
    const CompletionList kept = Complete(document, position, index);
    const CompletionList afresh = Complete(document, position);
    ASSERT_EQ(kept.replace, afresh.replace) << at;
    ASSERT_EQ(Described(kept.items), Described(afresh.items)) << at << "\nat " << position.line << ":" << position.column;
    ASSERT_EQ(Symbols(document, index).size(), Symbols(document).size()) << at;
  }
}

}  // namespace
}  // namespace zepbc::assist
