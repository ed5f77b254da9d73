// The exact code of the built-ins' special call forms, and the forms that are refused.
// Variables get slots in order of appearance per type: X% and X$ are slot 0 of their type.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/builtins/compile_program.h"
#include "language/target_terminal.h"

namespace zepbc::compiler::builtins {
namespace {

using language::TargetTerminal;
using testing::CompileProgram;
using testing::StatementCode;
using Bytes = std::vector<std::uint8_t>;

constexpr TargetTerminal kBirch = TargetTerminal::kBirch;
constexpr TargetTerminal kCedar = TargetTerminal::kCedar;

struct CodeCase {
  const char* source;
  // Character and integer constants can share the list because a constant that fits a byte is no
  // narrowing; 256 would not compile.
  Bytes code;  // the statement's code, without its line end
  // A row that names no target is compiled for this one; as the last member it can be left out of
  // the braces.
  TargetTerminal target = kBirch;
};

// Compares one row without stopping the test, since EXPECT_EQ only records the failure and the
// loop goes on to the next row. The message carries the listing, so a source that was refused
// shows its errors beside the byte difference.
void ExpectCode(const CodeCase& c) {
  const auto program = CompileProgram(c.source, c.target);
  EXPECT_EQ(StatementCode(program), c.code)
      << c.source << " (target " << static_cast<int>(c.target) << ")\n" << program.listing;
}

// The code is in postfix order: the assigned variable, the arguments from left to right, the call,
// and ':' last to close the assignment. A call is three bytes: a prefix (0x40 or 0x7F), the
// function's code and the number of arguments. `X% = INSTR(A$, B$)` thus gives X% as i 0 0, the
// supplied start as I 1 0, A$ and B$ as s 0 0 and s 1 0, then 40 87 with count 3, although the
// source wrote two arguments.
TEST(CallForms, FunctionsCompileToTheirArgumentsAndCall) {
  // An operand is a letter and its data: 'i' and 's' take a variable's slot, 'I' a constant with
  // its low byte first, 'S' a length and the characters. Constant expressions are not folded, so
  // `40 + 2` stays I 40 0, I 2 0, '+'. MID and MID$ share the code 0x8D, as STRING and STRING$
  // share 0x93.
  const CodeCase cases[] = {
      // INSTR always passes a start: 1 when the source gives none.
      {"X% = INSTR(A$, B$)", {'i', 0, 0, 'I', 1, 0, 's', 0, 0, 's', 1, 0, 0x40, 0x87, 3, ':'}},
      {"X% = INSTR(3, A$, B$)", {'i', 0, 0, 'I', 3, 0, 's', 0, 0, 's', 1, 0, 0x40, 0x87, 3, ':'}},
      {"X% = INSTR(P%, \"ab\", B$)",
       {'i', 0, 0, 'i', 1, 0, 'S', 2, 'a', 'b', 's', 0, 0, 0x40, 0x87, 3, ':'}},
      {"X$ = MID(A$, 2)", {'s', 0, 0, 's', 1, 0, 'I', 2, 0, 0x40, 0x8D, 2, ':'}},
      {"X$ = MID$(A$, 2, 3)", {'s', 0, 0, 's', 1, 0, 'I', 2, 0, 'I', 3, 0, 0x40, 0x8D, 3, ':'}},
      {"X% = TIMER", {'i', 0, 0, 0x40, 0x97, 0, ':'}},
      {"X$ = STRING(3, S$)", {'s', 0, 0, 'I', 3, 0, 's', 1, 0, 0x40, 0x93, 2, ':'}},
      {"X$ = STRING$(3, 42)", {'s', 0, 0, 'I', 3, 0, 'I', 42, 0, 0x40, 0x93, 2, ':'}},
      {"X$ = STRING(3, 40 + 2)", {'s', 0, 0, 'I', 3, 0, 'I', 40, 0, 'I', 2, 0, '+', 0x40, 0x93, 2, ':'}},
      {"X% = GET_BKLIT_LEVEL", {'i', 0, 0, 0x7F, 4, 0, ':'}},
      {"X% = GET_BKLIT_LEVEL", {'i', 0, 0, 0x7F, 4, 0, ':'}, TargetTerminal::kAlder},
      {"X% = GET_BKLIT_LEVEL(1, 2)", {'i', 0, 0, 'I', 1, 0, 'I', 2, 0, 0x7F, 4, 2, ':'}, kCedar},
      {"X% = LEN(CHR(65))", {'i', 0, 0, 'I', 65, 0, 0x40, 0x82, 1, 0x40, 0x8B, 1, ':'}},
      // A counted call inside another call of the same function keeps its own count.
      {"X$ = MID(MID(A$, 1, 2), 3)",
       {'s', 0, 0, 's', 1, 0, 'I', 1, 0, 'I', 2, 0, 0x40, 0x8D, 3, 'I', 3, 0, 0x40, 0x8D, 2, ':'}},
      {"X$ = GET_RECORD(1)", {'s', 0, 0, 'I', 1, 0, 0x40, 0xDE, 1, ':'}},
      {"X$ = GET_RECORD(1, 2)", {'s', 0, 0, 'I', 1, 0, 'I', 2, 0, 0x40, 0xDE, 2, ':'}},
      {"X% = GET_RECORD_NUMBER(1, 2)", {'i', 0, 0, 'I', 1, 0, 'I', 2, 0, 0x40, 0xE1, 2, ':'}},
      {"X$ = FTP_ROUTINE(1, 2, \"u\")", {'s', 0, 0, 'I', 1, 0, 'I', 2, 0, 'S', 1, 'u', 0x40, 0x6A, 3, ':'}},
      {"X$ = FTP_ROUTINE(1, 2, \"u\", \"p\")",
       {'s', 0, 0, 'I', 1, 0, 'I', 2, 0, 'S', 1, 'u', 'S', 1, 'p', 0x40, 0x6A, 4, ':'}},
      {"X% = SEND_FILE(1, 2, 3, 4, 5)",
       {'i', 0, 0, 'I', 1, 0, 'I', 2, 0, 'I', 3, 0, 'I', 4, 0, 'I', 5, 0, 0x40, 0x22, 5, ':'}},
      {"X% = FIND_RECORD(1, 2, \"k\")", {'i', 0, 0, 'I', 1, 0, 'I', 2, 0, 'S', 1, 'k', 0x40, 0xE0, 3, ':'}},
      {"X$ = SEND_CMD(1, \"c\", 2)", {'s', 0, 0, 'I', 1, 0, 'S', 1, 'c', 'I', 2, 0, 0x40, 0xBD, 3, ':'}},
      {"X$ = DATE$", {'s', 0, 0, 0x40, 0x83, 0, ':'}},
      {"X$ = TIME", {'s', 0, 0, 0x40, 0x98, 0, ':'}},
      {"X$ = WIFI_SCAN(1, 2)", {'s', 0, 0, 'I', 1, 0, 'I', 2, 0, 0x7F, 0, 2, ':'}},
      // Calls as arguments of a counted call: each keeps its own ArgByte.
      {"X$ = MID(A$, INSTR(A$, B$), LEN(B$))",
       {'s', 0, 0, 's', 1, 0, 'I', 1, 0, 's', 1, 0, 's', 2, 0, 0x40, 0x87, 3, 's', 2, 0, 0x40, 0x8B, 1,
        0x40, 0x8D, 3, ':'}},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

// A statement has no variable to assign, so its code starts with the arguments and ends with the
// call, without ':'. Setting the date is a call too: `DATE = "20261218"` becomes the string, then
// 0x40, 149 and count 1, a different code from the 0x83 that reads DATE$.
TEST(CallForms, StatementsCompileToTheirArgumentsAndCall) {
  // The count byte gives arguments, not operands: `UPDATE_RECORD(1, A$ + "r")` carries three
  // operands and a '+' but counts 2, while `UPDATE_RECORD(1, N%, A$)` counts 3. In the STOP rows
  // the second word picks the code: STOP alone is 0xF2, STOP BEEP 156 and STOP TCPIP 0x2A.
  const CodeCase cases[] = {
      {"CLS", {0x40, 0xD5, 0}},
      {"BEEP(LEN(A$), 1)", {'s', 0, 0, 0x40, 0x8B, 1, 'I', 1, 0, 0x40, 0x9B, 2}},
      {"SAVE_TRANSACTION(LEFT$(A$, 2) + \"x\")",
       {'s', 0, 0, 'I', 2, 0, 0x40, 0x8A, 2, 'S', 1, 'x', '+', 0x40, 0xE9, 1}},
      {"CLEAR_SCREEN", {0x40, 0xD5, 0}},
      {"BEEP(100, 10, 200, 10)", {'I', 100, 0, 'I', 10, 0, 'I', 200, 0, 'I', 10, 0, 0x40, 0x9B, 4}},
      {"BEEP(100, 10)", {'I', 100, 0, 'I', 10, 0, 0x40, 0x9B, 2}},
      {"TCP_OPEN(1, \"h\", 2, 3)", {'I', 1, 0, 'S', 1, 'h', 'I', 2, 0, 'I', 3, 0, 0x40, 0x2B, 4}},
      {"TCP_OPEN(1, \"h\", 2, 3, 4)", {'I', 1, 0, 'S', 1, 'h', 'I', 2, 0, 'I', 3, 0, 'I', 4, 0, 0x40, 0x2B, 5}},
      {"TCP_OPEN(1, \"h\", 2, 3, 4, 5)",
       {'I', 1, 0, 'S', 1, 'h', 'I', 2, 0, 'I', 3, 0, 'I', 4, 0, 'I', 5, 0, 0x40, 0x2B, 6}},
      {"BACKLIT(1)", {'I', 1, 0, 0x40, 0xD3, 1}},
      {"BACKLIGHT(1, 2)", {'I', 1, 0, 'I', 2, 0, 0x40, 0xD3, 2}, kCedar},
      {"BACK_LIGHT_DURATION(5)", {'I', 5, 0, 0x40, 0x25, 1}},
      {"BACK_LIGHT_DURATION(1, 2, 3)", {'I', 1, 0, 'I', 2, 0, 'I', 3, 0, 0x40, 0x25, 3}, kCedar},
      {"SET_AUTO_BKLIT(1)", {'I', 1, 0, 0x7F, 2, 1}},
      {"SET_BKLIT_LEVEL(1, 2, 3)", {'I', 1, 0, 'I', 2, 0, 'I', 3, 0, 0x7F, 3, 3}, kCedar},
      {"SET_TRIGGER(1)", {'I', 1, 0, 0x7F, 1, 1}},
      {"SET_TRIG2KEY(1, 2)", {'I', 1, 0, 'I', 2, 0, 0x7F, 15, 2}, kCedar},
      {"UPDATE_RECORD(1, 2, \"r\")", {'I', 1, 0, 'I', 2, 0, 'S', 1, 'r', 0x40, 0x0F, 3}},
      {"UPDATE_RECORD(1, N%, A$)", {'I', 1, 0, 'i', 0, 0, 's', 0, 0, 0x40, 0x0F, 3}},
      {"UPDATE_RECORD(1, A$ + \"r\")", {'I', 1, 0, 's', 0, 0, 'S', 1, 'r', '+', 0x40, 0x0F, 2}},
      {"DEL_RECORD(1, 2)", {'I', 1, 0, 'I', 2, 0, 0x40, 0xDF, 2}},
      {"MOVE_TO(1, 2)", {'I', 1, 0, 'I', 2, 0, 0x40, 0xE4, 2}},
      {"MOVE_TO(1, 2, 3)", {'I', 1, 0, 'I', 2, 0, 'I', 3, 0, 0x40, 0xE4, 3}},
      {"MOVE_TO_NEXT(1, 2)", {'I', 1, 0, 'I', 2, 0, 0x40, 0xE5, 2}},
      {"MOVE_TO_PREVIOUS(1)", {'I', 1, 0, 0x40, 0xE3, 1}},
      {"SEND_CMD(1, \"c\", 2)", {'I', 1, 0, 'S', 1, 'c', 'I', 2, 0, 0x40, 0xBD, 3}},
      {"FIND_RECORD(1, 2, K$)", {'I', 1, 0, 'I', 2, 0, 's', 0, 0, 0x40, 0xE0, 3}},
      {"DATE = \"20261218\"", {'S', 8, '2', '0', '2', '6', '1', '2', '1', '8', 0x40, 149, 1}},
      {"TIME$ = T$ + \"00\"", {'s', 0, 0, 'S', 2, '0', '0', '+', 0x40, 150, 1}},
      {"START NET", {0x40, 192, 0}},
      {"START TCPIP", {0x40, 0x29, 0}},
      {"START TCPIP(5)", {'I', 5, 0, 0x40, 0x29, 1}},
      {"STOP", {0x40, 0xF2, 0}},
      {"STOP BEEP", {0x40, 156, 0}},
      {"STOP TCPIP", {0x40, 0x2A, 0}},
      {"ENABLE READER(1)", {'I', 1, 0, 0x40, 200, 1}},
      {"DISABLE KBD", {0x40, 204, 0}},
      {"OFF TIMER(2)", {'I', 2, 0, 0x40, 167, 1}},
      {"OFF ALL", {0x40, 179, 0}},
  };
  for (const CodeCase& c : cases) ExpectCode(c);
}

// ON statements jump to labels, so their programs have more lines; the statement's code
// is the start of the code area. Parsing line n is the program's line n here.
struct OnCase {
  const char* source;
  // Unlike in CodeCase, the closing 0x0A is included, so a label too many shows up although only
  // the start of the code area is compared.
  Bytes code;
};

// Two shapes are fixed here. With a numeric selector the labels become integer constants holding
// their line, and one call counts the selector and the labels together. With an event such as
// KEY(3) the event's own call comes first, and 'G' with the label's line follows as a separate
// element.
TEST(CallForms, OnStatementsCompileToTheirCallsAndLabels) {
  const OnCase cases[] = {
      {"ON 2 GOTO A, B\r\nA:\r\nB:", {'I', 2, 0, 'I', 2, 0, 'I', 3, 0, 0x40, 0xB5, 3, 0x0A}},
      {"ON 1 GOSUB A\r\nA:\r\nRETURN", {'I', 1, 0, 'I', 2, 0, 0x40, 0xB4, 2, 0x0A}},
      // The comma behind the selector closes it before the labels.
      {"ON X% + 1 GOTO 10, 20, 10\r\n10 CLS\r\n20 CLS",
       {'i', 0, 0, 'I', 1, 0, '+', 'I', 2, 0, 'I', 3, 0, 'I', 2, 0, 0x40, 0xB5, 4, 0x0A}},
      {"ON POWER_ON GOSUB L\r\nL:\r\nRETURN", {0x40, 0xAC, 0, 'G', 2, 0, 0x0A}},
      {"ON TIMER(1, 50) GOSUB L\r\nL:\r\nRETURN", {'I', 1, 0, 'I', 50, 0, 0x40, 166, 2, 'G', 2, 0, 0x0A}},
      {"ON ERROR GOSUB L\r\nL:\r\nRETURN", {0x40, 158, 0, 'G', 2, 0, 0x0A}},
      {"ON KEY(3) GOSUB L\r\nL:\r\nRETURN", {'I', 3, 0, 0x40, 162, 1, 'G', 2, 0, 0x0A}},
      {"ON TIMER(1, X% * 2) GOSUB L\r\nL:\r\nRETURN",
       {'I', 1, 0, 'i', 0, 0, 'I', 2, 0, '*', 0x40, 166, 2, 'G', 2, 0, 0x0A}},
  };
  for (const OnCase& c : cases) {
    const auto program = CompileProgram(c.source);
    // A fatal check, unlike the one in ExpectCode: the first refused program ends the test, and
    // the rows after it do not run.
    ASSERT_TRUE(program.compiled) << c.source << "\n" << program.listing;
    // Must come before the comparison: with fewer bytes than expected, the end iterator below
    // would lie past the code area.
    ASSERT_GE(program.code.size(), c.code.size()) << c.source;
    EXPECT_EQ(Bytes(program.code.begin(), program.code.begin() + static_cast<std::ptrdiff_t>(c.code.size())),
              c.code)
        << c.source;
  }
}

// Names are labels only up to the end of the ON statement's line, also when the statement
// failed half-way: on the next lines B is the integer variable B again.
TEST(CallForms, LabelListEndsWithTheOnStatement) {
  const auto clean = CompileProgram("ON 1 GOTO A\r\nA:\r\nB = 1");
  EXPECT_TRUE(clean.compiled) << clean.listing;
  const auto failed = CompileProgram("ON 1 GOTO A, 5 +\r\nA:\r\nB = 1\r\nPRINT B");
  EXPECT_EQ(failed.listing, "Line    1 : Expects a ','.\r\n");
}

struct RefusalCase {
  const char* source;
  // The comparison is exact, so spacing counts: in these rows the line number is right-aligned in
  // five columns and the text ends in CR LF.
  const char* listing;  // the whole error listing
  TargetTerminal target = kBirch;
};

// INSTR takes its strings as constants or plain variables, not as expressions. In `A$ + "x"` the
// A$ is accepted and the '+' then stands where a comma is due, while the array element A$(1) is
// refused as not being a string.
TEST(CallForms, MalformedCallsAreRefusedWithTheirMessage) {
  // The demanded character tells which count was broken. BEEP takes 2 or 4 arguments, so with 1 or
  // 3 another ',' is asked for. TCP_OPEN takes 4 to 6, so 3 also lack a ',', while a seventh
  // stands where the ')' is due.
  const RefusalCase cases[] = {
      {"BEEP(100)", "Line    1 : Expects a ','.\r\n"},
      {"BEEP(100, 10, 200)", "Line    1 : Expects a ','.\r\n"},
      {"TCP_OPEN(1, \"h\", 2)", "Line    1 : Expects a ','.\r\n"},
      {"TCP_OPEN(1, \"h\", 2, 3, 4, 5, 6)", "Line    1 : Expects a ')'.\r\n"},
      {"X$ = MID(A$, 1, 2, 3)", "Line    1 : Expects a ')'.\r\n"},
      {"X$ = MID(A$, 1; 2)", "Line    1 : Syntax error.\r\n"},
      {"X% = INSTR(A$ + \"x\", B$)", "Line    1 : Expects a ','.\r\n"},
      {"X% = INSTR(A$, 5)", "Line    1 : Expects a string.\r\n"},
      {"X% = INSTR(2, B$ + A$, C$)", "Line    1 : Expects a ','.\r\n"},
      {"DIM A$(3)\r\nX% = INSTR(A$(1), B$)", "Line    2 : Expects a string.\r\n"},
      {"WAIT(LEN(5))", "Line    1 : Syntax error.\r\n"},
      {"CLOSE_COM(1 2)", "Line    1 : Syntax error.\r\n"},
      {"CLOSE_COM 1", "Line    1 : Expects a '('.\r\n"},
      {"WRITE_COM(1, 2)", "Line    1 : Syntax error.\r\n"},
      {"SET_RTS(\"a\", 2)", "Line    1 : Not a numeric expression.\r\n"},
      {"BACKLIT(1, 2)", "Line    1 : Expects a ')'.\r\n"},
      {"BACKLIT(1)", "Line    1 : Expects a ','.\r\n", kCedar},
      {"X% = GET_BKLIT_LEVEL", "Line    1 : Expects a '('.\r\n", kCedar},
      {"X% = GET_BKLIT_LEVEL(1, 2)", "Line    1 : Syntax error.\r\n"},
      {"CLS(1)", "Line    1 : Syntax error.\r\n"},
      {"DATE \"x\"", "Line    1 : Expects a '='.\r\n"},
      {"MID(A$, 2) = \"x\"", "Line    1 : Syntax error.\r\n"},
      {"START FTP", "Line    1 : \r\n"},
      {"OFF BEEP", "Line    1 : Syntax error.\r\n"},
      {"ENABLE", "Line    1 : Syntax error.\r\n"},
      {"STOP 5", "Line    1 : Syntax error.\r\n"},
      {"ON KEY(1) GOTO L\r\nL:", "Line    1 : Expecting GOSUB\r\n"},
      {"ON KEY(1) GOSUB 5 + 1", "Line    1 : Syntax error.\r\n"},
      {"ON ERROR GOSUB", "Line    1 : Expects a label.\r\n"},
      {"ON 1 RETURN", "Line    1 : Syntax error.\r\n"},
      {"ON 1 GOTO A B\r\nA:\r\nB:", "Line    1 : Expects a ','.\r\n"},
      {"ON 1 GOTO A, \"B\"\r\nA:", "Line    1 : Expects a label.\r\n"},
      // Every name and number of the list is a label reference, resolved in pass 2.
      {"ON 1 GOTO A, NOWHERE\r\nA:", "Line    1 : Label does not exist.\r\n"},
      {"ON 1 GOSUB 10, 30\r\n10 RETURN", "Line    1 : Undefined line label.\r\n"},
      {"ON KEY(1) GOSUB NOWHERE", "Line    1 : Label does not exist.\r\n"},
  };
  for (const RefusalCase& c : cases) {
    const auto program = CompileProgram(c.source, c.target);
    EXPECT_FALSE(program.compiled) << c.source;
    // The message names the target because one source can differ between them: `BACKLIT(1)` is
    // refused on kCedar for lack of a comma, yet compiles on kBirch.
    EXPECT_EQ(program.listing, c.listing) << c.source << " (target " << static_cast<int>(c.target) << ")";
  }
}

// After THEN of a single-line IF: the extended statements, ON, DISABLE, RESTART, LOCK,
// UNLOCK and VERSION are refused, the other built-ins compile.
TEST(CallForms, ThenAcceptsOnlyTheStatementsAllowedThere) {
  // Only acceptance is checked here, not the bytes. ENABLE KBD is in this list and DISABLE KBD in
  // the refused one, so a keyword's counterpart cannot be assumed to share its rule.
  const char* accepted[] = {
      "IF X% = 1 THEN ENABLE KBD", "IF X% = 1 THEN BEEP(1, 2)", "IF X% = 1 THEN STOP",
      "IF X% = 1 THEN OFF ALL",    "IF X% = 1 THEN CLS",        "IF X% = 1 THEN DATE = \"x\"",
  };
  for (const char* source : accepted) {
    const auto program = CompileProgram(source);
    EXPECT_TRUE(program.compiled) << source << "\n" << program.listing;
  }
  const char* refused[] = {
      "IF X% = 1 THEN SET_TRIGGER(1)", "IF X% = 1 THEN DISABLE KBD", "IF X% = 1 THEN OSK_TOGGLE",
      "IF X% = 1 THEN RESTART",        "IF X% = 1 THEN LOCK",        "IF X% = 1 THEN VERSION(\"1\")",
      "IF X% = 1 THEN ON 1 GOTO 10\r\n10 CLS",
  };
  for (const char* source : refused) {
    const auto program = CompileProgram(source);
    EXPECT_EQ(program.listing, "Line    1 : Syntax error.\r\n") << source;
  }
}

// The form of a target-dependent keyword follows the session's target; nothing else does.
TEST(CallForms, TargetChangesOnlyTheTargetDependentForms) {
  for (TargetTerminal target : {TargetTerminal::kAlder, kBirch, kCedar}) {
    // Comparing with this flag checks both directions: a form must be refused where it does not
    // belong as well as accepted where it does. kAlder and kBirch must agree on each call below.
    const bool cedar = target == kCedar;
    EXPECT_EQ(CompileProgram("BACKLIT(1)", target).compiled, !cedar);
    EXPECT_EQ(CompileProgram("BACKLIT(1, 2)", target).compiled, cedar);
    EXPECT_EQ(CompileProgram("SET_AUTO_BKLIT(1, 2, 3)", target).compiled, cedar);
    // On kCedar the call is written with three arguments, as in `SET_BKLIT_LEVEL(1, 2, 3)`, so a
    // single one is too few there.
    EXPECT_EQ(CompileProgram("SET_BKLIT_LEVEL(1)", target).compiled, !cedar);
    EXPECT_EQ(CompileProgram("BACK_LIGHT_DURATION(1, 2, 3)", target).compiled, cedar);
    // On the other targets the function is written without parentheses, so the argument list
    // itself is refused there, not its length.
    EXPECT_EQ(CompileProgram("X% = GET_BKLIT_LEVEL(1, 2)", target).compiled, cedar);
    // The control: a call whose form does not depend on the target has to compile in all three
    // rounds.
    EXPECT_TRUE(CompileProgram("SET_TRIGGER(1)", target).compiled);
  }
}

}  // namespace
}  // namespace zepbc::compiler::builtins
