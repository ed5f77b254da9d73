// The lexer's token stream for the cases that matter: relations, minus, labels, numbers,
// keywords with "$", case folding, suffixes, comments, strings and the target's keywords.
#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "language/token_codes.h"
#include "support/case_names.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

using language::Token;
using language::TargetTerminal;
namespace token = language::token;

std::vector<int> CodesOf(std::string_view text, TargetTerminal target = TargetTerminal::kBirch) {
  std::vector<int> codes;
  for (const Token& t : testing::Tokenize(text, target)) codes.push_back(t.code);
  return codes;
}

struct CodesCase {
  const char* text;
  std::vector<int> codes;  // without the final end of line and end of file
};

void PrintTo(const CodesCase& c, std::ostream* os) { *os << c.text; }


class TokenCodes : public ::testing::TestWithParam<CodesCase> {};

TEST_P(TokenCodes, Match) {
  const CodesCase& c = GetParam();
  std::vector<int> expected = c.codes;
  expected.push_back(token::kEndOfLine);
  expected.push_back(token::kEndOfFile);
  EXPECT_EQ(CodesOf(c.text), expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, TokenCodes,
    ::testing::Values(
        // Relations: "<>", "><", "< >" and a lone "!" are all "not equal".
        CodesCase{"a<>b", {440, 33, 440}}, CodesCase{"a >< b", {440, 33, 440}},
        CodesCase{"a < > b", {440, 33, 440}}, CodesCase{"a ! b", {440, 33, 440}},
        CodesCase{"a<=b", {440, 123, 440}}, CodesCase{"a > = b", {440, 125, 440}},
        CodesCase{"a<b>c", {440, 60, 440, 62, 440}},
        // Minus after an operand is binary, elsewhere unary.
        CodesCase{"x = -5", {440, 61, 95, 448}}, CodesCase{"x = y - 5", {440, 61, 440, 45, 448}},
        CodesCase{"x = (y) -5", {440, 61, 40, 440, 41, 45, 448}},
        CodesCase{"x = \"a\" - 1", {440, 61, 451, 45, 448}},
        CodesCase{"PRINT -1", {143, 95, 448}}, CodesCase{"x = 2 * -y", {440, 61, 448, 42, 95, 440}},
        // Labels after GOTO, GOSUB and RETURN; numbers elsewhere.
        CodesCase{"GOTO 100", {418, 453}}, CodesCase{"GOSUB there", {417, 453}},
        CodesCase{"RETURN back:", {144, 453}}, CodesCase{"PRINT 100", {143, 448}},
        CodesCase{"GOTO 1.5", {418, 450}},
        CodesCase{"here: PRINT", {453, 143}}, CodesCase{"SUB show", {434, 453}},
        CodesCase{"SUB show()", {434, 453, 40, 41}},
        // Integer, long and real constants.
        CodesCase{"PRINT 32767", {143, 448}}, CodesCase{"PRINT 32768", {143, 449}},
        CodesCase{"PRINT 3.", {143, 450}}, CodesCase{"PRINT .5", {143, 46, 448}},
        // Keywords with an optional "$".
        CodesCase{"CHR$(1)", {130, 40, 448, 41}}, CodesCase{"chr(1)", {130, 40, 448, 41}},
        CodesCase{"LEN$(A$)", {139, 36, 40, 443, 41}},
        // Suffixes and the default integer type.
        CodesCase{"A% A& A! A$ A", {440, 441, 442, 443, 440}},
        CodesCase{"PRINTER PRINT%", {440, 143, 37}},
        CodesCase{"MOD AND OR XOR NOT", {37, 38, 124, 120, 126}},
        CodesCase{"IF ON ERROR", {420, 427, 0}},
        // Comments end the line.
        CodesCase{"PRINT 1 REM note", {143, 448}}, CodesCase{"REM", {}},
        CodesCase{"PRINT 1 ' note \"", {143, 448}},
        // Strings: unterminated ones are invalid, the line end still follows.
        CodesCase{"PRINT \"abc", {143, 456}}, CodesCase{"PRINT \"\"", {143, 451}},
        // Invalid bytes form one token per run; national bytes are blanks.
        CodesCase{"PRINT #?@ 1", {143, 456, 448}}, CodesCase{"PRINT \xB0\xA1 1", {143, 448}},
        CodesCase{"\tPRINT\x1A", {143}}),
    [](const ::testing::TestParamInfo<CodesCase>& testInfo) { return testing::CaseName(testInfo.index, testInfo.param.text); });

TEST(Lexer, SameNameWithAndWithoutIntegerSuffixIsOneVariable) {
  const std::vector<Token> tokens = testing::Tokenize("Total% TOTAL total TOTAL$ other");
  ASSERT_GE(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].value, 0);
  EXPECT_EQ(tokens[1].value, 0);
  EXPECT_EQ(tokens[2].value, 0);
  EXPECT_EQ(tokens[3].code, token::kStringVariable);
  EXPECT_EQ(tokens[3].value, 0);
  EXPECT_EQ(tokens[4].value, 1);
}

TEST(Lexer, NumbersAndTheirValues) {
  struct Case {
    const char* text;
    int code;
    std::int32_t value;
  };
  const Case cases[] = {
      {"32767", 448, 32767},
      {"32768", 449, 32768},
      {"2147483647", 449, 2147483647},
      {"0", 448, 0},
      {"3.", 450, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(3.0f))},
      {"0.1", 450, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(0.1f))},
      {"12.75", 450, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(12.75f))},
  };
  for (const Case& c : cases) {
    const std::vector<Token> tokens = testing::Tokenize(std::string("PRINT ") + c.text);
    EXPECT_EQ(tokens[1].code, c.code) << c.text;
    EXPECT_EQ(tokens[1].value, c.value) << c.text;
  }
  // After GOTO the number itself is the pass-1 value of the label reference.
  EXPECT_EQ(testing::Tokenize("GOTO 100")[1].value, 100);
}

TEST(Lexer, StringConstantsKeepTheirBytesAndCountFromZero) {
  const testing::CheckRun run = testing::Check("PRINT \"Hello, World\"; \"\"\nPRINT \"x\"\n");
  ASSERT_TRUE(run.ok) << run.listing;
  const language::StringConstantTable& strings = run.session->tables().strings;
  ASSERT_EQ(strings.Count(), 3);
  EXPECT_EQ(strings.Text(0), "Hello, World");
  EXPECT_EQ(strings.Text(1), "");
  EXPECT_EQ(strings.Text(2), "x");
}

TEST(Lexer, SetTrig2KeyIsAKeywordOnlyForCedar) {
  EXPECT_EQ(CodesOf("SET_TRIG2KEY", TargetTerminal::kCedar)[0], 527);
  EXPECT_EQ(CodesOf("SET_TRIG2KEY", TargetTerminal::kBirch)[0], token::kIntegerVariable);
  EXPECT_EQ(CodesOf("SET_TRIG2KEY", TargetTerminal::kAlder)[0], token::kIntegerVariable);
  // On Birch it is an ordinary variable: an assignment checks cleanly.
  EXPECT_TRUE(testing::Check("SET_TRIG2KEY = 1\n").ok);
}

TEST(Lexer, ExtendedKeywordsSetTheLineFlag) {
  const testing::CheckRun run = testing::Check("X = 1\n", TargetTerminal::kBirch);
  EXPECT_FALSE(run.session->state().extendedCode);
  // The flag is cleared at every line end; after a last line without line end it stays.
  const testing::CheckRun raw = testing::CheckRaw({'S', 'E', 'T', '_', 'C', 'O', 'L', 'O', 'R'});
  EXPECT_TRUE(raw.session->state().extendedCode);
}

TEST(Lexer, FileEndBytesInComments) {
  // REM stops at a single 0xFF: the program ends there, the broken line after it is never read.
  EXPECT_TRUE(testing::CheckRaw({'R', 'E', 'M', ' ', 0xFF, '\r', '\n', 'P', 'R', 'I', 'N', 'T', ' ', '1', ' ', '2', '\r', '\n'}).ok);
  // An apostrophe comment runs on to its line feed over a single 0xFF.
  EXPECT_FALSE(testing::CheckRaw({'\'', ' ', 0xFF, '\r', '\n', 'P', 'R', 'I', 'N', 'T', ' ', '1', ' ', '2', '\r', '\n'}).ok);
}

TEST(Lexer, LowerCaseInsideStringsStaysAsWritten) {
  const testing::CheckRun run = testing::Check("a$ = \"MiXeD case\"\n");
  EXPECT_EQ(run.session->tables().strings.Text(0), "MiXeD case");
  EXPECT_EQ(run.session->tables().Variable(language::VariableType::kString, 0).name, "A");
}

}  // namespace
}  // namespace zepbc::compiler
