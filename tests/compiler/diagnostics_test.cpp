// Every message the front end writes, each from a program that raises it, and the rules of
// the listing: one entry per source line, true line numbers, the open-structure lines last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "compiler/messages.h"
#include "support/case_names.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

using testing::Check;
using testing::Entry;

// Short programs go through the syntax check, and the whole listing is compared with the expected
// text, so an extra, missing or misnumbered entry fails a test. A table of cases covers the
// messages one program at a time. The separate tests that follow build programs at and just past a
// limit, or with several faults, to show how errors on different lines affect each other. Many
// programs put a valid line before the fault, so that the expected number is not simply 1.
struct MessageCase {
  const char* program;
  int line;
  const char* message;
};

// The test framework finds this by argument-dependent lookup and prints the program instead of the
// bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.program; }


class EveryMessage : public ::testing::TestWithParam<MessageCase> {};

// The exact comparison also rules out follow-on errors: one fault must give one entry and nothing
// else.
TEST_P(EveryMessage, IsListedForItsLine) {
  const MessageCase& c = GetParam();
  const testing::CheckRun run = Check(c.program);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.listing, Entry(c.line, c.message)) << c.program;
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, EveryMessage,
    ::testing::Values(
        // The pass driver and the dispatchers.
        MessageCase{"PRINTER = 1\nTHEN 1\n", 2, "Syntax error."},
        MessageCase{"IF\nEND IF\n", 1, "Syntax error."},
        MessageCase{"WHILE ((A = 1)\nWEND\n", 1, "Syntax error."},
        // A condition that stops before a statement word does not let the line go on.
        MessageCase{"IF A = 1 B = 2\nEND IF\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 AND B = 1 PRINT 2\nEND IF\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN\nELSE IF\nEND IF\n", 2, "Syntax error."},
        MessageCase{"X = 1 )\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN FOR I = 1 TO 2\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN END IF\n", 1, "Syntax error."},
        // A single-line IF ends its line: nothing may follow its THEN or ELSE statement.
        MessageCase{"IF A = 1 THEN GOTO L PRINT 2\nL:\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN X = 1 B = 2\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN GOTO L ELSE GOTO L FOR I = 1 TO 2\nL:\n", 1, "Syntax error."},
        MessageCase{"IF A = 1 THEN\nELSE X\nEND IF\n", 2, "Syntax error."},
        MessageCase{"END WHILE\n", 1, "Syntax error."},
        MessageCase{"DIM 5\n", 1, "Syntax error."},
        MessageCase{"DIM A(5\nA(1) = 1\n", 1, "Syntax error."},
        MessageCase{"DIM A(1 TO 5, 2\n", 1, "Syntax error."},
        MessageCase{"PRINT A$ + 1\n", 1, "Syntax error."},
        MessageCase{"X = 1 : Y = 2\n", 1, "Syntax error."},
        // Token matchers.
        MessageCase{"X 1\n", 1, "Expects a '='."},
        MessageCase{"DIM A(3)\nX = A(1, 2)\n", 2, "Expects a ')'."},
        MessageCase{"LOCATE 1 2\n", 1, "Syntax error."},
        MessageCase{"LOCATE 1; 2\n", 1, "Expects a ','."},
        MessageCase{"IF NOT A = 1 THEN\nEND IF\n", 1, "Expects a '('."},
        MessageCase{"IF A = 1\nEND IF\n", 1, "Missing THEN."},
        MessageCase{"FOR I = 1 STEP 2\nNEXT\n", 1, "Missing TO."},
        MessageCase{"FOR X! = 1 TO 5\nNEXT\n", 1, "Expects an integer variable."},
        MessageCase{"FOR I = 1 TO 2\nNEXT X$\n", 2, "Expects an integer variable."},
        MessageCase{"DIM A(N)\n", 1, "Expects an integer constant."},
        MessageCase{"GOTO 1.5\n", 1, "Expects a label."},
        MessageCase{"SUB 5\nEND SUB\n", 1, "Expects a label."},
        MessageCase{"GOTO\n", 1, "Expects a label."},
        MessageCase{"FOR I = 1 TO 2 THEN\nNEXT\n", 1, ""},
        // Expressions.
        MessageCase{"X = 3 * -2\n", 1, "Not a numeric expression."},
        MessageCase{"X = A$\n", 1, "Not a numeric expression."},
        MessageCase{"PRINT #\n", 1, "Not a numeric expression."},
        MessageCase{"IF X THEN\nEND IF\n", 1, "Expect a relational operator."},
        MessageCase{"IF (A + 1) * 2 = 6 THEN\nEND IF\n", 1, "Expect a relational operator."},
        // Statements.
        MessageCase{"INPUT 5\n", 1, "Expects a variable."},
        MessageCase{"FOR I = 1 TO 9 STEP 2 * J\nNEXT\n", 1, "STEP must be an integer"},
        MessageCase{"FOR I = 1 TO 9 STEP 1.5\nNEXT\n", 1, "STEP must be an integer"},
        MessageCase{"DIM A(2)\nFOR I = 1 TO 9 STEP A(1)\nNEXT\n", 2, "STEP must be an integer"},
        MessageCase{"DIM A(1, 2, 3)\n", 1, "DIM variable can't be over two dimensions"},
        MessageCase{"DIM A(1, 2, 3, 4, 5, 6, 7)\n", 1, "DIM variable can't be over two dimensions"},
        MessageCase{"ELSE\n", 1, "Syntax error : unexpected ELSE"},
        MessageCase{"PRINT 1\nEND IF\n", 2, "Unexpected END IF"},
        MessageCase{"END SUB\n", 1, "Unexpected END SUB"},
        MessageCase{"SUB ONE\nSUB TWO\nEND SUB\nEND SUB\n", 2, "Sub-Routine can't be nested"},
        MessageCase{"A:\nPRINT 1\nA:\n", 3, "Label duplicated"},
        MessageCase{"SHOW:\nSUB SHOW\nEND SUB\n", 2, "Label duplicated"},
        MessageCase{"10 PRINT 1\n10 PRINT 2\n", 2, "Label duplicated"},
        // Faults of the original design, reported instead of compiled wrongly.
        MessageCase{"X& = 2147483648\n", 1, "Number too large."},
        MessageCase{"NEXT\n", 1, "NEXT without FOR"},
        MessageCase{"WEND\n", 1, "WEND without WHILE"},
        MessageCase{"EXIT\n", 1, "EXIT outside a loop"},
        MessageCase{"X = 1\nDIM X(5)\n", 2, "Variable used before DIM."},
        // Arrays whose 16-bit slot numbers would wrap, and dimensions without elements.
        MessageCase{"PRINT 1\nDIM A%(300, 300)\n", 2, "Array too large."},
        MessageCase{"DIM A%(5), B%(0 TO 2, 32767)\n", 1, "Array too large."},
        MessageCase{"DIM A%(32767), B%(32767)\nC% = 1\nD% = 1\n", 3, "Array too large."},
        MessageCase{"DIM A%(5 TO 1)\n", 1, "Invalid array bounds."},
        MessageCase{"DIM A$(2, 3 TO 2)\n", 1, "Invalid array bounds."},
        MessageCase{"DIM A(0)\n", 1, "Invalid array bounds."},
        MessageCase{"X = ((((((((((((((((((((1))))))))))))))))))))\n", 1, "Statement too complex."}),
    [](const ::testing::TestParamInfo<MessageCase>& testInfo) {
      // Parameterised test names must be unique and many rows share a message, so the index is
      // handed over along with the text.
      return testing::CaseName(testInfo.index, std::string(testInfo.param.message) + " " + testInfo.param.program);
    });

// Each statement is tried after THEN and after ELSE. NEXT, WEND and ELSE get the plain syntax
// error here instead of their own messages, so they are refused before their usual handling. The
// exact listing also shows that a refused FOR, WHILE, SUB or IF opens nothing, since a line about
// its missing closer would follow otherwise.
TEST(Diagnostics, StatementsTheThenElseDispatcherRefuses) {
  const char* refused[] = {
      "DIM Q(2)", "ELSE", "FOR I = 1 TO 2", "IF B = 1 THEN", "NEXT", "ON KEY(1) GOSUB X",
      "SUB S", "WEND", "WHILE B = 1", "10 PRINT", "L: PRINT", "RESTART", "LOCK", "UNLOCK",
      "VERSION", "DISABLE KEY(1)", "SET_TRIGGER(1)", "SHOW_BMP(1)",
  };
  for (const char* statement : refused) {
    for (const char* form : {"IF A = 1 THEN %\nX:\n", "IF A = 1 THEN PRINT ELSE %\nX:\n"}) {
      std::string program(form);
      // The placeholder is replaced once, at its first place in the form; the label X on the next
      // line is what the ON KEY statement names.
      program.replace(program.find('%'), 1, statement);
      EXPECT_EQ(Check(program, language::TargetTerminal::kCedar).listing, Entry(1, "Syntax error."))
          << program;
    }
  }
}

// Codes 433 and 404 give an empty text, not a general message, so an entry can end after its line
// number. The table's row for FOR I = 1 TO 2 THEN expects such an entry.
TEST(Diagnostics, MatcherTextsOfEveryCode) {
  // Some of these codes are matched only by built-in statement forms.
  const std::pair<int, const char*> texts[] = {
      {'(', "Expects a '('."},          {',', "Expects a ','."},
      {417, "Expecting GOSUB"},          {420, "Missing IF."},
      {435, "Missing THEN."},            {436, "Missing TO."},
      {440, "Expects an integer variable."}, {443, "Expects a string variable."},
      {448, "Expects an integer constant."}, {451, "Expects a string constant."},
      {453, "Expects a label."},         {433, ""},
      {404, ""},
  };
  for (const auto& [code, text] : texts) EXPECT_EQ(ExpectMessage(code), text) << code;
  EXPECT_EQ(ExpectsDescription("a string"), "Expects a string.");
}

// Each further operand brings its operator along, so the count goes from 127 straight to 129 and
// 128 is not tried.
TEST(Diagnostics, StatementsNeedingMoreThan127ItemsAreRejected) {
  // X, ":" and 1 + 62 times "+ 1": 127 items fit, one more operand pair does not.
  std::string fits = "X = 1";
  for (int i = 0; i < 62; ++i) fits += " + 1";
  EXPECT_TRUE(Check(fits + "\n").ok) << Check(fits + "\n").listing;
  EXPECT_EQ(Check("PRINT 1\n" + fits + " + 1\n").listing, Entry(2, "Statement too complex."));
}

// 255 is the largest length one byte can hold, and a string constant in the object code stores its
// length in one byte.
TEST(Diagnostics, StringConstantsLongerThan255BytesAreRejected) {
  const std::string fits = "PRINT \"" + std::string(255, 'x') + "\"\n";
  EXPECT_TRUE(Check(fits).ok);
  const std::string tooLong = "PRINT 1\nPRINT \"" + std::string(256, 'x') + "\"\n";
  EXPECT_EQ(Check(tooLong).listing, Entry(2, "String constant too long."));
}

TEST(Diagnostics, LinesLongerThanTheLineBufferAreRejectedWhole) {
  // 510 bytes of text, CR and LF fill the 512-byte line buffer exactly.
  const std::string fits = "X = 1" + std::string(505, ' ') + "\n";
  EXPECT_TRUE(Check(fits).ok) << Check(fits).listing;
  // One more blank makes 511 bytes of text. The rest of the long line must be dropped and not read
  // as a line of its own, or the error in PRINT 2 3 would not be numbered 3.
  const std::string tooLong = "PRINT 1\nX = 1" + std::string(506, ' ') + "\nPRINT 2 3\n";
  EXPECT_EQ(Check(tooLong).listing, Entry(2, "Line too long.") + Entry(3, "Syntax error."));
}

// Each program goes one level past a limit: 9 for FOR, 15 for WHILE, 100 for IF and 50 for ELSE IF
// branches. The closers match the openers in number, and no line about a missing or surplus closer
// is expected, so a refused opener must still be counted as open.
TEST(Diagnostics, NestingBeyondTheStacks) {
  std::string fors;
  for (int i = 0; i < 10; ++i) fors += "FOR I = 1 TO 2\n";
  for (int i = 0; i < 10; ++i) fors += "NEXT\n";
  EXPECT_EQ(Check(fors).listing, Entry(10, "FOR nested too deeply."));
  std::string whiles;
  for (int i = 0; i < 16; ++i) whiles += "WHILE I < 2\n";
  for (int i = 0; i < 16; ++i) whiles += "WEND\n";
  EXPECT_EQ(Check(whiles).listing, Entry(16, "WHILE nested too deeply."));
  std::string ifs;
  for (int i = 0; i < 101; ++i) ifs += "IF I < 2 THEN\n";
  for (int i = 0; i < 101; ++i) ifs += "END IF\n";
  EXPECT_EQ(Check(ifs).listing, Entry(101, "IF nested too deeply."));
  std::string branches = "IF I = 0 THEN\n";
  for (int i = 1; i <= 51; ++i) branches += "ELSE IF I = " + std::to_string(i) + " THEN\n";
  branches += "END IF\n";
  EXPECT_EQ(Check(branches).listing, Entry(52, "Too many ELSE branches."));
  // Exactly at the limits.
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "FOR I = 1 TO 2\n";
  for (int i = 0; i < 9; ++i) nine += "NEXT\n";
  EXPECT_TRUE(Check(nine).ok);
}

TEST(Diagnostics, OneEntryPerLineAndTheNextLineIsParsedNormally) {
  const testing::CheckRun run = Check("X = 3 * -2 + A$\nPRINT 1\nY 2\n");
  EXPECT_EQ(run.listing, Entry(1, "Not a numeric expression.") + Entry(3, "Expects a '='."));
}

TEST(Diagnostics, LineNumbersAreRightAlignedInFourColumnsAndNeverCut) {
  std::string program;
  for (int i = 1; i < 12345; ++i) program += "\n";
  program += "THEN\n";
  EXPECT_EQ(Check(program).listing, "Line 12345 : Syntax error.\r\n");
  EXPECT_EQ(Check("\n\n\n\nTHEN\n").listing, "Line    5 : Syntax error.\r\n");
}

TEST(Diagnostics, OpenStructuresAreListedLastInTheirOrder) {
  const testing::CheckRun run =
      Check("SUB S\nWHILE A = 1\nFOR I = 1 TO 2\nIF A = 1 THEN\nX = \n");
  EXPECT_EQ(run.listing, Entry(5, "Not a numeric expression.") +
                             "Error -- missing END IF\r\nError -- missing NEXT\r\n"
                             "Error -- missing WEND\r\nError -- missing END SUB\r\n");
  EXPECT_FALSE(Check("FOR I = 1 TO 2\n").ok);
  EXPECT_EQ(Check("FOR I = 1 TO 2\n").listing, "Error -- missing NEXT\r\n");
}

TEST(Diagnostics, ARefusedArrayIsListedOnceAndItsLaterUsesStillCompile) {
  // The refused array keeps one element: its uses are no errors, and the next DIM is judged
  // on its own storage.
  const testing::CheckRun run = Check("DIM A%(300, 300)\nA%(1, 1) = 5\nDIM B%(10), C%(2 TO 1)\nX% = B%(3)\n");
  EXPECT_EQ(run.listing, Entry(1, "Array too large.") + Entry(3, "Invalid array bounds."));
}

TEST(Diagnostics, LabelDuplicatedAbandonsTheLineButKeepsLineNumbers) {
  // The duplicate's line is skipped (its PRINT error is not listed); later lines keep their
  // true numbers.
  const testing::CheckRun run = Check("10 PRINT 1\n10 PRINT 2 3\nPRINT 4 5\nA: PRINT\nA: X = \n");
  EXPECT_EQ(run.listing, Entry(2, "Label duplicated") + Entry(3, "Syntax error.") +
                             Entry(5, "Label duplicated"));
}

// A table that used 0 to mean "no label" would miss the duplicate in the second program.
TEST(Diagnostics, LineLabelZeroIsAnOrdinaryLabel) {
  EXPECT_TRUE(Check("PRINT 1\n0 PRINT 2\nGOTO 0\n").ok);
  EXPECT_EQ(Check("0 PRINT 1\n0 PRINT 2\n").listing, Entry(2, "Label duplicated"));
}

// The two names are 50 characters long and differ only in the last, so a comparison cut off any
// earlier would report a duplicate in the first program.
TEST(Diagnostics, LabelNamesAreComparedInFull) {
  const std::string stem(49, 'L');
  EXPECT_TRUE(Check(stem + "A:\n" + stem + "B:\n").ok);
  EXPECT_EQ(Check(stem + "A:\n" + stem + "A:\n").listing, Entry(2, "Label duplicated"));
}

TEST(Diagnostics, EveryExitOfALoopIsResolved) {
  const testing::CheckRun run =
      Check("WHILE A < 9\nIF A = 1 THEN EXIT\nIF A = 2 THEN EXIT\nA = A + 1\nWEND\nPRINT A\n");
  ASSERT_TRUE(run.ok) << run.listing;
  // The reference points into the session held by run, so run has to stay alive while the table is
  // read.
  const language::JumpTargetTable& jt = run.session->tables().jumpTargets;
  // Each single-line IF takes two parsing lines: the EXITs stand on 3 and 5, WEND on 7.
  EXPECT_EQ(jt.Get(3), 8);
  EXPECT_EQ(jt.Get(5), 8);
  EXPECT_EQ(jt.Get(1), 8);
}

}  // namespace
}  // namespace zepbc::compiler
