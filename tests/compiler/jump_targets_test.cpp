// The parsing lines each structure opens and the jump targets pass 1 decides for them.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "language/compiler_state.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

struct LayoutCase {
  const char* name;
  const char* program;
  int parsingLines;                // parsingLine after pass 1 (the final STOP's line)
  std::map<int, int> jumpTargets;  // every non-zero entry
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.program; }

std::map<int, int> NonZeroJumpTargets(const CompileSession& session) {
  std::map<int, int> found;
  for (int line = 1; line < language::kParsingLineLimit; ++line) {
    if (const int target = session.tables().jumpTargets.Get(line)) found[line] = target;
  }
  return found;
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ParsingLinesAndJumpTargets) {
  const LayoutCase& c = GetParam();
  const testing::CheckRun run = testing::Check(c.program);
  ASSERT_TRUE(run.ok) << run.listing;
  EXPECT_EQ(run.statistics.parsingLines, c.parsingLines);
  EXPECT_EQ(NonZeroJumpTargets(*run.session), c.jumpTargets);
}

INSTANTIATE_TEST_SUITE_P(
    JumpTargets, Layout,
    ::testing::Values(
        // An empty editor: the empty line and the STOP line.
        LayoutCase{"Empty", "", 2, {}},
        LayoutCase{"PlainLines", "PRINT 1\nPRINT 2\n\n", 5, {}},
        // IF on 1, the THEN branch on 2, ELSE on 3 (its jump), END IF on 5.
        LayoutCase{"BlockIfElse", "IF A = 1 THEN\nPRINT 1\nELSE\nPRINT 2\nEND IF\n", 7,
                   {{1, 4}, {3, 5}}},
        LayoutCase{"BlockIfAlone", "IF A = 1 THEN\nPRINT 1\nEND IF\n", 5, {{1, 4}}},
        // ELSE IF takes two parsing lines: the jump ending the branch before it and its
        // own condition. Lines: IF 1, PRINT 2, ELSE IF 3+4, PRINT 5, ELSE IF 6+7, PRINT 8,
        // ELSE 9, PRINT 10, END IF 11.
        LayoutCase{"ElseIfChain",
                   "IF A = 1 THEN\nPRINT 1\nELSE IF A = 2 THEN\nPRINT 2\nELSE IF A = 3 THEN\n"
                   "PRINT 3\nELSE\nPRINT 4\nEND IF\n",
                   13,
                   {{1, 4}, {3, 11}, {4, 7}, {6, 11}, {7, 10}, {9, 11}}},
        LayoutCase{"ElseIfWithoutElse", "IF A = 1 THEN\nPRINT 1\nELSE IF A = 2 THEN\nPRINT 2\nEND IF\n",
                   8, {{1, 4}, {3, 6}, {4, 6}}},
        // Single-line IF: the statement on its own parsing line, the false jump to the next
        // source line.
        LayoutCase{"SingleLineIf", "IF A = 1 THEN GOTO 100\n100 PRINT\n", 5, {{1, 3}}},
        // With ELSE: condition k, s1 on k + 1 (jumping to k + 3), s2 on k + 2.
        LayoutCase{"SingleLineIfElse", "IF A = 1 THEN PRINT 1 ELSE PRINT 2\nPRINT 3\n", 6,
                   {{1, 3}, {2, 4}}},
        // A plain END ends the THEN statement before ELSE as the line's end would.
        LayoutCase{"SingleLineIfEndElse", "IF A = 1 THEN END ELSE PRINT 2\nPRINT 3\n", 6,
                   {{1, 3}, {2, 4}}},
        // FOR: the start on its line, the test on the next; NEXT's following line ends it.
        LayoutCase{"ForNext", "FOR I = 1 TO 10\nPRINT I\nNEXT I\n", 6, {{2, 5}}},
        LayoutCase{"ForStep", "FOR I = 10 TO 1 STEP -1\nNEXT\nFOR J = 1 TO 9 STEP K\nNEXT\n", 8,
                   {{2, 4}, {5, 7}}},
        LayoutCase{"NestedFor", "FOR I = 1 TO 2\nFOR J = 1 TO 2\nNEXT\nNEXT\n", 8, {{2, 7}, {4, 6}}},
        // WHILE jumps past its WEND; the EXIT inside it too.
        LayoutCase{"WhileWend", "WHILE A < 5\nA = A + 1\nWEND\n", 5, {{1, 4}}},
        LayoutCase{"ExitLeavesInnermostLoop",
                   "FOR I = 1 TO 3\nWHILE A < 5\nEXIT\nWEND\nEXIT\nNEXT\n", 9,
                   {{2, 8}, {3, 6}, {4, 6}, {6, 8}}},
        LayoutCase{"SubEndSub", "GOSUB SHOW\nEND\nSUB SHOW\nPRINT 1\nEND SUB\n", 7, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& testInfo) { return testInfo.param.name; });

// Work copies whose last line has no line end. A single-line IF there still gets the parsing
// line its jumps name (the STOP's), so it counts one parsing line more than a plain statement
// would; the source lines counted stay those the text ends with a line end.
struct RawLastLineCase {
  const char* name;
  const char* bytes;
  int parsingLines;
  int lines;
  std::map<int, int> jumpTargets;
};

void PrintTo(const RawLastLineCase& c, std::ostream* os) { *os << c.bytes; }

class RawLastLine : public ::testing::TestWithParam<RawLastLineCase> {};

TEST_P(RawLastLine, JumpTargetsExistAndStatisticsCountThem) {
  const RawLastLineCase& c = GetParam();
  const std::string text(c.bytes);
  const testing::CheckRun run = testing::CheckRaw(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(run.ok) << run.listing;
  EXPECT_EQ(run.statistics.parsingLines, c.parsingLines);
  EXPECT_EQ(run.statistics.lines, c.lines);
  const std::map<int, int> targets = NonZeroJumpTargets(*run.session);
  EXPECT_EQ(targets, c.jumpTargets);
  for (const auto& [line, target] : targets) EXPECT_LE(target, c.parsingLines) << "jump on line " << line;
}

INSTANTIATE_TEST_SUITE_P(
    JumpTargets, RawLastLine,
    ::testing::Values(
        RawLastLineCase{"PlainStatementSharesTheStopLine", "A = 1\r\nB = 2", 2, 1, {}},
        // Condition on 2, THEN statement on 3, the STOP on 4.
        RawLastLineCase{"SingleLineIf", "A = 1\r\nIF A = 1 THEN B = 2", 4, 1, {{2, 4}}},
        RawLastLineCase{"SingleLineIfElse", "A = 1\r\nIF A = 1 THEN B = 2 ELSE B = 3", 5, 1,
                        {{2, 4}, {3, 5}}},
        RawLastLineCase{"OnlySingleLineIf", "IF A = 1 THEN B = 2", 3, 0, {{1, 3}}},
        RawLastLineCase{"SingleLineIfBeforeAPlainLastLine", "IF A = 1 THEN B = 2\r\nB = 3", 3, 1,
                        {{1, 3}}},
        // Loops and a block IF closed on the last line jump to the line after it as well.
        RawLastLineCase{"EndIfWithoutElse", "IF A = 1 THEN\r\nB = 2\r\nEND IF", 4, 2, {{1, 4}}},
        RawLastLineCase{"WendWithExit", "WHILE A < 2\r\nEXIT\r\nWEND", 4, 2, {{1, 4}, {2, 4}}},
        // FOR takes lines 1 and 2 (its test), EXIT line 3, NEXT line 4.
        RawLastLineCase{"NextWithExit", "FOR I = 1 TO 2\r\nEXIT\r\nNEXT I", 5, 2, {{2, 5}, {3, 5}}}),
    [](const ::testing::TestParamInfo<RawLastLineCase>& testInfo) { return testInfo.param.name; });

TEST(JumpTargets, ForStepSignsAndStepsAreRecorded) {
  const testing::CheckRun run = testing::Check(
      "FOR I = 1 TO 2\nNEXT\nFOR I = 9 TO 1 STEP -2\nNEXT\nFOR I = 1 TO 9 STEP K\nNEXT\n"
      "FOR I = 9 TO 1 STEP -K\nNEXT\nFOR I = 1 TO 90000 STEP 10000\nNEXT\n");
  ASSERT_TRUE(run.ok) << run.listing;
  const language::ForSignList& signs = run.session->tables().forSigns;
  EXPECT_EQ(signs.Get(0), '+');
  EXPECT_EQ(signs.Get(1), '-');
  EXPECT_EQ(signs.Get(2), '+');
  EXPECT_EQ(signs.Get(3), '-');
  EXPECT_EQ(signs.Get(4), '+');
  EXPECT_EQ(run.session->state().structures.forCount, 5);
  // The last loop's record: a constant step of 10000.
  const language::ForRecord& last = run.session->state().structures.forStack[1];
  EXPECT_EQ(last.stepKind, language::StepKind::kConstant);
  EXPECT_EQ(last.stepValue, 10000);
}

TEST(JumpTargets, SubNameIsALabelOfItsParsingLine) {
  const testing::CheckRun run = testing::Check("PRINT 1\nSUB SHOW\nEND SUB\nGOSUB SHOW\n");
  ASSERT_TRUE(run.ok) << run.listing;
  EXPECT_EQ(run.session->tables().labels.Find("SHOW"), 2);
  EXPECT_EQ(run.session->tables().labels.Count(), 1);
}

TEST(JumpTargets, DimDeclaresBounds) {
  const testing::CheckRun run =
      testing::Check("DIM A(10), B$(2, 3), Q(0 TO 4)\nDIM D(1 TO 5, 10), E, F(5)\n");
  ASSERT_TRUE(run.ok) << run.listing;
  using language::VariableType;
  const language::SymbolTables& tables = run.session->tables();
  struct Bounds {
    VariableType type;
    const char* name;
    int dims, lower1, upper1, lower2, upper2;
  };
  const Bounds expected[] = {
      {VariableType::kInteger, "A", 1, 1, 10, 0, 0}, {VariableType::kString, "B", 2, 1, 2, 1, 3},
      {VariableType::kInteger, "Q", 1, 0, 4, 0, 0},  {VariableType::kInteger, "D", 2, 1, 5, 1, 10},
      {VariableType::kInteger, "E", 0, 0, 0, 0, 0},  {VariableType::kInteger, "F", 1, 1, 5, 0, 0},
  };
  for (const Bounds& b : expected) {
    const auto index = tables.Variables(b.type).Find(b.name);
    ASSERT_TRUE(index.has_value()) << b.name;
    const language::VariableRecord& r = tables.Variable(b.type, *index);
    EXPECT_EQ(r.dims, b.dims) << b.name;
    EXPECT_EQ(r.lower1, b.lower1) << b.name;
    EXPECT_EQ(r.upper1, b.upper1) << b.name;
    EXPECT_EQ(r.lower2, b.lower2) << b.name;
    EXPECT_EQ(r.upper2, b.upper2) << b.name;
  }
  // A second DIM of an array sees an array token.
  EXPECT_EQ(testing::Check("DIM A(3)\nDIM A(4)\n").listing, testing::Entry(2, "Syntax error."));
}

TEST(JumpTargets, CoreStatementsThatCheckCleanly) {
  const char* programs[] = {
      "PRINT A; B;\n", "PRINT\n", "PRINT 1, \"a\",\n", "PRINT A$ + B$\n", "DIM A(3)\nINPUT A(1)\n",
      "X = -(Y + 1)\n", "IF (A = 1) AND (B = 2) THEN\nEND IF\n", "IF NOT (A = 1) THEN\nEND IF\n",
      "IF A$ = 5 THEN\nEND IF\n", "IF X = 1 THEN END\n", "LOCATE 1, 2\n", "A: B: PRINT 1\n",
      "RETURN\n", "RETURN THERE\nTHERE:\n", "ERROR_COUNT = 1\n", "X = 3 * (-2)\n",
      "X = 2 ^ 3 ^ 2 MOD 4 \\ 2\n", "DIM M(2, 2)\nM(1, 2) = M(2, 1) + 1\n",
      "WHILE (A < 1 OR B > 2) XOR C = 3\nWEND\n", "SUB S()\nEND SUB\n",
      "IF A = 1 THEN X = 1 ELSE X = 2\n", "IF ((A = 1) AND (B = 2)) THEN\nEND IF\n", "DIM A(3), B(2, 2)\nX = B(A(1), 2) + A(B(1, 2))\n",
      "10 A: PRINT 1\nGOTO 10\nGOTO A\n", "IF A = 1 THEN PRINT 1; ELSE PRINT\n",
      "IF A$ = \"Y\" THEN B$ = A$ ELSE GOSUB S\nS:\n",
  };
  for (const char* program : programs) {
    const testing::CheckRun run = testing::Check(program);
    EXPECT_TRUE(run.ok) << program << run.listing;
  }
  const char* rejected[] = {"INPUT A, B\n", "X = Y = 1\n", "X = Y * -1\n", "MID(A$, 1) = B$\n",
                            "X = 1 ELSE\n", "IF (A = 1)) THEN\nEND IF\n", "IF A = 1 THEN X = 1 ELSE ELSE\n", "IF A = 1 THEN ELSE X = 1\n"};
  for (const char* program : rejected) EXPECT_FALSE(testing::Check(program).ok) << program;
}

}  // namespace
}  // namespace zepbc::compiler
