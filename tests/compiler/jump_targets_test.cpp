// The parsing lines each structure opens and the jump targets pass 1 decides for them.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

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


class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ParsingLinesAndJumpTargets) {
  const LayoutCase& c = GetParam();
  const testing::CheckRun run = testing::Check(c.program);
  ASSERT_TRUE(run.ok) << run.listing;
  EXPECT_EQ(run.statistics.parsingLines, c.parsingLines);
  std::map<int, int> found;
  for (int line = 1; line < language::kParsingLineLimit; ++line) {
    if (const int target = run.session->tables().jumpTargets.Get(line)) found[line] = target;
  }
  EXPECT_EQ(found, c.jumpTargets);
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
