// Whole programs compiled through both passes, compared with the exact bytes of the object
// program. Every case also passes the structure checks of the object-program reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "codegen/object_listing.h"
#include "codegen/object_reader.h"
#include "codegen/support/compile_source.h"
#include "codegen/support/emitter_fixture.h"

namespace zepbc::codegen {
namespace {

using testing::CompiledSource;
using testing::CompileWorkCopy;
using testing::Hex;
using testing::ToHex;

// The code of a compiled program ends with this call: number 242 (F2) with no arguments. It is
// compared with CodeHex() as plain text, so it must keep that form, upper case with single spaces.
constexpr const char* kStop = "40 F2 00";

// An empty listing means that no error was reported. The faults are compared with an empty list
// instead of being counted, so a failure prints them. ASSERT_TRUE needs a function returning void
// and leaves only this helper, before the empty optional would be read.
void ExpectCleanProgram(const CompiledSource& compiled) {
  EXPECT_EQ(compiled.listing, "");
  ASSERT_TRUE(compiled.program.has_value()) << "no readable object program";
  EXPECT_EQ(FindStructureFaults(*compiled.program), std::vector<std::string>{});
}

TEST(GoldenFileTest, TwoLineProgramGivesEveryByteOfItsFile) {
  const CompiledSource compiled = CompileWorkCopy("A% = 5\r\nPRINT A%\r\n");
  ExpectCleanProgram(compiled);
  ASSERT_TRUE(compiled.file);
  // The expected file is built front to back: each group of bytes is appended, and resize() then
  // pads up to the offset where the next group starts. A group that grew past that offset would be
  // cut off by the resize, so the offsets have to move with the layout.
  std::vector<std::uint8_t> expected = Hex("01 00 00 00 00 00 00 00 01 00 00 00 00 00 08 00 00 00 16 00 00 00");
  expected.resize(74, 0x00);
  for (auto byte : Hex("01 00 02 00")) expected.push_back(byte);
  expected.resize(138, 0x00);
  for (auto byte : Hex("01 00 69 00 00 49 05 00 3A 0A 69 00 00 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00")) {
    expected.push_back(byte);
  }
  // The header takes 140 bytes and code is stored in blocks of 64, so the file has 140 + 64 = 204
  // bytes. The 25 bytes of code leave 39 to fill, and the fill is 0x30, not zero.
  expected.resize(204, 0x30);
  EXPECT_EQ(ToHex(*compiled.file), ToHex(expected));
}

TEST(GoldenFileTest, EmptyWorkCopyHoldsOnlyTheStopCall) {
  const CompiledSource compiled = CompileWorkCopy("");
  ExpectCleanProgram(compiled);
  ASSERT_TRUE(compiled.file);
  ASSERT_EQ(compiled.file->size(), 204u);
  EXPECT_EQ(compiled.CodeHex(), kStop);
  // Even without any source text there is one parsing line, the one that holds the STOP.
  EXPECT_EQ(compiled.program->lastParsingLine, 1);
  // With no variables and no source lines, the header up to offset 138 is zero apart from the
  // count of line blocks at offset 8.
  for (std::size_t i = 0; i < 138; ++i) {
    if (i == 8) continue;  // lineBlocks = 1
    ASSERT_EQ((*compiled.file)[i], i == 9 ? 0 : 0) << i;
  }
}

TEST(GoldenFileTest, LastLineWithoutLineEndSharesTheStopLine) {
  const CompiledSource compiled = CompileWorkCopy("A% = 5");
  ExpectCleanProgram(compiled);
  // There is no 0A between the assignment and the STOP call, because no line end closed the line.
  EXPECT_EQ(compiled.CodeHex(), "69 00 00 49 05 00 3A 40 F2 00");
  // A source line number is recorded when a line end closes the parsing line, so this one keeps 0.
  EXPECT_EQ(compiled.program->sourceLines[1], 0);
}

// A work copy whose last line has no line end (a raw file). A plain statement shares its
// parsing line with the STOP; a single-line IF names the parsing line after its own as a
// jump target, so its line is closed by a line end and the program is the one the same text
// with a final line end gives.
struct LastLineCase {
  const char* name;
  const char* source;
  const char* code;
  // Counts the STOP's line, which is the statement's own line when that has no line end.
  int lastParsingLine;
  bool closedLikeLineEnd;  // the same object program as `source` followed by CR LF
};

// GoogleTest finds this function by its name and the argument's type, and prints a failing case by
// its name instead of dumping the bytes of the struct.
void PrintTo(const LastLineCase& c, std::ostream* os) { *os << c.name; }

class GoldenLastLineTest : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(GoldenLastLineTest, EveryJumpReachesAnExistingLine) {
  const LastLineCase& c = GetParam();
  const CompiledSource compiled = CompileWorkCopy(c.source);
  ExpectCleanProgram(compiled);
  // Passing the expected text through Hex() and ToHex() evens out its spacing, so the tables can
  // set parsing lines apart with double spaces.
  EXPECT_EQ(compiled.CodeHex(), ToHex(Hex(c.code)));
  EXPECT_EQ(compiled.program->lastParsingLine, c.lastParsingLine);
  const CompiledSource withLineEnd = CompileWorkCopy(std::string(c.source) + "\r\n");
  ASSERT_TRUE(compiled.file && withLineEnd.file);
  // Comparing two truth values checks both directions: a plain last line must give a different
  // file than the text with CR LF, and a closed IF must give the same one.
  EXPECT_EQ(*compiled.file == *withLineEnd.file, c.closedLikeLineEnd);
}

INSTANTIATE_TEST_SUITE_P(
    RawWorkCopy, GoldenLastLineTest,
    ::testing::Values(
        LastLineCase{"PlainStatementSharesTheStopLine", "A% = 1\r\nB% = 2",
                     "69 00 00 49 01 00 3A 0A  69 01 00 49 02 00 3A  40 F2 00", 2, false},
        LastLineCase{"SingleLineIf", "A% = 1\r\nIF A% = 1 THEN B% = 2",
                     "69 00 00 49 01 00 3A 0A  69 00 00 49 01 00 3D 4B 04 00  69 01 00 49 02 00 3A 0A"
                     "  40 F2 00",
                     4, true},
        LastLineCase{"SingleLineIfElse", "A% = 1\r\nIF A% = 1 THEN B% = 2 ELSE B% = 3",
                     "69 00 00 49 01 00 3A 0A  69 00 00 49 01 00 3D 4B 04 00  69 01 00 49 02 00 3A 4A 05 00 0A"
                     "  69 01 00 49 03 00 3A 0A  40 F2 00",
                     5, true},
        LastLineCase{"OnlyLineIsASingleLineIf", "IF A% = 1 THEN PRINT",
                     "69 00 00 49 01 00 3D 4B 03 00  53 02 0D 0A 40 8F 01 0A  40 F2 00", 3, true},
        // The closing line end belongs to the last line only: an IF before it keeps its layout.
        LastLineCase{"SingleLineIfBeforeAPlainLastLine", "IF A% = 1 THEN B% = 2\r\nB% = 3",
                     "69 00 00 49 01 00 3D 4B 03 00  69 01 00 49 02 00 3A 0A  69 01 00 49 03 00 3A  40 F2 00",
                     3, false}),
    [](const ::testing::TestParamInfo<LastLineCase>& testInfo) { return testInfo.param.name; });

struct StatementCase {
  const char* name;
  const char* source;  // one work copy
  // Includes the line ends and the final STOP call, so a change to how programs end touches every
  // row.
  const char* code;    // its whole code area
};

class GoldenCodeTest : public ::testing::TestWithParam<StatementCase> {};

// The names become part of the test names, so they must be unique within one instantiation and
// made of letters and digits, without spaces.
std::string CaseName(const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; }

TEST_P(GoldenCodeTest, CompilesToTheExactCode) {
  const CompiledSource compiled = CompileWorkCopy(GetParam().source);
  ExpectCleanProgram(compiled);
  EXPECT_EQ(compiled.CodeHex(), ToHex(Hex(GetParam().code))) << GetParam().source;
}

// Code is in postfix order: the assigned variable comes first, then the operands, each operator
// after its operands, and the assignment last. So 2 ^ 3 ^ 2 raises 2 to 3 before the second power
// is applied. A negative constant is the positive one followed by a minus operator, which makes it
// a byte longer. 32767 is the last value stored as an integer; 32768 takes the four-byte long
// form, low byte first, so 70000 (hex 11170) is stored as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(
    Expressions, GoldenCodeTest,
    ::testing::Values(
        StatementCase{"MultiplyBeforeAdd", "X% = 1 + 2 * 3\r\n", "69 00 00 49 01 00 49 02 00 49 03 00 2A 2B 3A 0A 40 F2 00"},
        StatementCase{"Parentheses", "X% = (1 + 2) * 3\r\n", "69 00 00 49 01 00 49 02 00 2B 49 03 00 2A 3A 0A 40 F2 00"},
        StatementCase{"PowerIsLeftAssociative", "X% = 2 ^ 3 ^ 2\r\n", "69 00 00 49 02 00 49 03 00 5E 49 02 00 5E 3A 0A 40 F2 00"},
        StatementCase{"NegativeConstant", "X% = -5\r\n", "69 00 00 49 05 00 5F 3A 0A 40 F2 00"},
        StatementCase{"UnaryMinusOfAProduct", "X% = -A% * B%\r\n", "69 00 00 69 01 00 69 02 00 2A 5F 3A 0A 40 F2 00"},
        StatementCase{"UnaryMinusInParentheses", "X% = A% * (-B%)\r\n", "69 00 00 69 01 00 69 02 00 5F 2A 3A 0A 40 F2 00"},
        StatementCase{"UnsuffixedNameIsInteger", "COUNT = 0\r\n", "69 00 00 49 00 00 3A 0A 40 F2 00"},
        StatementCase{"LargestIntegerConstant", "X% = 32767\r\n", "69 00 00 49 FF 7F 3A 0A 40 F2 00"},
        StatementCase{"SmallestLongConstant", "X& = 32768\r\n", "6C 00 00 4C 00 80 00 00 3A 0A 40 F2 00"},
        StatementCase{"LongConstant70000", "X& = 70000\r\n", "6C 00 00 4C 70 11 01 00 3A 0A 40 F2 00"},
        StatementCase{"RealHalf", "X! = 0.5\r\n", "66 00 00 46 00 00 00 3F 3A 0A 40 F2 00"},
        StatementCase{"RealOneAndAHalf", "X! = 1.5\r\n", "66 00 00 46 00 00 C0 3F 3A 0A 40 F2 00"},
        StatementCase{"EmptyString", "A$ = \"\"\r\n", "73 00 00 53 00 3A 0A 40 F2 00"}),
    CaseName);

// DIM itself writes only its line end. The bounds travel with each element reference, after the
// subscripts have been written: A%(10) carries 1 and 10, and M$ carries 0, 2, 1 and 4. A%(10)
// occupies integer slots 0 to 9, so the next integer variable gets slot 10, written 0A 00.
INSTANTIATE_TEST_SUITE_P(
    Arrays, GoldenCodeTest,
    ::testing::Values(
        StatementCase{"OneDimensionalElement", "DIM A%(10)\r\nB% = A%(3)\r\n",
                      "0A 69 0A 00 49 03 00 41 00 00 01 01 00 0A 00 3A 0A 40 F2 00"},
        StatementCase{"SubscriptExpression", "DIM A%(10)\r\nY% = A%(I% + 1)\r\n",
                      "0A 69 0A 00 69 0B 00 49 01 00 2B 41 00 00 01 01 00 0A 00 3A 0A 40 F2 00"},
        StatementCase{"TwoDimensionalElement", "DIM M$(0 TO 2, 1 TO 4)\r\nPRINT M$(I%, J%)\r\n",
                      "0A 69 00 00 69 01 00 44 00 00 02 00 00 02 00 01 00 04 00 40 8F 01 53 02 0D 0A 40 8F 01 0A "
                      "40 F2 00"}),
    CaseName);

// Single-line IF with ELSE: false runs the ELSE statement, true jumps past it.
INSTANTIATE_TEST_SUITE_P(
    ThenElse, GoldenCodeTest,
    ::testing::Values(StatementCase{"ThenAssignmentElseAssignment", "IF X% = 1 THEN Y% = 1 ELSE Y% = 2\r\nPRINT Y%\r\n",
                                    "69 00 00 49 01 00 3D 4B 03 00  69 01 00 49 01 00 3A 4A 04 00 0A"
                                    "  69 01 00 49 02 00 3A 0A  69 01 00 40 8F 01 53 02 0D 0A 40 8F 01 0A  40 F2 00"}),
    CaseName);

// Each PRINT item becomes a call of its own with one argument. A comma prints a single space and a
// semicolon nothing; CR LF is printed as one more item unless the statement ends with a semicolon,
// so a trailing comma gives the space and the line end. ON ... GOSUB passes its labels as integer
// constants holding parsing lines, which makes its count 3 for a selector and two labels.
INSTANTIATE_TEST_SUITE_P(
    Calls, GoldenCodeTest,
    ::testing::Values(
        StatementCase{"FunctionArgument", "PRINT ABS(X%)\r\n", "69 00 00 40 80 01 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00"},
        StatementCase{"FunctionWithoutArguments", "PRINT TIMER\r\n", "40 97 00 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00"},
        StatementCase{"NestedFunctions", "X% = LEN(LEFT$(A$, 2))\r\n",
                      "69 00 00 73 00 00 49 02 00 40 8A 02 40 8B 01 3A 0A 40 F2 00"},
        StatementCase{"Locate", "LOCATE 1, 2\r\n", "49 01 00 49 02 00 40 8C 02 0A 40 F2 00"},
        StatementCase{"PrintAlone", "PRINT\r\n", "53 02 0D 0A 40 8F 01 0A 40 F2 00"},
        StatementCase{"PrintSeparators", "PRINT 1, \"A\"; 2;\r\n",
                      "49 01 00 40 8F 01 53 01 20 40 8F 01 53 01 41 40 8F 01 49 02 00 40 8F 01 0A 40 F2 00"},
        StatementCase{"PrintTrailingComma", "PRINT 1,\r\n", "49 01 00 40 8F 01 53 01 20 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00"},
        StatementCase{"ExtendedStatement", "SET_TRIGGER(1)\r\n", "49 01 00 7F 01 01 0A 40 F2 00"},
        StatementCase{"OnPowerOn", "ON POWER_ON GOSUB 10\r\n10 END\r\n", "40 AC 00 47 02 00 0A 0A 40 F2 00"},
        StatementCase{"OnExpressionGosub", "ON X% GOSUB 10, 10\r\n10 END\r\n", "69 00 00 49 02 00 49 02 00 40 B4 03 0A 0A 40 F2 00"},
        StatementCase{"NestedCountedCalls", "X$ = MID$(MID$(A$, 1, 2), 2)\r\n",
                      "73 00 00 73 01 00 49 01 00 49 02 00 40 8D 03 49 02 00 40 8D 02 3A 0A 40 F2 00"}),
    CaseName);

// The same kind of check as a listing, one element per line: what each ArgByte and jump
// stands for reads off the names.
struct ListingCase {
  const char* name;
  const char* source;
  const char* listing;  // the whole code area, as CodeListing() names it
};

class GoldenListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(GoldenListingTest, CompilesToTheListedElements) {
  // Names replace numbers here, so a wrong argument count or jump target shows in the text of the
  // failure.
  const CompiledSource compiled = CompileWorkCopy(GetParam().source);
  ExpectCleanProgram(compiled);
  EXPECT_EQ(compiled.CodeListing(), GetParam().listing) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, GoldenListingTest,
    ::testing::Values(
        // A built-in call in the selector keeps its own ArgByte; ON's is 1 + its two labels.
        ListingCase{"OnSelectorWithACall", "ON ABS(X%) GOSUB 10, 10\r\n10 END\r\n",
                    "VarRef i slot 0\n"
                    "Call ABS (128) args 1\n"
                    "IntConst 2\n"
                    "IntConst 2\n"
                    "Call ON ... GOSUB (180) args 3\n"
                    "LineEnd\n"
                    "LineEnd\n"
                    "Call STOP (242) args 0\n"},
        ListingCase{"NestedCountedCalls", "X$ = MID$(MID$(A$, 1, 2), 2)\r\n",
                    "VarRef s slot 0\n"
                    "VarRef s slot 1\n"
                    "IntConst 1\n"
                    "IntConst 2\n"
                    "Call MID (141) args 3\n"
                    "IntConst 2\n"
                    "Call MID (141) args 2\n"
                    "Operator :=\n"
                    "LineEnd\n"
                    "Call STOP (242) args 0\n"},
        ListingCase{"ForLoop", "FOR I% = 1 TO 10\r\nNEXT\r\n",
                    "VarRef i slot 0\n"
                    "IntConst 1\n"
                    "Operator :=\n"
                    "LineEnd\n"
                    "VarRef i slot 0\n"
                    "IntConst 10\n"
                    "Operator <=\n"
                    "JumpIfFalse line 4\n"
                    "LineEnd\n"
                    "VarRef i slot 0\n"
                    "VarRef i slot 0\n"
                    "IntConst 1\n"
                    "Operator +\n"
                    "Operator :=\n"
                    "Jump line 2\n"
                    "LineEnd\n"
                    "Call STOP (242) args 0\n"}),
    [](const ::testing::TestParamInfo<ListingCase>& testInfo) { return testInfo.param.name; });

// The target decides how many arguments BACKLIT takes. The call number stays D3 in both programs;
// only the argument count after it changes, from 1 for Birch to 2 for Cedar.
TEST(GoldenTargetTest, CedarCallForms) {
  const CompiledSource birch = CompileWorkCopy("BACKLIT(1)\r\n", language::TargetTerminal::kBirch);
  ExpectCleanProgram(birch);
  EXPECT_EQ(birch.CodeHex(), "49 01 00 40 D3 01 0A 40 F2 00");
  const CompiledSource cedar = CompileWorkCopy("BACKLIT(1, 2)\r\n", language::TargetTerminal::kCedar);
  ExpectCleanProgram(cedar);
  EXPECT_EQ(cedar.CodeHex(), "49 01 00 49 02 00 40 D3 02 0A 40 F2 00");
}

INSTANTIATE_TEST_SUITE_P(
    Structures, GoldenCodeTest,
    ::testing::Values(
        // FOR without STEP: the start assignment and the loop test are two parsing lines.
        StatementCase{"ForWithoutStep", "FOR I% = 1 TO 10\r\nNEXT\r\n",
                      "69 00 00 49 01 00 3A 0A  69 00 00 49 0A 00 7B 4B 04 00 0A"
                      "  69 00 00 69 00 00 49 01 00 2B 3A 4A 02 00 0A  40 F2 00"},
        StatementCase{"ForNegativeStep", "FOR J% = 10 TO 1 STEP -2\r\nNEXT J%\r\n",
                      "69 00 00 49 0A 00 3A 0A  69 00 00 49 01 00 7D 4B 04 00 0A"
                      "  69 00 00 69 00 00 49 02 00 2D 3A 4A 02 00 0A  40 F2 00"},
        StatementCase{"ForVariableStep", "DIM A%(10)\r\nK% = 2\r\nFOR I% = 1 TO 3 STEP K%\r\nNEXT\r\n",
                      "0A  69 0A 00 49 02 00 3A 0A  69 0B 00 49 01 00 3A 0A  69 0B 00 49 03 00 7B 4B 06 00 0A"
                      "  69 0B 00 69 0B 00 69 0A 00 2B 3A 4A 04 00 0A  40 F2 00"},
        // IF / ELSE IF / ELSE / END IF: every false condition lands on the next branch,
        // every branch end jumps to the END IF line.
        StatementCase{"BlockIfElseIfElse", "IF X% = 1 THEN\r\nY% = 1\r\nELSE IF X% = 2 THEN\r\nY% = 2\r\nELSE\r\nY% = 3\r\nEND IF\r\n",
                      "69 00 00 49 01 00 3D 4B 04 00 0A  69 01 00 49 01 00 3A 0A  4A 08 00 0A"
                      "  69 00 00 49 02 00 3D 4B 07 00 0A  69 01 00 49 02 00 3A 0A  4A 08 00 0A"
                      "  69 01 00 49 03 00 3A 0A  0A  40 F2 00"},
        // Single-line IF: the false jump skips the THEN statement's parsing line.
        StatementCase{"SingleLineIf", "IF X% = 1 THEN Y% = 1\r\nPRINT Y%\r\n",
                      "69 00 00 49 01 00 3D 4B 03 00  69 01 00 49 01 00 3A 0A"
                      "  69 01 00 40 8F 01 53 02 0D 0A 40 8F 01 0A  40 F2 00"},
        // Every EXIT of a loop is resolved by its NEXT or WEND, the inner loop's first.
        StatementCase{"ExitsOfNestedLoops", "FOR I% = 1 TO 3\r\nEXIT\r\nWHILE X% < 2\r\nEXIT\r\nWEND\r\nEXIT\r\nNEXT\r\n",
                      "69 00 00 49 01 00 3A 0A  69 00 00 49 03 00 7B 4B 09 00 0A  4A 09 00 0A"
                      "  69 01 00 49 02 00 3C 4B 07 00 0A  4A 07 00 0A  4A 04 00 0A  4A 09 00 0A"
                      "  69 00 00 69 00 00 49 01 00 2B 3A 4A 02 00 0A  40 F2 00"},
        StatementCase{"WhileExit", "WHILE X% < 3\r\nEXIT\r\nWEND\r\n",
                      "69 00 00 49 03 00 3C 4B 04 00 0A  4A 04 00 0A  4A 01 00 0A  40 F2 00"},
        StatementCase{"SubroutinesAndLabels", "GOSUB S1\r\nGOTO 100\r\n100 RETURN\r\nSUB S1\r\nRETURN 100\r\nEND SUB\r\n",
                      "47 04 00 0A  4A 03 00 0A  40 90 00 0A  0A  49 03 00 40 90 01 0A  40 90 00 0A  40 F2 00"},
        StatementCase{"EndAndEndIfWriteNothing", "IF X% = 1 THEN\r\nEND\r\nEND IF\r\n", "69 00 00 49 01 00 3D 4B 04 00 0A 0A 0A 40 F2 00"},
        StatementCase{"SingleLineIfElseJumps", "IF X% = 1 THEN GOTO 9 ELSE GOSUB 9\r\n9 END\r\n",
                      "69 00 00 49 01 00 3D 4B 03 00  4A 04 00 4A 04 00 0A  47 04 00 0A  0A  40 F2 00"}),
    CaseName);

TEST(GoldenLineTableTest, ForLinesShareTheirSourceLine) {
  const CompiledSource compiled = CompileWorkCopy("X% = 0\r\nFOR I% = 1 TO 10\r\nNEXT\r\n");
  ExpectCleanProgram(compiled);
  const ObjectProgram& program = *compiled.program;
  // One line for X% = 0, two for the FOR, one for NEXT and one for the STOP.
  ASSERT_EQ(program.lastParsingLine, 5);
  EXPECT_EQ(program.sourceLines[1], 1);
  EXPECT_EQ(program.sourceLines[2], 2);
  EXPECT_EQ(program.sourceLines[3], 2);
  EXPECT_EQ(program.sourceLines[4], 3);
  // The STOP belongs to no source line.
  EXPECT_EQ(program.sourceLines[5], 0);
  // X% = 0 takes 8 bytes, so the FOR's start assignment begins at offset 8.
  EXPECT_EQ(program.lineStarts[2], 8u);
}

TEST(GoldenLineTableTest, SingleLineIfConditionLineHasNoRecords) {
  const CompiledSource compiled = CompileWorkCopy("IF X% = 1 THEN Y% = 1 ELSE Y% = 2\r\n");
  ExpectCleanProgram(compiled);
  const ObjectProgram& program = *compiled.program;
  ASSERT_EQ(program.lastParsingLine, 4);
  EXPECT_EQ(program.sourceLines[1], 0);  // the condition is not closed by a line end
  EXPECT_EQ(program.lineStarts[2], 0u);  // the THEN statement's line is opened without one
  EXPECT_EQ(program.sourceLines[2], 1);
  EXPECT_EQ(program.sourceLines[3], 1);
  // The condition takes 10 bytes; the THEN part takes 11: the assignment 7, the jump past the ELSE
  // 3 and the line end 1.
  EXPECT_EQ(program.lineStarts[3], 21u);
}

// The file records no start for the line of a THEN statement; the reader finds it behind the
// condition's JumpIfFalse, and the listing heads it like every other parsing line.
TEST(GoldenLineTableTest, ReaderFindsWhereEachThenPartBegins) {
  const CompiledSource compiled =
      CompileWorkCopy("A% = 1\r\nIF A% = 1 THEN B% = 2\r\nIF A% = 2 THEN B% = 3 ELSE B% = 4\r\n");
  ExpectCleanProgram(compiled);
  const ObjectProgram& program = *compiled.program;
  ASSERT_EQ(program.lastParsingLine, 7);
  // Each entry is a parsing line and its code offset. The first assignment takes 8 bytes and a
  // condition 10, so the first THEN part begins at 18. It is 8 bytes long, which puts the second
  // condition at 26 and its THEN part at 36.
  EXPECT_EQ(program.thenParts, (std::vector<ThenPartLine>{{3, 18}, {5, 36}}));
  const std::string listing = FormatObjectProgram(program);
  EXPECT_NE(listing.find("\nparsing line 3 (THEN part, source line 2)\n      18  69 01 00"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\nparsing line 5 (THEN part, source line 3)\n      36  69 01 00"), std::string::npos)
      << listing;
}

// The reader finds the THEN statement's line of a program that ends in a single-line IF
// without a line end; the STOP follows on a line of its own, which the IF's jump reaches.
TEST(GoldenLineTableTest, ThenPartOfTheLastSourceLine) {
  struct Case {
    const char* source;
    int lastLine;
    std::vector<ThenPartLine> thenParts;
  };
  for (const Case& c : {Case{"A% = 1\r\nIF A% = 1 THEN B% = 2", 4, {{3, 18}}},
                        Case{"IF A% = 1 THEN B% = 2", 3, {{2, 10}}},
                        Case{"A% = 1\r\nB% = 2", 2, {}}}) {
    const CompiledSource compiled = CompileWorkCopy(c.source);
    ASSERT_TRUE(compiled.program.has_value()) << c.source;
    EXPECT_EQ(compiled.program->lastParsingLine, c.lastLine) << c.source;
    EXPECT_EQ(compiled.program->thenParts, c.thenParts) << c.source;
    const std::string listing = FormatObjectProgram(*compiled.program);
    EXPECT_NE(listing.find("parsing lines " + std::to_string(c.lastLine) + "\n"), std::string::npos) << listing;
  }
}

TEST(GoldenHeaderTest, SlotCountsOfTheLastVariables) {
  // X% is the fifth integer variable (slot 4) and an array of 10: 4 + 1 + 10.
  const CompiledSource compiled =
      CompileWorkCopy("A% = 1\r\nB% = 1\r\nC% = 1\r\nD% = 1\r\nDIM X%(10)\r\nDIM M$(0 TO 2, 1 TO 4)\r\nL& = 1\r\n");
  ExpectCleanProgram(compiled);
  // An array counts its first slot, one more, and all its elements. M$ starts at slot 0 and has 3
  // * 4 = 12 elements, so the string count below is 0 + 1 + 12 = 13. A plain variable such as L&
  // adds just its own slot.
  EXPECT_EQ(compiled.program->slots.intSlots, 15);
  EXPECT_EQ(compiled.program->slots.longSlots, 1);
  EXPECT_EQ(compiled.program->slots.realSlots, 0);
  EXPECT_EQ(compiled.program->slots.stringSlots, 13);
}

TEST(GoldenHeaderTest, LineBlocksGrowEvery16ParsingLines) {
  struct Case {
    int blankLines;  // each gives one parsing line; the STOP adds one more
    int lineBlocks;
    std::size_t header;
  };
  // With the STOP's line the cases have 16, 17 and 33 parsing lines, one block being enough for
  // 16. The header doesn't grow evenly: the second block adds 64 bytes and the third 128.
  for (const Case& c : {Case{15, 1, 140}, Case{16, 2, 204}, Case{32, 3, 332}}) {
    std::string text;
    for (int i = 0; i < c.blankLines; ++i) text += "\r\n";
    const CompiledSource compiled = CompileWorkCopy(text);
    ExpectCleanProgram(compiled);
    EXPECT_EQ(compiled.program->lineBlocks, c.lineBlocks) << c.blankLines;
    EXPECT_EQ(compiled.program->layout.codeOffset, c.header);
    EXPECT_EQ(compiled.program->lastParsingLine, c.blankLines + 1);
    // Even 32 blank lines give only 32 + 3 bytes of code, so a single code block of 64 follows the
    // header.
    EXPECT_EQ(compiled.file->size(), c.header + 64);
  }
}

TEST(GoldenHeaderTest, CodeBlocksAtTheirBoundary) {
  // "A% = -1" compiles to 9 bytes, "A% = 1" to 8, the STOP call to 3.
  const auto program = [](int negated, int plain) {
    std::string text;
    for (int i = 0; i < negated; ++i) text += "A% = -1\r\n";
    for (int i = 0; i < plain; ++i) text += "A% = 1\r\n";
    return text;
  };
  // Exactly 64 bytes must still fit into one block; swapping one plain line for a negated one adds
  // the single byte that opens a second block.
  const CompiledSource full = CompileWorkCopy(program(5, 2));  // 45 + 16 + 3 = 64
  ExpectCleanProgram(full);
  EXPECT_EQ(full.program->codeLength, 64u);
  EXPECT_EQ(full.program->codeBlocks, 1);
  EXPECT_EQ(full.file->size(), 140u + 64u);
  EXPECT_EQ(full.file->back(), 0x00);  // no fill: the file ends with the STOP call's ArgByte

  const CompiledSource over = CompileWorkCopy(program(6, 1));  // 54 + 8 + 3 = 65
  ExpectCleanProgram(over);
  EXPECT_EQ(over.program->codeLength, 65u);
  EXPECT_EQ(over.program->codeBlocks, 2);
  ASSERT_EQ(over.file->size(), 140u + 128u);
  // Of the second block only the first byte is code, which leaves 128 - 65 = 63 bytes of fill.
  EXPECT_TRUE(std::all_of(over.file->end() - 63, over.file->end(), [](std::uint8_t b) { return b == 0x30; }));
}

TEST(GoldenStringTest, LongestStringConstant) {
  const std::string text(255, 'Q');
  const CompiledSource compiled = CompileWorkCopy("PRINT \"" + text + "\";\r\n");
  ExpectCleanProgram(compiled);
  // The constant, the PRINT call, the line end and the STOP. The semicolon in the source keeps out
  // the CR LF constant and its call, which would make six.
  ASSERT_EQ(compiled.program->elements.size(), 4u);
  // One byte for the kind of element, one for the length and 255 of text.
  EXPECT_EQ(compiled.program->elements[0].size, 257u);
  EXPECT_EQ(compiled.program->elements[0].text, text);
}

TEST(GoldenErrorTest, LabelErrorsFailPass2Only) {
  for (const char* source : {"GOTO NOWHERE\r\n", "GOSUB 500\r\n"}) {
    const CompiledSource compiled = CompileWorkCopy(source);
    // A label may be defined further down, so a missing one is reported only once pass 1 has gone
    // through the whole program.
    EXPECT_TRUE(compiled.pass1Ok) << source;
    EXPECT_NE(compiled.listing, "") << source;
  }
  // A name and a number that are not defined get different messages.
  EXPECT_EQ(CompileWorkCopy("GOTO NOWHERE\r\n").listing, "Line    1 : Label does not exist.\r\n");
  EXPECT_EQ(CompileWorkCopy("GOSUB 500\r\n").listing, "Line    1 : Undefined line label.\r\n");
}

// Nested parentheses fill the operator stack: 19 levels fit after PRINT and the twentieth is
// refused. The depths on either side of the limit are tested, so a change to the stack's size
// shows here.
TEST(GoldenErrorTest, OperatorStackOverflowIsFoundByPass1) {
  const auto nested = [](int depth) {
    return "PRINT " + std::string(static_cast<std::size_t>(depth), '(') + "1" +
           std::string(static_cast<std::size_t>(depth), ')') + "\r\n";
  };
  const CompiledSource fits = CompileWorkCopy(nested(19));
  ExpectCleanProgram(fits);
  // Parentheses leave nothing in the code, so this is what PRINT 1 gives.
  EXPECT_EQ(fits.CodeHex(), "49 01 00 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00");

  const CompiledSource tooDeep = CompileWorkCopy(nested(20));
  EXPECT_FALSE(tooDeep.pass1Ok);
  EXPECT_EQ(tooDeep.listing, "Line    1 : Statement too complex.\r\n");
  // An error in pass 1 leaves no object file at all.
  EXPECT_FALSE(tooDeep.file.has_value());
}

}  // namespace
}  // namespace zepbc::codegen
