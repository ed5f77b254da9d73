// A call nested in an argument never changes the ArgByte of the call around it: every ON
// form and every call whose ArgByte its handler counts, with a call in each argument
// position. Each nested call takes a number of values other than the enclosing call does,
// so a leaked ArgByte shows in the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/builtins/compile_program.h"

namespace zepbc::compiler::builtins {
namespace {

using testing::CompileProgram;
using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Int(std::uint8_t value) { return {'I', value, 0}; }
Bytes Str(std::string_view text) {
  Bytes bytes = {'S', static_cast<std::uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
Bytes Call(std::uint8_t codeByte, std::uint8_t argByte) { return {0x40, codeByte, argByte}; }

const Bytes kIntResult = {'i', 0, 0};  // X% = ...
const Bytes kStrResult = {'s', 0, 0};  // X$ = ...
const Bytes kStore = {':'};
const Bytes kLabelLine2 = Int(2);      // a label of ON n GOSUB/GOTO: the parsing line as a constant
const Bytes kGosubLine2 = {'G', 2, 0};  // the subroutine call of ON event GOSUB

// The nested calls: LEN takes 1 value, LEFT$ 2, INSTR 3, CHR$ 1.
const Bytes kLen = Cat({Str("AB"), Call(0x8B, 1)});                                // LEN("AB")
const Bytes kLeft = Cat({Str("AB"), Int(1), Call(0x8A, 2)});                        // LEFT$("AB", 1)
const Bytes kInstr = Cat({Int(1), Str("AB"), Str("B"), Call(0x87, 3)});             // INSTR("AB", "B")
const Bytes kChr = Cat({Int(65), Call(0x82, 1)});                                   // CHR$(65)

struct NestedCase {
  const char* statement;
  Bytes code;  // the statement's code up to its line end
};

const NestedCase kCases[] = {
    // ON n GOSUB/GOTO: the selector's calls, then 1 + the number of labels.
    {"ON LEN(\"AB\") GOSUB L, L", Cat({kLen, kLabelLine2, kLabelLine2, Call(0xB4, 3)})},
    {"ON INSTR(\"AB\", \"B\") GOTO L", Cat({kInstr, kLabelLine2, Call(0xB5, 2)})},
    {"ON 1 + LEN(\"AB\") GOTO L, L, L", Cat({Int(1), kLen, {'+'}, kLabelLine2, kLabelLine2, kLabelLine2, Call(0xB5, 4)})},
    {"ON LEN(MID$(\"ABC\", 1, 2)) GOSUB L",
     Cat({Str("ABC"), Int(1), Int(2), Call(0x8D, 3), Call(0x8B, 1), kLabelLine2, Call(0xB4, 2)})},
    // ON event GOSUB with arguments.
    {"ON KEY(INSTR(\"AB\", \"B\")) GOSUB L", Cat({kInstr, Call(162, 1), kGosubLine2})},
    {"ON COM(INSTR(\"AB\", \"B\")) GOSUB L", Cat({kInstr, Call(160, 1), kGosubLine2})},
    {"ON READER(INSTR(\"AB\", \"B\")) GOSUB L", Cat({kInstr, Call(164, 1), kGosubLine2})},
    {"ON DIGIN(INSTR(\"AB\", \"B\")) GOSUB L", Cat({kInstr, Call(172, 1), kGosubLine2})},
    {"ON TIMER(LEN(\"AB\"), 50) GOSUB L", Cat({kLen, Int(50), Call(166, 2), kGosubLine2})},
    {"ON TIMER(1, LEN(\"AB\")) GOSUB L", Cat({Int(1), kLen, Call(166, 2), kGosubLine2})},
    // Counted functions.
    {"X$ = MID(CHR$(65), 2)", Cat({kStrResult, kChr, Int(2), Call(0x8D, 2), kStore})},
    {"X$ = MID(\"AB\", LEN(\"AB\"))", Cat({kStrResult, Str("AB"), kLen, Call(0x8D, 2), kStore})},
    {"X$ = MID(LEFT$(\"AB\", 1), 1, 2)", Cat({kStrResult, kLeft, Int(1), Int(2), Call(0x8D, 3), kStore})},
    {"X$ = MID(\"AB\", LEN(\"AB\"), 2)", Cat({kStrResult, Str("AB"), kLen, Int(2), Call(0x8D, 3), kStore})},
    {"X$ = MID(\"AB\", 1, LEN(\"AB\"))", Cat({kStrResult, Str("AB"), Int(1), kLen, Call(0x8D, 3), kStore})},
    {"X$ = GET_RECORD(INSTR(\"AB\", \"B\"))", Cat({kStrResult, kInstr, Call(0xDE, 1), kStore})},
    {"X$ = GET_RECORD(LEN(\"AB\"), 2)", Cat({kStrResult, kLen, Int(2), Call(0xDE, 2), kStore})},
    {"X$ = GET_RECORD(1, LEN(\"AB\"))", Cat({kStrResult, Int(1), kLen, Call(0xDE, 2), kStore})},
    {"X% = GET_RECORD_NUMBER(INSTR(\"AB\", \"B\"))", Cat({kIntResult, kInstr, Call(0xE1, 1), kStore})},
    {"X% = GET_RECORD_NUMBER(LEN(\"AB\"), 2)", Cat({kIntResult, kLen, Int(2), Call(0xE1, 2), kStore})},
    {"X% = GET_RECORD_NUMBER(1, LEN(\"AB\"))", Cat({kIntResult, Int(1), kLen, Call(0xE1, 2), kStore})},
    {"X% = SEND_FILE(INSTR(\"AB\", \"B\"), 2)", Cat({kIntResult, kInstr, Int(2), Call(0x22, 2), kStore})},
    {"X% = SEND_FILE(1, INSTR(\"AB\", \"B\"))", Cat({kIntResult, Int(1), kInstr, Call(0x22, 2), kStore})},
    {"X% = SEND_FILE(1, 2, LEN(\"AB\"))", Cat({kIntResult, Int(1), Int(2), kLen, Call(0x22, 3), kStore})},
    {"X$ = FTP_ROUTINE(LEN(\"AB\"), 2)", Cat({kStrResult, kLen, Int(2), Call(0x6A, 2), kStore})},
    {"X$ = FTP_ROUTINE(1, INSTR(\"AB\", \"B\"))", Cat({kStrResult, Int(1), kInstr, Call(0x6A, 2), kStore})},
    {"X$ = FTP_ROUTINE(1, 2, CHR$(65))", Cat({kStrResult, Int(1), Int(2), kChr, Call(0x6A, 3), kStore})},
    {"X$ = FTP_ROUTINE(1, 2, \"u\", LEFT$(\"AB\", 1))",
     Cat({kStrResult, Int(1), Int(2), Str("u"), kLeft, Call(0x6A, 4), kStore})},
    // Functions whose handler sets the count itself.
    {"X$ = STRING(LEN(\"AB\"), 42)", Cat({kStrResult, kLen, Int(42), Call(0x93, 2), kStore})},
    {"X$ = STRING(3, LEN(\"AB\"))", Cat({kStrResult, Int(3), kLen, Call(0x93, 2), kStore})},
    // Counted statements.
    {"BEEP(INSTR(\"AB\", \"B\"), 1)", Cat({kInstr, Int(1), Call(0x9B, 2)})},
    {"BEEP(100, LEN(\"AB\"))", Cat({Int(100), kLen, Call(0x9B, 2)})},
    {"BEEP(1, 2, LEN(\"AB\"), 4)", Cat({Int(1), Int(2), kLen, Int(4), Call(0x9B, 4)})},
    {"BEEP(1, 2, 3, LEN(\"AB\"))", Cat({Int(1), Int(2), Int(3), kLen, Call(0x9B, 4)})},
    {"DEL_RECORD(INSTR(\"AB\", \"B\"))", Cat({kInstr, Call(0xDF, 1)})},
    {"DEL_RECORD(1, LEN(\"AB\"))", Cat({Int(1), kLen, Call(0xDF, 2)})},
    {"MOVE_TO_PREVIOUS(LEN(\"AB\"), 2)", Cat({kLen, Int(2), Call(0xE3, 2)})},
    {"MOVE_TO_NEXT(INSTR(\"AB\", \"B\"))", Cat({kInstr, Call(0xE5, 1)})},
    {"MOVE_TO(LEN(\"AB\"), 2, 3)", Cat({kLen, Int(2), Int(3), Call(0xE4, 3)})},
    {"MOVE_TO(1, INSTR(\"AB\", \"B\"))", Cat({Int(1), kInstr, Call(0xE4, 2)})},
    {"MOVE_TO(1, 2, LEN(\"AB\"))", Cat({Int(1), Int(2), kLen, Call(0xE4, 3)})},
    {"UPDATE_RECORD(INSTR(\"AB\", \"B\"), \"r\")", Cat({kInstr, Str("r"), Call(0x0F, 2)})},
    {"UPDATE_RECORD(1, CHR$(65))", Cat({Int(1), kChr, Call(0x0F, 2)})},
    {"UPDATE_RECORD(LEN(\"AB\"), 2, \"r\")", Cat({kLen, Int(2), Str("r"), Call(0x0F, 3)})},
    {"UPDATE_RECORD(1, 2, LEFT$(\"AB\", 1))", Cat({Int(1), Int(2), kLeft, Call(0x0F, 3)})},
    {"TCP_OPEN(LEN(\"AB\"), \"h\", 2, 3)", Cat({kLen, Str("h"), Int(2), Int(3), Call(0x2B, 4)})},
    {"TCP_OPEN(1, CHR$(65), 2, 3)", Cat({Int(1), kChr, Int(2), Int(3), Call(0x2B, 4)})},
    {"TCP_OPEN(1, \"h\", LEN(\"AB\"), 3)", Cat({Int(1), Str("h"), kLen, Int(3), Call(0x2B, 4)})},
    {"TCP_OPEN(1, \"h\", 2, INSTR(\"AB\", \"B\"))", Cat({Int(1), Str("h"), Int(2), kInstr, Call(0x2B, 4)})},
    {"TCP_OPEN(1, \"h\", 2, 3, LEN(\"AB\"))", Cat({Int(1), Str("h"), Int(2), Int(3), kLen, Call(0x2B, 5)})},
    {"TCP_OPEN(1, \"h\", 2, 3, 4, LEN(\"AB\"))",
     Cat({Int(1), Str("h"), Int(2), Int(3), Int(4), kLen, Call(0x2B, 6)})},
    {"START TCPIP(INSTR(\"AB\", \"B\"))", Cat({kInstr, Call(0x29, 1)})},
};

TEST(NestedCalls, KeepTheArgByteOfTheCallAroundThem) {
  for (const NestedCase& c : kCases) {
    // Line 2 holds the label the ON forms jump to; the others leave it unused.
    const std::string source = std::string(c.statement) + "\r\nL:\r\nRETURN";
    const auto program = CompileProgram(source);
    ASSERT_TRUE(program.compiled) << c.statement << "\n" << program.listing;
    const Bytes expected = Cat({c.code, {0x0A}});  // the statement's line ends right after it
    ASSERT_GE(program.code.size(), expected.size()) << c.statement;
    EXPECT_EQ(Bytes(program.code.begin(), program.code.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected)
        << c.statement;
  }
}

}  // namespace
}  // namespace zepbc::compiler::builtins
