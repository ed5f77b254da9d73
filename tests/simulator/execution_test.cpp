// Programs compiled from source and run: each case is a program and the transcript it must
// print (or the runtime error it must stop with).

#include <gtest/gtest.h>

#include <string>

#include "simulator/support/run_source.h"

namespace zepbc::simulator {
namespace {

using testing::RunSource;

// One program and its expected end. The defaults let most rows give three strings; a row with
// input must still write "" for the error, since the members are filled in order.
struct ExecutionCase {
  const char* name;
  // Lines are separated by \n and counted from 1 in runtime errors, label lines included.
  const char* program;
  const char* transcript;  // what PRINT wrote, CR LF as "\n"
  const char* error = "";  // "MESSAGE at line N" when it must stop with a runtime error
  // The keys waiting when the program starts, with \n ending each input line. Give every line the
  // program reads: a program left waiting for input does not reach kStopped and fails its case.
  const char* input = "";
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter, so it
// must stay in the namespace of ExecutionCase. Without it, a case would be shown as raw bytes.
void PrintTo(const ExecutionCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: it exists so that TEST_P has a fixture carrying the parameter, and every table
// below is run through the same test body.
class ExecutionTest : public ::testing::TestWithParam<ExecutionCase> {};

// Supplies the last part of the test name. GoogleTest requires these names to be unique within one
// instantiation and made of letters, digits or underscores, so a row's name cannot hold spaces or
// signs.
std::string CaseName(const ::testing::TestParamInfo<ExecutionCase>& param) { return param.param.name; }

// Transcript, error and status are all checked for every row, so a program that prints the right
// text but then fails, or never ends, does not pass.
TEST_P(ExecutionTest, PrintsTheTranscript) {
  const ExecutionCase& c = GetParam();
  testing::RunSetup setup;
  setup.input = c.input;
  const testing::SourceRun run = RunSource(c.program, setup);
  // Stops here and shows the compiler's listing when there is no machine, because the checks below
  // need a run to look at.
  ASSERT_TRUE(run.machine) << run.compiled.listing;
  EXPECT_EQ(run.Transcript(), c.transcript);
  EXPECT_EQ(run.Error(), c.error);
  // Looks at the first character of the expected error: an empty string means the program must
  // stop normally, any text means it must end in kError.
  EXPECT_EQ(run.status, *c.error ? RunStatus::kError : RunStatus::kStopped);
}

const ExecutionCase kControlFlow[] = {
    {"BlockIfElseIfElse",
     "FOR I = 1 TO 4\nIF I = 1 THEN\nPRINT \"one\"\nELSE IF I = 2 THEN\nPRINT \"two\"\nELSE IF I = 3 THEN\n"
     "PRINT \"three\"\nELSE\nPRINT \"many\"\nEND IF\nNEXT",
     "one\ntwo\nthree\nmany\n"},
    {"BlockIfWithoutElseSkips", "A = 2\nIF A = 1 THEN\nPRINT \"no\"\nEND IF\nPRINT \"end\"", "end\n"},
    {"NestedBlockIf", "A = 1\nB = 0\nIF A = 1 THEN\nIF B = 1 THEN\nPRINT \"ab\"\nELSE\nPRINT \"a\"\nEND IF\nEND IF", "a\n"},
    {"SingleLineIfWithElse", "FOR I = 1 TO 2\nIF I = 1 THEN PRINT \"yes\" ELSE PRINT \"no\"\nPRINT I\nNEXT",
     "yes\n1\nno\n2\n"},
    {"SingleLineIfWithoutElse", "A = 0\nIF A = 1 THEN PRINT \"x\"\nPRINT \"after\"", "after\n"},
    {"ForPositiveStep", "FOR I = 1 TO 7 STEP 3\nPRINT I;\nNEXT", "147"},
    {"ForNegativeStep", "FOR I = 3 TO 1 STEP -1\nPRINT I;\nNEXT", "321"},
    {"ForVariableStep", "S = 5\nFOR I = 0 TO 12 STEP S\nPRINT I;\nNEXT", "0510"},
    {"ForNegativeVariableStep", "S = 4\nFOR I = 10 TO 0 STEP -S\nPRINT I;\nNEXT", "1062"},
    {"ForThatNeverRuns", "FOR I = 5 TO 1\nPRINT I\nNEXT\nPRINT \"done\"", "done\n"},
    {"LoopVariableAfterLoop", "FOR I = 1 TO 3\nNEXT\nPRINT I", "4\n"},
    {"NestedLoopsWithExit",
     "FOR I = 1 TO 3\nFOR J = 1 TO 3\nIF J > I THEN EXIT\nPRINT I * 10 + J;\nNEXT\nNEXT", "112122313233"},
    {"While", "N = 1\nWHILE N < 100\nN = N * 3\nWEND\nPRINT N", "243\n"},
    {"ExitLeavesTheInnerWhile",
     "FOR I = 1 TO 2\nN = 0\nWHILE N < 100\nN = N + 1\nIF N = 3 THEN EXIT\nWEND\nPRINT I; N;\nNEXT", "1323"},
    {"GosubReturn", "GOSUB SHOW\nGOSUB SHOW\nPRINT \"end\"\nGOTO FIN\nSHOW:\nPRINT \"sub\"\nRETURN\nFIN:",
     "sub\nsub\nend\n"},
    {"ReturnToALabel", "GOSUB DEEP\nPRINT \"not here\"\nBACK:\nPRINT \"back\"\nGOTO FIN\nDEEP:\nRETURN BACK\nFIN:",
     "back\n"},
    {"OnGoto", "K = 2\nON K GOTO L1, L2, L3\nL1:\nPRINT 1\nL2:\nPRINT 2\nL3:\nPRINT 3", "2\n3\n"},
    {"OnGotoOutOfRangeGoesOn", "K = 7\nON K GOTO L1\nPRINT \"on\"\nL1:\nPRINT \"l1\"", "on\nl1\n"},
    {"OnSelectorZeroOrNegativeGoesOn", "K = 0\nON K GOSUB L1\nK = -1\nON K GOTO L1\nPRINT \"on\"\nGOTO FIN\nL1:\nPRINT \"l1\"\nFIN:",
     "on\n"},
    {"OnGosub", "FOR K = 1 TO 2\nON K GOSUB A1, A2\nNEXT\nGOTO FIN\nA1:\nPRINT \"a\"\nRETURN\nA2:\nPRINT \"b\"\nRETURN\nFIN:",
     "a\nb\n"},
    {"Sub", "GOSUB SAY\nGOSUB SAY\nGOTO FIN\nSUB SAY\nPRINT \"hi\"\nEND SUB\nFIN:", "hi\nhi\n"},
    {"FallingIntoASubReturnsWithoutGosub", "SUB SAY\nPRINT \"hi\"\nEND SUB", "hi\n", "RETURN without GOSUB at line 3"},
    {"RunawayRecursion", "AGAIN:\nGOSUB AGAIN", "", "GOSUB nested too deeply at line 2"},
    {"GosubDepthIsAThousand",
     "N = 0\nGOSUB DEEP\nPRINT N\nGOTO FIN\nDEEP:\nN = N + 1\nIF N < 1000 THEN GOSUB DEEP\nRETURN\nFIN:", "1000\n"},
    {"OneGosubBeyondAThousand",
     "N = 0\nGOSUB DEEP\nGOTO FIN\nDEEP:\nN = N + 1\nIF N < 1001 THEN GOSUB DEEP\nRETURN\nFIN:", "",
     "GOSUB nested too deeply at line 6"},
    {"ErrorInAThenPartNamesItsLine", "A = 0\nIF A = 0 THEN PRINT 1 / A", "", "Division by zero at line 2"},
    {"ErrorInAnElsePartNamesItsLine", "A = 0\nIF A = 1 THEN PRINT 1 ELSE PRINT 2 \\ A", "", "Division by zero at line 2"},
    {"StopEndsTheProgram", "PRINT 1\nSTOP\nPRINT 2", "1\n"},
    {"GotoLineNumberLabel", "GOTO 20\n10 PRINT \"ten\"\n20 PRINT \"twenty\"", "twenty\n"},
};
// Turns each row into a test of its own, such as
// ControlFlow/ExecutionTest.PrintsTheTranscript/While. A table without such a line is not run, and
// each prefix must differ from the others used with this fixture.
INSTANTIATE_TEST_SUITE_P(ControlFlow, ExecutionTest, ::testing::ValuesIn(kControlFlow),
                         CaseName);

// Every operator, and each row of the conventions table.
const ExecutionCase kOperators[] = {
    {"Precedence", "PRINT 1 + 2 * 3; (1 + 2) * 3; 2 ^ 3 ^ 2; -2 * 3", "79" "64" "-6\n"},
    {"Subtraction", "PRINT 5 - 7", "-2\n"},
    {"SlashDividesAsReals", "PRINT 7 / 2; 6 / 3", "3.52\n"},
    {"BackslashTruncatesTowardZero", "PRINT 7 \\ 2; -7 \\ 2", "3-3\n"},
    {"ModTakesTheDividendsSign", "B = -3\nPRINT 7 MOD 3; -7 MOD 3; 7 MOD B", "1-11\n"},
    {"Relations",
     "FOR I = 1 TO 3\nIF I = 2 THEN PRINT \"=\";\nIF I <> 2 THEN PRINT \"!\";\nIF I < 2 THEN PRINT \"<\";\n"
     "IF I > 2 THEN PRINT \">\";\nIF I <= 2 THEN PRINT \"{\";\nIF I >= 2 THEN PRINT \"}\";\nNEXT",
     "!<{={}!>}"},
    // NOT of a true comparison is false only when true is -1 and NOT is bitwise.
    {"TrueIsMinusOneAndNotIsBitwise", "IF NOT (1 = 1) THEN PRINT \"t\" ELSE PRINT \"f\"", "f\n"},
    {"LogicalOperatorsOnComparisons",
     "A = 1\nB = 2\nIF (A = 1) AND (B = 2) THEN PRINT \"and\"\nIF (A = 2) OR (B = 2) THEN PRINT \"or\"\n"
     "IF (A = 1) XOR (B = 2) THEN PRINT \"xor\"",
     "and\nor\n"},
    {"StringComparison", "A$ = \"abc\"\nIF A$ < \"abd\" THEN PRINT \"less\"\nIF A$ = \"abc\" THEN PRINT \"same\"",
     "less\nsame\n"},
    {"Concatenation", "A$ = \"ab\" + \"cd\"\nPRINT A$ + \"!\"", "abcd!\n"},
    {"IntegerOverflow", "A = 32767\nA = A + 1", "", "Overflow at line 2"},
    {"IntegerOverflowByMultiplication", "A = 300\nPRINT A * 200", "", "Overflow at line 2"},
    {"NegatingTheSmallestInteger", "A = -32767\nA = A - 1\nB = -A", "", "Overflow at line 3"},
    // ABS keeps its argument's type, so the smallest integer's has no room in it.
    {"AbsOfTheSmallestInteger", "A = -32767\nA = A - 1\nPRINT ABS(A)", "", "Overflow at line 3"},
    {"AbsOfTheSmallestIntegerInASum", "A = -32767\nA = A - 1\nPRINT ABS(A) + 0", "", "Overflow at line 3"},
    {"AbsOfTheSmallestLong", "A& = -2147483647\nA& = A& - 1\nPRINT ABS(A&)", "", "Overflow at line 3"},
    {"AbsKeepsTheType", "A = -32767\nA& = -32768\nPRINT ABS(A); ABS(A&); ABS(-2.5)", "32767327682.5\n"},
    {"RealBeyondTheFloatRange", "X! = 1000000.0\nX! = X! * X! * X! * X! * X! * X!\nPRINT X!\nX! = X! * 10000", "1e+36\n", "Overflow at line 4"},
    {"RealBelowTheSmallestNormalFloat", "X! = 0.000001\nX! = X! * X! * X! * X! * X! * X! * X!\nPRINT X!", "1.000527e-42\n"},
    {"LongHoldsWhatAnIntegerCannot", "A& = 32767\nA& = A& + 1\nPRINT A&; 70000 * 2", "32768140000\n"},
    {"LongOverflow", "A& = 2147483647\nA& = A& + 1", "", "Overflow at line 2"},
    {"RealToIntegerRoundsHalvesAwayFromZero", "A = 2.5\nB = -2.5\nC = 2.4\nPRINT A; B; C", "3-32\n"},
    {"RealTooLargeForAnInteger", "A = 40000.0", "", "Overflow at line 1"},
    {"RealsPrintWithSevenDigits", "X! = 1.0 / 3\nPRINT X!; 0.5; 2.0", "0.33333330.52\n"},
    {"SetPrecision", "SET_PRECISION(2)\nPRINT 1.0 / 3", "0.33\n"},
    {"MixedOperationIsReal", "PRINT 1 + 0.5", "1.5\n"},
    {"DivisionByZero", "A = 0\nPRINT 1 / A", "", "Division by zero at line 2"},
    {"BackslashByZero", "A = 0\nPRINT 1 \\ A", "", "Division by zero at line 2"},
    {"ModByZero", "A = 0\nPRINT 1 MOD A", "", "Division by zero at line 2"},
    {"StringIntoNumberIsATypeMismatch", "A$ = \"x\"\nB = 1\nIF A$ = B THEN PRINT 1", "", "Type mismatch at line 3"},
    {"StringTooLong", "A$ = STRING(200, \"x\")\nA$ = A$ + A$", "", "String too long at line 2"},
    {"PrintSeparators", "PRINT 1, 2; 3\nPRINT \"a\",\nPRINT\nPRINT \"b\";", "1 23\na \n\nb"},
};
// Some results above are easy to misread. Precedence prints 7, 9, 64 and -6; the 64 shows that ^
// groups from the left, (2 ^ 3) ^ 2, where the other grouping would give 512. Relations prints !<{
// for 1, ={} for 2 and !>} for 3. 300 * 200 overflows because both operands are integers and 60000
// exceeds 32767, while 70000 * 2 is worked out as a long.
INSTANTIATE_TEST_SUITE_P(Operators, ExecutionTest, ::testing::ValuesIn(kOperators),
                         CaseName);

// Shapes the machine runs as one instruction (a NEXT, a FOR test against a constant, X c op,
// X = X + expression, a comparison before its jump): the same results and errors as their
// elements one by one.
const ExecutionCase kRunsOfElements[] = {
    {"SumOfSquares", "S& = 0\nFOR I = 1 TO 10\nS& = S& + I * I\nNEXT\nPRINT S&", "385\n"},
    {"SubtractAnExpression", "X = 5\nX = X - 2 * 3\nPRINT X", "-1\n"},
    {"AccumulateArrayElementsAndFunctions",
     "DIM A(3)\nT = 0\nFOR I = 1 TO 3\nA(I) = I\nT = T + A(I)\nNEXT\nT = T + LEN(\"abc\")\nPRINT T", "9\n"},
    {"AccumulateInAThenPart", "T = 1\nIF T = 1 THEN T = T + 2\nPRINT T", "3\n"},
    {"AccumulateRealIntoInteger", "N = 1\nN = N + 1.5\nPRINT N", "3\n"},
    {"AccumulateOverflows", "N = 32000\nN = N + 1000", "", "Overflow at line 2"},
    {"VariableWithConstant", "X = 17\nPRINT X MOD 5; X \\ 5; X * 3; X - 20", "2351-3\n"},
    {"RealVariableWithConstant", "X! = 7.5\nPRINT X! MOD 3; X! \\ 3; X! + 1", "228.5\n"},
    {"ConstantDivisorZero", "X = 10\nPRINT X MOD 0", "", "Division by zero at line 2"},
    {"WhileAgainstAConstantWithARealVariable", "X! = 0.5\nWHILE X! < 2\nPRINT X!;\nX! = X! + 1\nWEND", "0.51.5"},
    {"ForDownToAConstant", "FOR I = 3 TO 1 STEP -1\nPRINT I;\nNEXT", "321"},
    {"NextOverflowsOnItsLine", "FOR I = 32767 TO 32767\nNEXT", "", "Overflow at line 2"},
    // S$ = S$ + T$ appends in the slot: to itself, up to the longest string and one beyond.
    {"AppendToAStringItselfAndASlice", "S$ = \"abc\"\nS$ = S$ + S$\nS$ = S$ + MID(S$, 2, 2)\nPRINT S$; LEN(S$)",
     "abcabcbc8\n"},
    {"AppendUpToTheLongestString",
     "S$ = STRING(254, \"a\")\nS$ = S$ + \"b\"\nPRINT LEN(S$); RIGHT(S$, 2)\nS$ = S$ + \"\"\nPRINT LEN(S$)\nS$ = S$ + \"c\"",
     "255ab\n255\n", "String too long at line 6"},
    {"AppendToItselfBeyondTheLongestString", "S$ = STRING(128, \"a\")\nS$ = S$ + S$", "", "String too long at line 2"},
    {"AppendInALoopKeepsTheStringOfTheLine",
     "S$ = \"\"\nFOR I = 1 TO 3\nS$ = S$ + CHR(64 + I) + \"-\"\nNEXT\nT$ = S$\nT$ = T$ + T$\nPRINT S$; \"/\"; T$",
     "A-B-C-/A-B-C-A-B-C-\n"},
};
INSTANTIATE_TEST_SUITE_P(RunsOfElements, ExecutionTest, ::testing::ValuesIn(kRunsOfElements),
                         CaseName);

// A plain bound starts at 1, and TO sets both ends. TwoDimensionsDoNotOverlap gives all nine
// elements different values, so a wrong row width would overwrite one and show in 1, 13, 23.
// SecondSubscriptChecked needs each subscript tested by itself: with rows stored one after
// another, G(1, 3) of a 2 by 2 array would land on G(2, 1), still inside the array.
const ExecutionCase kArrays[] = {
    {"OneDimension", "DIM A(5)\nFOR I = 1 TO 5\nA(I) = I * I\nNEXT\nPRINT A(1); A(5)", "125\n"},
    {"ToBounds", "DIM A(0 TO 2)\nA(0) = 7\nA(2) = 9\nPRINT A(0) + A(2)", "16\n"},
    {"TwoDimensionsDoNotOverlap",
     "DIM G(0 TO 2, 3)\nFOR R = 0 TO 2\nFOR C = 1 TO 3\nG(R, C) = R * 10 + C\nNEXT\nNEXT\nPRINT G(0, 1); G(1, 3); G(2, 3)",
     "11323\n"},
    {"StringArray", "DIM N$(1 TO 2)\nN$(1) = \"a\"\nN$(2) = N$(1) + \"b\"\nPRINT N$(2)", "ab\n"},
    {"ArrayBesideAScalar", "DIM A(3)\nB = 5\nA(3) = 1\nPRINT B", "5\n"},
    {"SubscriptBelowTheLowerBound", "DIM A(1 TO 3)\nA(0) = 1", "", "Subscript out of range at line 2"},
    {"SubscriptAboveTheUpperBound", "DIM A(3)\nI = 4\nPRINT A(I)", "", "Subscript out of range at line 3"},
    {"SecondSubscriptChecked", "DIM G(2, 2)\nG(1, 3) = 1", "", "Subscript out of range at line 2"},
};
INSTANTIATE_TEST_SUITE_P(Arrays, ExecutionTest, ::testing::ValuesIn(kArrays),
                         CaseName);

// Calls read their arguments where they are: counts and codes rounded from reals, the limits
// of each argument, and an argument that is the variable the result goes to.
const ExecutionCase kCallArguments[] = {
    {"LeftCounts", "PRINT LEFT(\"abcdef\", 0); \"|\"; LEFT(\"abcdef\", 2.5); \"|\"; LEFT(\"abc\", 32767)", "|abc|abc\n"},
    {"LeftNegativeCount", "PRINT LEFT(\"abc\", -1)", "", "Illegal function call at line 1"},
    {"CountBeyond32Bits", "X! = 1000000.0\nX! = X! * 5000\nPRINT LEFT(\"abc\", X!)", "", "Overflow at line 3"},
    {"CodeBeyond32Bits", "X! = 1000000.0\nX! = X! * 5000\nPRINT CHR(X!)", "", "Overflow at line 3"},
    {"LongestCounts", "N& = 2147483647\nS$ = \"abc\"\nPRINT LEFT(S$, N&); RIGHT(S$, N&)", "abcabc\n"},
    {"RightCounts", "PRINT RIGHT(\"abcdef\", 2); \"|\"; RIGHT(\"abc\", 0); \"|\"; RIGHT(\"abc\", 1.5)", "ef||bc\n"},
    {"MidStartZero", "PRINT MID(\"abcdef\", 0)", "", "Illegal function call at line 1"},
    {"MidStartsAndLengths",
     "PRINT MID(\"abcdef\", 7); \"|\"; MID(\"abcdef\", 6, 100); \"|\"; MID(\"abcdef\", 2.5, 1.4); \"|\"; MID(\"abcdef\", 2)",
     "|f|c|bcdef\n"},
    {"InstrStarts",
     "S$ = \"abcabc\"\nPRINT INSTR(1, S$, \"c\"); INSTR(4, S$, \"c\"); INSTR(7, S$, \"\"); INSTR(8, S$, \"a\"); INSTR(1, S$, S$)",
     "36701\n"},
    {"InstrStartZero", "PRINT INSTR(0, \"abc\", \"a\")", "", "Illegal function call at line 1"},
    {"LengthsToTheLongest", "S$ = STRING(255, \"a\")\nPRINT LEN(\"\"); LEN(S$); LEN(S$ + \"\")", "0255255\n"},
    {"ChrCodes", "PRINT ASC(CHR(0)); ASC(CHR(255)); ASC(CHR(65.5)); ASC(CHR(-0.4))", "0255660\n"},
    {"ChrBeyondAByte", "PRINT CHR(256)", "", "Illegal function call at line 1"},
    {"ChrBelowZero", "PRINT CHR(-1)", "", "Illegal function call at line 1"},
    {"AscOfNothing", "PRINT ASC(\"\")", "", "Illegal function call at line 1"},
    {"ValReadsTheNumberAtTheStart", "PRINT VAL(\"12abc\"); VAL(\" -3.5\"); VAL(\"\"); VAL(\"70000\")", "12-3.5070000\n"},
    {"StrOfTheSmallestWholeNumbers",
     "I% = -32767\nI% = I% - 1\nL& = -2147483647\nL& = L& - 1\nPRINT STR(I%); \" \"; STR(L&); \" \"; STR(0.0015)",
     "-32768 -2147483648 0.0015\n"},
    {"CaseAndTrim", "S$ = \"  mIx  \"\nPRINT \"[\"; UCASE(S$); LCASE(S$); TRIM_LEFT(S$); TRIM_RIGHT(S$); \"]\"",
     "[  MIX    mix  mIx    mIx]\n"},
    {"StringOfATextAndOfACode", "PRINT STRING(3, \"xy\"); STRING(2, 66); STRING(0, \"a\"); \"|\"", "xxxBB|\n"},
    {"StringBeyondTheLongest", "PRINT STRING(256, \"a\")", "", "String too long at line 1"},
    {"SlicesOfTheVariableAssigned", "S$ = \"hello\"\nS$ = LEFT(S$, 2) + RIGHT(S$, 2) + MID(S$, 2, 3)\nPRINT S$", "heloell\n"},
};
// Real arguments are rounded before their limits are checked: a count of 2.5 takes 3 characters,
// and CHR(-0.4) is code 0 while CHR(-1) is an error. The two errors differ in cause: 5000000000
// does not fit 32 bits and is an Overflow, but 256 fits and is an Illegal function call for CHR.
// INSTR may start one past the end, where the empty string is found at 7 in a text of 6; from 8 on
// it gives 0.
INSTANTIATE_TEST_SUITE_P(CallArguments, ExecutionTest, ::testing::ValuesIn(kCallArguments),
                         CaseName);

// A one-dimensional element with a whole-number subscript is found by the machine's short way;
// a real subscript takes the general one. At and around the bounds and the limits of each
// type, both must find the same element or stop with the same error.
TEST(ArraySubscriptTest, WholeSubscriptsAgreeWithTheGeneralWay) {
  // The array runs from 2 to 11 and each program also uses the subscript plus 1, so 1, 2, 10 and
  // 11 each try an edge. The smallest values are written as a subtraction because 2147483648 by
  // itself does not fit a long.
  const char* const subscripts[] = {"0", "1", "2", "3", "10", "11", "12", "-1", "32767", "-32767 - 1", "2147483647", "-2147483647 - 1"};
  for (const char* subscript : subscripts) {
    // Runs one program with the subscript written as form, which may be the long L& or its real
    // copy R!, and returns output and error joined, so that two forms agree only if both match.
    const auto run = [&](const char* form) {
      const std::string program = std::string("DIM A(2 TO 11)\nL& = ") + subscript + "\nR! = L&\nA(" + form + ") = 7\n" +
                                  "A(" + form + " + 1) = 8\nPRINT A(" + form + "); A(" + form + " + 1)";
      const testing::SourceRun result = RunSource(program);
      // An EXPECT, since ASSERT macros can only be used in functions returning void and this
      // lambda returns a string.
      EXPECT_TRUE(result.machine) << result.compiled.listing;
      return result.Transcript() + "|" + result.Error();
    };
    // The real subscript forces the general way, whose result is the reference for both
    // whole-number forms.
    const std::string general = run("R!");
    EXPECT_EQ(run("L&"), general) << subscript;
    EXPECT_EQ(run("L& + 0"), general) << subscript;  // a value, not a variable, on the stack
  }
  // What the general way gives, so that both cannot agree on a wrong answer.
  EXPECT_EQ(RunSource("DIM A(2 TO 11)\nL& = 2\nA(L&) = 7\nA(L& + 1) = 8\nPRINT A(L&); A(L& + 1)").Transcript(), "78\n");
  EXPECT_EQ(RunSource("DIM A(2 TO 11)\nL& = 11\nA(L&) = 7\nA(L& + 1) = 8").Error(), "Subscript out of range at line 4");
  // One below the lower bound must fail at the first store.
  EXPECT_EQ(RunSource("DIM A(2 TO 11)\nL& = 1\nA(L&) = 7").Error(), "Subscript out of range at line 3");
}

// INPUT skips a leading space and takes the number in front, so " 12abc" gives 12; 70000 is too
// large for A and stops the program with Overflow. INKEY does not wait: after a, b and the Enter
// key, code 13, the fourth call returns an empty string of length 0, which together print as
// ab130.
const ExecutionCase kInput[] = {
    {"InputNumberAndString", "INPUT A\nINPUT B$\nPRINT A * 2; B$", "84hello\n", "", "42\nhello\n"},
    {"InputTakesTheNumberAtTheStart", "INPUT A\nPRINT A", "12\n", "", " 12abc\n"},
    {"InputIntoAnArrayElement", "DIM A(2)\nINPUT A(2)\nPRINT A(2)", "5\n", "", "5\n"},
    {"InputTooLargeForAnInteger", "INPUT A", "", "Overflow at line 1", "70000\n"},
    {"InkeyGivesTheKeysOfALineThenEnter",
     "K$ = INKEY\nPRINT K$;\nK$ = INKEY\nPRINT K$;\nK$ = INKEY\nPRINT ASC(K$);\nK$ = INKEY\nPRINT LEN(K$)", "ab130\n",
     "", "ab\n"},
};
INSTANTIATE_TEST_SUITE_P(Input, ExecutionTest, ::testing::ValuesIn(kInput),
                         CaseName);

}  // namespace
}  // namespace zepbc::simulator
