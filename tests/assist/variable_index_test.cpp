// The variables completion offers, joined from runs of lines read alone: where the index
// answers, its answer is what one pass over the whole text stores; where the runs alone could
// read differently, it does not answer.
#include "assist/variable_index.h"

#include <gtest/gtest.h>

#include "assist/program_style.h"
#include "assist/source_scan.h"

#include <random>
#include <string>
#include <vector>

namespace zepbc::assist {
namespace {

constexpr auto kTarget = language::TargetTerminal::kBirch;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size()) text += "\r\n";
  }
  return text;
}

std::string Described(const std::vector<StoredVariable>& variables) {
  std::string described;
  for (const StoredVariable& variable : variables) {
    described += std::to_string(static_cast<int>(variable.type)) + ":" + variable.name + (variable.isArray ? "()" : "") + " ";
  }
  return described;
}

struct Answer {
  bool answered = false;
  std::string variables;  // the index's answer, or the whole text's where it gives none
  std::string wholeText;
};

Answer Ask(const VariableIndex& index, const std::string& text, BlankedWord blank = {}) {
  const Document document{text, kTarget};
  const detail::DocumentLines lines(document);
  const auto answer = index.Variables(document, lines, blank);
  const std::string wholeText = Described(VariablesOfWholeText(document, lines, blank));
  return {answer.has_value(), answer ? Described(*answer) : wholeText, wholeText};
}

// Each program is read one line a run, so that every fact crosses a run's edge.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  bool answered;
};

const Case kCases[] = {
    {"an array declared before is used with its subscripts", {"DIM A(3)", "A(1) = B + C"}, true},
    {"a two-dimensional array before an ON list", {"DIM M$(2, 3)", "ON M$(1, 2) GOTO P, Q", "P: R = 1"}, true},
    // The DIM fails on a name used before, and the rest of the line is read as DIM's names.
    {"DIM of a name used before", {"U = 1", "DIM U(2), W"}, true},
    {"DIM of a name without dimensions", {"DIM S", "S = T"}, true},
    {"an unfinished DIM", {"K = 1", "DIM Q(", "Q = 2"}, true},
    {"a label defined again hides the rest of its line", {"L: X = 1", "L: Y = 1", "Z = Y"}, true},
    {"a line number again skips its statement", {"100 A = 1", "100 DIM D(2)", "E = D"}, true},
    {"names in strings and comments", {"PRINT \"NOTVAR\"; V", "' W = 1", "REM X = 2", "Y = 1 ' Z"}, true},
    {"a number too large hides the rest of its line", {"N = 99999999999 + HIDDEN", "SHOWN = 1"}, true},
    {"labels after GOTO, GOSUB, RETURN and SUB", {"GOTO G1", "GOSUB G2", "RETURN G3", "SUB G4", "END SUB", "G5: H = 1"}, true},
    {"an IF block across runs", {"IF A THEN", "B = 1", "ELSE IF C THEN", "D = 1", "ELSE", "E = 1", "END IF"}, true},
    {"every type", {"I% = 1", "L& = 2", "R! = 3.5", "S$ = \"x\"", "DIM T&(4)", "T&(1) = L&"}, true},
    {"a statement after ELSE IF … THEN", {"IF A THEN", "B = 1", "ELSE IF C THEN DIM E(2)", "END IF", "F = E"}, false},
    {"storage beyond what a type holds", {"DIM BIG(30000)", "DIM HUGE(30000)", "DIM MORE(10000)", "X = 1"}, false},
    {"a byte 0xFF, which ends the program where a word could start", {"A = 1", "B = 2 + \xFF", "C = 3"}, false},
};

TEST(VariableIndexTest, RunsReadAloneJoinToWhatOnePassStores) {
  for (const Case& example : kCases) {
    const std::string text = Joined(example.lines);
    const VariableIndex index(kTarget, static_cast<std::int32_t>(example.lines.size()), 1);
    ASSERT_EQ(index.RunCount(), example.lines.size()) << example.what;
    const Answer answer = Ask(index, text);
    EXPECT_EQ(answer.answered, example.answered) << example.what;
    EXPECT_EQ(answer.variables, answer.wholeText) << example.what;
  }
}

// Reading a run alone would get these wrong: the cases above depend on the runs being read
// with what the text before them defined.
TEST(VariableIndexTest, ARunIsReadWithTheNamesOfTheTextBeforeIt) {
  const struct {
    std::vector<std::string> lines;
    std::string variables;
  } cases[] = {
      {{"U = 1", "DIM U(2), W"}, "0:U 0:W() "},       // W read while DIM failed
      {{"L: X = 1", "L: Y = 1", "Z = Y"}, "0:X 0:Z 0:Y "},  // Y only in Z's line
      {{"100 A = 1", "100 DIM D(2)", "E = D"}, "0:A 0:D 0:E "},
  };
  for (const auto& example : cases) {
    const VariableIndex index(kTarget, static_cast<std::int32_t>(example.lines.size()), 1);
    const Answer answer = Ask(index, Joined(example.lines));
    EXPECT_TRUE(answer.answered) << example.variables;
    EXPECT_EQ(answer.variables, example.variables);
  }
}

TEST(VariableIndexTest, MoreNamesOfATypeThanATableHoldsAreLeftToTheWholeText) {
  // 120 integer variables, 30 a line (a line of them all would be too long to be read).
  std::vector<std::string> lines;
  for (int line = 0; line < 4; ++line) {
    std::string text = "V" + std::to_string(line * 30) + " = 0";
    for (int i = 1; i < 30; ++i) text += " + V" + std::to_string(line * 30 + i);
    lines.push_back(text);
  }
  const std::string text = Joined(lines);
  // Joined beyond 100, and within one run whose table stores 100 of them.
  for (const std::int32_t runLines : {1, 4}) {
    const VariableIndex index(kTarget, 4, runLines);
    const Answer answer = Ask(index, text);
    EXPECT_FALSE(answer.answered) << runLines;
    EXPECT_EQ(answer.variables, answer.wholeText);
  }
}

std::string FirstSpellingRead(const std::vector<std::string>& lines, const std::string& name, std::int32_t from) {
  for (auto line = static_cast<std::size_t>(from); line < lines.size(); ++line) {
    for (const auto& [spelled, written] : detail::StyleOfLine(lines[line], detail::ScanLine(lines[line], kTarget)).spellings) {
      if (spelled == name) return std::to_string(line) + " " + written;
    }
  }
  return "none";
}

// Lines that make and break what the join depends on, for random edits.
const std::string kLines[] = {
    "DIM A(3)",       "A(1) = B",           "DIM M$(2, 3)",      "M$(1, 1) = S$",     "U = 1",
    "DIM U(2), W",    "DIM S",              "DIM Q(",            "START:",            "START: X = 1",
    "100 PRINT A",    "100 DIM D(2)",       "GOTO START",        "ON A GOTO 100, START, W2", "SUB NAME",
    "END SUB",        "IF A THEN",          "ELSE IF B THEN",    "ELSE",              "END IF",
    "IF A THEN ON B GOTO P, Q", "PRINT \"NOTVAR\"; V", "' C = 1", "N = 99999999999 + HIDDEN", "a& = b& + 1",
    "R! = 1.5",       "FOR I = 1 TO 3",     "NEXT I",            "X: Y: PRINT X",     "",
    "DIM T&(4)",      "T&(2) = a&",         "ELSE IF B THEN DIM E(2)", "x% = y + b", "  Y = X%",
};

TEST(VariableIndexTest, RandomEditsAnswerWhatOnePassOverTheEditedTextStores) {
  std::mt19937 random(15);
  const auto randomLine = [&] { return kLines[random() % std::size(kLines)]; };
  std::vector<std::string> lines(10);
  for (std::string& line : lines) line = randomLine();
  VariableIndex index(kTarget, static_cast<std::int32_t>(lines.size()), 2);
  int answered = 0;
  constexpr int kSteps = 3000;
  for (int step = 0; step < kSteps; ++step) {
    if (lines.size() > 40) {
      index.Replace(20, static_cast<std::int32_t>(lines.size() - 20), 0);
      lines.resize(20);
    }
    const std::size_t first = random() % (lines.size() + 1);
    const std::size_t oldCount = random() % (std::min<std::size_t>(lines.size() - first, 5) + 1);
    std::size_t newCount = random() % 4;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(first + oldCount));
    for (std::size_t i = 0; i < newCount; ++i) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first + i), randomLine());
    }
    if (lines.empty()) {
      lines.push_back(randomLine());
      ++newCount;
    }
    index.Replace(static_cast<std::int32_t>(first), static_cast<std::int32_t>(oldCount),
                  static_cast<std::int32_t>(newCount));
    ASSERT_EQ(index.LineCount(), static_cast<std::int32_t>(lines.size()));
    // A word being typed somewhere, or none.
    BlankedWord blank;
    if (random() % 3 != 0) {
      blank.line = static_cast<std::int32_t>(random() % lines.size());
      const auto length = static_cast<std::int32_t>(lines[static_cast<std::size_t>(blank.line)].size());
      blank.from = static_cast<std::int32_t>(random() % (length + 1));
      blank.to = blank.from + static_cast<std::int32_t>(random() % (length - blank.from + 1));
    }
    const std::string text = Joined(lines);
    const Answer answer = Ask(index, text, blank);
    ASSERT_EQ(answer.variables, answer.wholeText)
        << "step " << step << ", blank " << blank.line << ":" << blank.from << "-" << blank.to << "\n" << text;
    if (answer.answered) ++answered;
    // First spellings, against reading the lines from `from` on.
    const Document document{text, kTarget};
    const detail::DocumentLines now(document);
    const auto from = static_cast<std::int32_t>(random() % lines.size());
    for (const std::string name : {"A%", "B%", "X%", "Y%", "M$", "A&", "NOWHERE%"}) {
      const auto spelling = index.FirstSpelling(now, name, from);
      ASSERT_EQ(spelling.has_value() ? std::to_string(spelling->line) + " " + spelling->written : "none",
                FirstSpellingRead(lines, name, from))
          << "step " << step << ", " << name << " from " << from << "\n" << text;
    }
  }
  // The join must be what answers, not the whole-text pass it falls back on.
  EXPECT_GT(answered, kSteps / 2);
}

}  // namespace
}  // namespace zepbc::assist
