/*
 * Checks, byte by byte, the object code that the emitter writes for statements, expressions,
 * variables and control structures. The tests play the parser's part: they append pending items,
 * each with an owner token and a depth, then call the handler that ends the statement. The handler
 * takes the matching run off the list and writes it in postfix order, while the run of a nested
 * call or subscript is parked until the outer statement is written. Inner runs must therefore be
 * flushed first. Jump operands are parsing line numbers, which can advance faster than source
 * lines.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <sstream>
#include <string>

#include "codegen/emitter.h"
#include "codegen/object_file.h"
#include "codegen/support/emitter_fixture.h"

namespace zepbc::codegen {
namespace {

using language::VariableType;
using testing::Hex;
using testing::ToHex;
namespace token = language::token;

constexpr int kDepth = 1;  // statement handlers record their arguments at depth 1

// ---- The whole file of the two-line program A% = 5 / PRINT A% ----

class TwoLineProgramTest : public testing::EmitterTest {};

TEST_F(TwoLineProgramTest, WritesEveryByteOfTheFile) {
  const int a = Declare(VariableType::kInteger, "A");
  Record(token::kIntegerVariable, a, token::kAssignment, kDepth);
  Record(token::kColon, 0, token::kAssignment, kDepth);
  Record(token::kIntegerConstant, 5, token::kAssignment, kDepth);
  EXPECT_TRUE(emitter.Assignment(items));
  EXPECT_TRUE(emitter.LineEnd(1, 1));

  items.Clear();
  Record(token::kIntegerVariable, a, token::kPrint, kDepth);
  // PRINT takes two calls here, one for the value and one for the line break string, and each
  // writes 40 8F 01 after its operand.
  EXPECT_TRUE(emitter.StatementFlush(items, token::kPrint, 1));
  EXPECT_TRUE(emitter.StringElement("\r\n"));
  emitter.WriteCallElement(token::kPrint, 1);
  EXPECT_TRUE(emitter.LineEnd(2, 2));

  items.Clear();
  EXPECT_TRUE(emitter.StatementFlush(items, token::kStop, 0));
  const auto file = emitter.Finish(3);
  ASSERT_TRUE(file.has_value());

  std::vector<std::uint8_t> expected = Hex("01 00 00 00 00 00 00 00  01 00");
  for (auto word : {0u, 8u, 22u}) {
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  }
  // Three words and 13 zero words fill a table of 16, which is 64 bytes. Below, two 16-bit line
  // numbers and 30 zeros make another 64 bytes.
  expected.resize(expected.size() + 13 * 4, 0x00);
  for (auto line : Hex("01 00 02 00")) expected.push_back(line);
  expected.resize(expected.size() + 30 * 2, 0x00);
  for (auto byte : Hex("01 00"
                       " 69 00 00 49 05 00 3A 0A"
                       " 69 00 00 40 8F 01 53 02 0D 0A 40 8F 01 0A"
                       " 40 F2 00")) {
    expected.push_back(byte);
  }
  // 10 + 64 + 64 + 2 = 140 bytes come before the code, whose 25 bytes are padded with 0x30 to 64,
  // which gives 204.
  expected.resize(204, 0x30);
  ASSERT_EQ(file->size(), 204u);
  EXPECT_EQ(ToHex(*file), ToHex(expected));
}

// ---- Postfix order of expressions ----

// Records a spaced expression ("A% + ( 1 * 2 )") as the parser would: numbers are integer
// constants, names ending in % are integer variables (declared on first use), the words are
// the keyword operators and "_" is the unary minus.
class ExpressionTest : public testing::EmitterTest {
 protected:
  // Words are split at blanks alone, so an operator must stand apart: 1+2 as one word would be
  // recorded as the constant 1.
  void RecordExpression(std::string_view text, language::TokenCode owner) {
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
      if (std::isdigit(static_cast<unsigned char>(word[0]))) {
        Record(token::kIntegerConstant, std::stoi(word), owner, kDepth);
      } else if (word.back() == '%') {
        Record(token::kIntegerVariable, Variable(word), owner, kDepth);
      } else {
        Record(OperatorCode(word), 0, owner, kDepth);
      }
    }
  }

  // The same words in postfix order, encoded by hand.
  std::string Encode(std::string_view postfix) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in{std::string(postfix)};
    for (std::string word; in >> word;) {
      if (std::isdigit(static_cast<unsigned char>(word[0]))) {
        const int value = std::stoi(word);
        bytes.insert(bytes.end(), {0x49, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
      } else if (word.back() == '%') {
        bytes.insert(bytes.end(), {0x69, static_cast<std::uint8_t>(Variable(word)), 0x00});
      } else {
        bytes.push_back(static_cast<std::uint8_t>(OperatorCode(word)));
      }
    }
    return ToHex(bytes);
  }

 private:
  int Variable(const std::string& name) {
    const auto found = variables_.find(name);
    if (found != variables_.end()) return found->second;
    return variables_[name] = Declare(VariableType::kInteger, name.substr(0, name.size() - 1));
  }

  static language::TokenCode OperatorCode(const std::string& word) {
    static const std::map<std::string, language::TokenCode> kWords = {
        {"MOD", token::kMod}, {"AND", token::kAnd}, {"OR", token::kOr},         {"XOR", token::kXor},
        {"NOT", token::kNot}, {"<>", token::kNotEqual}, {"<=", token::kLessEqual}, {">=", token::kGreaterEqual}};
    const auto found = kWords.find(word);
    // A word outside the table stands for its first character, so a misspelt keyword such as MOT
    // would turn into M without an error.
    return found != kWords.end() ? found->second : static_cast<unsigned char>(word[0]);
  }

  std::map<std::string, int> variables_;
};

// GoogleTest makes name part of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others in its list.
struct ExpressionCase {
  const char* name;
  const char* source;   // X% = source
  const char* postfix;  // what follows X% before the store
};

class AssignmentOrderTest : public ExpressionTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(AssignmentOrderTest, WritesOperandsBeforeOperatorsByPrecedence) {
  // The colon is the store operator: it is recorded right after the target but comes out last,
  // behind the whole right-hand side.
  RecordExpression(std::string("X% : ") + GetParam().source, token::kAssignment);
  ASSERT_TRUE(emitter.Assignment(items));
  EXPECT_EQ(Code(), Encode(std::string("X% ") + GetParam().postfix + " :")) << GetParam().source;
  EXPECT_EQ(items.Count(), 0);
}

// Parentheses change the order and leave no bytes of their own. 2 ^ 3 ^ 2 is worked from the left,
// (2 ^ 3) ^ 2 = 64 and not 512. A leading minus covers the whole product after it, unless
// parentheses bind it to one operand.
INSTANTIATE_TEST_SUITE_P(
    Precedence, AssignmentOrderTest,
    ::testing::Values(ExpressionCase{"MultiplyBeforeAdd", "1 + 2 * 3", "1 2 3 * +"}, ExpressionCase{"Parentheses", "( 1 + 2 ) * 3", "1 2 + 3 *"},
                      ExpressionCase{"PowerIsLeftAssociative", "2 ^ 3 ^ 2", "2 3 ^ 2 ^"},  // left-associative power
                      ExpressionCase{"NegatedConstant", "_ 5", "5 _"}, ExpressionCase{"NegatedProduct", "_ A% * B%", "A% B% * _"},
                      ExpressionCase{"NegationInParentheses", "A% * ( _ B% )", "A% B% _ *"}, ExpressionCase{"SubtractionIsLeftAssociative", "A% - B% - C%", "A% B% - C% -"},
                      ExpressionCase{"ModAndBackslash", "A% MOD B% + C% \\ D%", "A% B% MOD C% D% \\ +"},
                      ExpressionCase{"PowerBeforeMultiply", "2 * 3 ^ 2", "2 3 2 ^ *"}, ExpressionCase{"NegatedParentheses", "_ ( 1 + 2 )", "1 2 + _"},
                      ExpressionCase{"NestedParentheses", "( ( ( 7 ) ) )", "7"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ConditionCase {
  const char* name;
  const char* source;
  const char* postfix;
};

class ConditionOrderTest : public ExpressionTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionOrderTest, WritesTheConditionThenJumpIfFalse) {
  RecordExpression(GetParam().source, token::kIf);
  ASSERT_TRUE(emitter.IfCondition(items, 9));
  EXPECT_EQ(Code(), Encode(GetParam().postfix) + " 4B 09 00") << GetParam().source;
}

// Arithmetic binds tighter than relations, and relations tighter than AND and XOR, so the last
// case needs no parentheses.
INSTANTIATE_TEST_SUITE_P(
    Relations, ConditionOrderTest,
    ::testing::Values(ConditionCase{"AndOfRelations", "A% = 1 AND B% < 2", "A% 1 = B% 2 < AND"},
                      ConditionCase{"NotOfARelation", "NOT ( A% = 1 )", "A% 1 = NOT"},
                      ConditionCase{"OrOfGroups", "( A% >= 1 ) OR ( B% <> 2 )", "A% 1 >= B% 2 <> OR"},
                      ConditionCase{"XorOfArithmeticRelations", "A% + 1 <= B% * 2 XOR A% > 3", "A% 1 + B% 2 * <= A% 3 > XOR"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Built-in calls and nested functions ----

class CallTest : public testing::EmitterTest {};

TEST_F(CallTest, PrintOfAFunctionWritesTheArgumentThenBothCalls) {
  const int x = Declare(VariableType::kInteger, "X");
  Record(128, 0, token::kPrint, kDepth);                   // ABS, owned by PRINT
  Record(token::kIntegerVariable, x, 128, kDepth + 1);     // its argument
  // Nothing is written before the outer flush. X% then goes out first, followed by ABS as 40 80 01
  // (128 is 0x80) and PRINT as 40 8F 01.
  EXPECT_FALSE(emitter.StatementFlush(items, 128, 1));        // nested: parked
  EXPECT_EQ(Code(), "");
  EXPECT_TRUE(emitter.StatementFlush(items, token::kPrint, 1));
  EXPECT_EQ(Code(), "69 00 00 40 80 01 40 8F 01");
}

TEST_F(CallTest, FunctionWithoutArgumentsIsWrittenWithItsToken) {
  Record(151, 0, token::kPrint, kDepth);  // TIMER
  EXPECT_FALSE(emitter.StatementFlush(items, 151, 0));
  EXPECT_TRUE(emitter.StatementFlush(items, token::kPrint, 1));
  EXPECT_EQ(Code(), "40 97 00 40 8F 01");
}

TEST_F(CallTest, NestedFunctionsWriteInnerCallFirst) {
  const int x = Declare(VariableType::kInteger, "X");
  // X and A both get slot 0, since each type numbers its own slots.
  const int a = Declare(VariableType::kString, "A");
  Record(token::kIntegerVariable, x, token::kAssignment, kDepth);
  Record(token::kColon, 0, token::kAssignment, kDepth);
  Record(139, 0, token::kAssignment, kDepth);  // LEN
  Record(138, 0, 139, kDepth + 1);             // LEFT$ inside LEN
  Record(token::kStringVariable, a, 138, kDepth + 2);
  Record(token::kComma, 0, 138, kDepth + 2);
  Record(token::kIntegerConstant, 2, 138, kDepth + 2);
  EXPECT_FALSE(emitter.StatementFlush(items, 138, 2));
  EXPECT_FALSE(emitter.StatementFlush(items, 139, 1));
  EXPECT_TRUE(emitter.Assignment(items));
  EXPECT_EQ(Code(), "69 00 00 73 00 00 49 02 00 40 8A 02 40 8B 01 3A");
}

TEST_F(CallTest, CountedArgBytesStayWithTheirOwnCall) {
  // X$ = MID$(MID$(A$, 1, 2), 2): the inner call takes 3 arguments, the outer one 2.
  const int x = Declare(VariableType::kString, "X");
  const int a = Declare(VariableType::kString, "A");
  Record(token::kStringVariable, x, token::kAssignment, kDepth);
  Record(token::kColon, 0, token::kAssignment, kDepth);
  Record(token::kMid, 0, token::kAssignment, kDepth);
  // Both calls have the same token, so the depth is what tells their arguments apart: the inner
  // ones lie at 3, the outer ones at 2. The outer call's remaining arguments are recorded after
  // the inner flush, in the order the source text has them.
  Record(token::kMid, 0, token::kMid, kDepth + 1);
  Record(token::kStringVariable, a, token::kMid, kDepth + 2);
  Operators(",", token::kMid, kDepth + 2);
  Record(token::kIntegerConstant, 1, token::kMid, kDepth + 2);
  Operators(",", token::kMid, kDepth + 2);
  Record(token::kIntegerConstant, 2, token::kMid, kDepth + 2);
  EXPECT_FALSE(emitter.StatementFlush(items, token::kMid, 3));
  Operators(",", token::kMid, kDepth + 1);
  Record(token::kIntegerConstant, 2, token::kMid, kDepth + 1);
  EXPECT_FALSE(emitter.StatementFlush(items, token::kMid, 2));
  EXPECT_TRUE(emitter.Assignment(items));
  EXPECT_EQ(Code(), "73 00 00 73 01 00 49 01 00 49 02 00 40 8D 03 49 02 00 40 8D 02 3A");
}

TEST_F(CallTest, ArgumentSeparatorsAreNeverWritten) {
  Record(token::kIntegerConstant, 1, token::kLocate, kDepth);
  // The comma keeps the two operands apart but writes nothing; the count 2 in the call element
  // comes from the caller.
  Operators(",", token::kLocate, kDepth);
  Record(token::kIntegerConstant, 2, token::kLocate, kDepth);
  EXPECT_TRUE(emitter.StatementFlush(items, token::kLocate, 2));
  EXPECT_EQ(Code(), "49 01 00 49 02 00 40 8C 02");
}

TEST_F(CallTest, ExtendedCodesUseTheExtendedPrefix) {
  // Code 513 is 0x201: the prefix 7F marks the extended range, the low byte 01 follows, and the
  // argument byte comes last.
  Record(token::kIntegerConstant, 1, 513, kDepth);  // SET_TRIGGER(1)
  EXPECT_TRUE(emitter.StatementFlush(items, 513, 1));
  EXPECT_EQ(Code(), "49 01 00 7F 01 01");
}

TEST_F(CallTest, ACallWritesTheArgByteItsHandlerGives) {
  emitter.WriteCallElement(516, 2);  // GET_BKLIT_LEVEL in its two-argument form
  EXPECT_EQ(Code(), "7F 04 02");
}

TEST_F(CallTest, ARunThatIsNoCallWritesNoCallElement) {
  Record(token::kIntegerConstant, 1, token::kIf, kDepth);
  // kNoCall differs from a count of 0, which would still write a call with the argument byte 00.
  EXPECT_TRUE(emitter.StatementFlush(items, token::kIf, kNoCall));
  EXPECT_EQ(Code(), "49 01 00");
}

TEST_F(CallTest, OnLabelsUseTheArgByteTheirHandlerCounted) {
  emitter.WriteCallElement(139, 1);  // a call of the selector first must not change it
  emitter.WriteCallElement(180, 4);  // ON X GOSUB with three labels
  EXPECT_EQ(Code(), "40 8B 01 40 B4 04");
}

// ---- Operands: constants, variables, arrays and the header slot counts ----

class OperandTest : public testing::EmitterTest {
 protected:
  // Code() has to be empty beforehand, because only the closing PRINT call, 40 8F 01, is cut off.
  // A test that prints more than once starts pass 2 again in between to drop the earlier bytes.
  std::string Printed(language::TokenCode code, int value) {
    items.Clear();
    Record(code, value, token::kPrint, kDepth);
    emitter.StatementFlush(items, token::kPrint, 1);
    const std::string code_ = Code();
    return code_.substr(0, code_.size() - std::string(" 40 8F 01").size());
  }
};

TEST_F(OperandTest, ConstantsAreWrittenByTheirSize) {
  struct Case {
    language::TokenCode code;
    int value;
    const char* bytes;
  };
  // A real travels in the integer value field as its bit pattern: 0.5f is 3F000000 and comes out
  // low byte first. 32768 no longer fits the two signed bytes of an integer, so as a long it takes
  // four: 00 80 00 00.
  const Case cases[] = {
      {token::kIntegerConstant, 0, "49 00 00"},
      {token::kIntegerConstant, 32767, "49 FF 7F"},
      {token::kLongConstant, 32768, "4C 00 80 00 00"},
      {token::kLongConstant, 70000, "4C 70 11 01 00"},
      {token::kRealConstant, std::bit_cast<std::int32_t>(0.5f), "46 00 00 00 3F"},
      {token::kRealConstant, std::bit_cast<std::int32_t>(1.5f), "46 00 00 C0 3F"},
  };
  for (const Case& c : cases) {
    emitter.BeginPass2();
    EXPECT_EQ(Printed(c.code, c.value), c.bytes) << c.value;
  }
}

TEST_F(OperandTest, StringConstantsCarryTheirLength) {
  const int empty = String("");
  const int text = String("Ab");
  EXPECT_EQ(Printed(token::kStringConstant, empty), "53 00");
  emitter.BeginPass2();
  EXPECT_EQ(Printed(token::kStringConstant, text), "53 02 41 62");
}

TEST_F(OperandTest, LongestStringConstantIs257Bytes) {
  // 255 is the most that the single length byte can express. Tag, length and 255 characters make
  // 257 bytes, and PRINT's call adds 3.
  const std::string text(255, 'x');
  const int index = String(text);
  Record(token::kStringConstant, index, token::kPrint, kDepth);
  emitter.StatementFlush(items, token::kPrint, 1);
  const auto& code = emitter.object().code();
  ASSERT_EQ(code.size(), 257u + 3u);
  EXPECT_EQ(code[0], 0x53);
  EXPECT_EQ(code[1], 0xFF);
  EXPECT_EQ(std::string(code.begin() + 2, code.begin() + 257), text);
}

TEST_F(OperandTest, ScalarTagsFollowTheType) {
  Declare(VariableType::kInteger, "COUNT");
  Declare(VariableType::kLong, "L");
  Declare(VariableType::kReal, "R");
  Declare(VariableType::kString, "S");
  // M is the second long variable, so it has slot 1, while the other operands printed below sit in
  // slot 0 of their own type.
  const int second = Declare(VariableType::kLong, "M");
  Record(token::kIntegerVariable, 0, token::kPrint, kDepth);
  Record(token::kLongVariable, second, token::kPrint, kDepth);
  Record(token::kRealVariable, 0, token::kPrint, kDepth);
  Record(token::kStringVariable, 0, token::kPrint, kDepth);
  emitter.StatementFlush(items, token::kPrint, 1);
  EXPECT_EQ(Code(), "69 00 00 6C 01 00 66 00 00 73 00 00 40 8F 01");
}

TEST_F(OperandTest, OneDimensionalArrayElementAfterItsSubscript) {
  // DIM A%(10) first, then B%: B% = A%(3)
  const int a = Declare(VariableType::kInteger, "A", 1, {1, 10, 0, 0});
  const int b = Declare(VariableType::kInteger, "B");
  // The ten elements of A% fill slots 0 to 9, so B% starts at 10, written as 0A 00.
  EXPECT_EQ(tables.Variable(VariableType::kInteger, b).slot, 10u);
  Record(token::kIntegerVariable, b, token::kAssignment, kDepth);
  Record(token::kColon, 0, token::kAssignment, kDepth);
  Record(token::kIntegerArray, a, token::kAssignment, kDepth);
  Record(token::kIntegerConstant, 3, token::kSubscripts, kDepth + 1);
  EXPECT_FALSE(emitter.StatementFlush(items, token::kSubscripts, kNoCall));
  EXPECT_TRUE(emitter.Assignment(items));
  // The subscript 49 03 00 comes ahead of its element. In 41 00 00 01 01 00 0A 00 the array tag is
  // followed by the first slot 0, one dimension and the bounds 1 and 10.
  EXPECT_EQ(Code(), "69 0A 00 49 03 00 41 00 00 01 01 00 0A 00 3A");
}

TEST_F(OperandTest, ArraySubscriptExpressionComesFirst) {
  // Y% = A%(I% + 1)
  const int a = Declare(VariableType::kInteger, "A", 1, {1, 10, 0, 0});
  const int y = Declare(VariableType::kInteger, "Y");
  const int i = Declare(VariableType::kInteger, "I");
  Record(token::kIntegerVariable, y, token::kAssignment, kDepth);
  Record(token::kColon, 0, token::kAssignment, kDepth);
  Record(token::kIntegerArray, a, token::kAssignment, kDepth);
  // The subscript is a run of its own and goes through the same operator conversion, so its + is
  // written before the array element.
  Record(token::kIntegerVariable, i, token::kSubscripts, kDepth + 1);
  Operators("+", token::kSubscripts, kDepth + 1);
  Record(token::kIntegerConstant, 1, token::kSubscripts, kDepth + 1);
  emitter.StatementFlush(items, token::kSubscripts, kNoCall);
  emitter.Assignment(items);
  EXPECT_EQ(Code(), "69 0A 00 69 0B 00 49 01 00 2B 41 00 00 01 01 00 0A 00 3A");
}

TEST_F(OperandTest, TwoDimensionalArrayAndItsSlotCount) {
  // DIM M$(0 TO 2, 1 TO 4) as the only string variable; PRINT M$(I%, J%)
  const int m = Declare(VariableType::kString, "M", 2, {0, 2, 1, 4});
  const int i = Declare(VariableType::kInteger, "I");
  const int j = Declare(VariableType::kInteger, "J");
  Record(token::kStringArray, m, token::kPrint, kDepth);
  Record(token::kIntegerVariable, i, token::kSubscripts, kDepth + 1);
  Operators(",", token::kSubscripts, kDepth + 1);
  Record(token::kIntegerVariable, j, token::kSubscripts, kDepth + 1);
  emitter.StatementFlush(items, token::kSubscripts, kNoCall);
  emitter.StatementFlush(items, token::kPrint, 1);
  EXPECT_EQ(Code(), "69 00 00 69 01 00 44 00 00 02 00 00 02 00 01 00 04 00 40 8F 01");
  // The file starts with the slot counts: 02 for I% and J%, and 0D for the strings, since the 3 *
  // 4 = 12 elements starting at slot 0 count as 12 + 1.
  const auto file = emitter.Finish(1);
  ASSERT_TRUE(file);
  EXPECT_EQ(ToHex({file->begin(), file->begin() + 8}), "02 00 00 00 00 00 0D 00");
}

TEST(SlotCountTest, LastVariableDecidesTheWord) {
  language::VariableRecord scalar;
  scalar.slot = 7;
  EXPECT_EQ(SlotCountOf(&scalar), 8);
  // An array counts one more than its elements: 4 + 10 + 1 = 15, whereas the scalar in slot 7
  // gives 7 + 1 = 8.
  language::VariableRecord array;  // DIM X%(10) in slot 4
  array.slot = 4;
  array.dims = 1;
  array.lower1 = 1;
  array.upper1 = 10;
  EXPECT_EQ(SlotCountOf(&array), 15);
  EXPECT_EQ(SlotCountOf(nullptr), 0);
}

// ---- Structure operations ----

class StructureTest : public testing::EmitterTest {};

TEST_F(StructureTest, ForWithoutStepTakesTwoParsingLines) {
  // FOR I% = 1 TO 10 on source line 5, parsing line 5; jt[6] = 9
  const int loop = Declare(VariableType::kInteger, "I");
  Record(token::kIntegerConstant, 1, token::kFor, kDepth);
  EXPECT_TRUE(emitter.ForStart(items, loop, 5, 5));
  Record(token::kIntegerConstant, 10, token::kTo, kDepth);
  EXPECT_TRUE(emitter.ForTest(items, loop, '+', 9));
  EXPECT_TRUE(emitter.LineEnd(6, 5));
  EXPECT_EQ(Code(), "69 00 00 49 01 00 3A 0A 69 00 00 49 0A 00 7B 4B 09 00 0A");
  EXPECT_EQ(emitter.object().record(5).line, 5);
  EXPECT_EQ(emitter.object().record(6).line, 5);
  EXPECT_EQ(emitter.object().record(6).start, 8u);
  EXPECT_EQ(emitter.object().record(7).start, 19u);

  emitter.BeginPass2();
  EXPECT_TRUE(emitter.Next(loop, {}, '+', 6));
  EXPECT_EQ(Code(), "69 00 00 69 00 00 49 01 00 2B 3A 4A 06 00");
}

TEST_F(StructureTest, NegativeStepTestsWithGreaterEqualAndSubtracts) {
  // FOR J% = 10 TO 1 STEP -2
  const int loop = Declare(VariableType::kInteger, "J");
  Record(token::kIntegerConstant, 1, token::kTo, kDepth);
  emitter.ForTest(items, loop, '-', 4);
  // The step is passed as its size 2 with the sign apart, so the loop subtracts 2, and the test
  // above uses 7D, greater or equal, in place of 7B.
  emitter.Next(loop, {false, 2}, '-', 3);
  EXPECT_EQ(Code(), "69 00 00 49 01 00 7D 4B 04 00 69 00 00 69 00 00 49 02 00 2D 3A 4A 03 00");
}

TEST_F(StructureTest, VariableStepUsesItsSlot) {
  // DIM A%(10), then FOR I% ... STEP K%
  Declare(VariableType::kInteger, "A", 1, {1, 10, 0, 0});
  const int k = Declare(VariableType::kInteger, "K");
  const int loop = Declare(VariableType::kInteger, "I");
  // The step holds an index, not a slot: K% has index 1 but is written as slot 0A, because A%
  // fills the ten slots before it. The loop variable follows at 0B.
  emitter.Next(loop, {true, k}, '+', 2);
  EXPECT_EQ(Code(), "69 0B 00 69 0B 00 69 0A 00 2B 3A 4A 02 00");
}

TEST_F(StructureTest, ElseIfEndsThePreviousBranchOnItsOwnLine) {
  // ELSE IF X% = 2 THEN on parsing line 4 (source line 6): jt[4] = 9, jt[5] = 7
  const int x = Declare(VariableType::kInteger, "X");
  Record(token::kIntegerVariable, x, token::kElseIf, kDepth);
  Operators("=", token::kElseIf, kDepth);
  Record(token::kIntegerConstant, 2, token::kElseIf, kDepth);
  EXPECT_TRUE(emitter.ElseIf(items, 9, 4, 6, 7));
  EXPECT_EQ(Code(), "4A 09 00 0A 69 00 00 49 02 00 3D 4B 07 00");
  EXPECT_EQ(emitter.object().record(4).line, 6);
  EXPECT_EQ(emitter.object().record(5).start, 4u);
}

TEST_F(StructureTest, JumpsReturnsAndSubroutines) {
  EXPECT_TRUE(emitter.Return(std::nullopt));
  // The label is written as an integer constant and counted in the argument byte: 49 07 00 40 90
  // 01. Without a label the byte is 00.
  EXPECT_TRUE(emitter.Return(7));
  EXPECT_TRUE(emitter.Return(std::nullopt));  // END SUB
  EXPECT_TRUE(emitter.Jump(12));              // GOTO
  EXPECT_TRUE(emitter.CallSub(12));           // GOSUB
  EXPECT_TRUE(emitter.Else(3));
  EXPECT_EQ(Code(), "40 90 00 49 07 00 40 90 01 40 90 00 4A 0C 00 47 0C 00 4A 03 00");
}

TEST_F(StructureTest, WhileTestsOnItsOwnLine) {
  const int x = Declare(VariableType::kInteger, "X");
  Record(token::kIntegerVariable, x, token::kWhile, kDepth);
  Operators("<", token::kWhile, kDepth);
  Record(token::kIntegerConstant, 3, token::kWhile, kDepth);
  EXPECT_TRUE(emitter.While(items, 5));
  EXPECT_TRUE(emitter.Jump(2));  // WEND
  EXPECT_EQ(Code(), "69 00 00 49 03 00 3C 4B 05 00 4A 02 00");
}

TEST_F(StructureTest, SingleLineIfWithElseOpensAParsingLineForEachPart) {
  // IF X% = 1 THEN GOTO 8 ELSE GOTO 9 as source line 2, parsing lines k = 2, 3 and 4.
  const int x = Declare(VariableType::kInteger, "X");
  Record(token::kIntegerVariable, x, token::kIf, kDepth);
  Operators("=", token::kIf, kDepth);
  Record(token::kIntegerConstant, 1, token::kIf, kDepth);
  emitter.IfCondition(items, 4);         // jt[k] = k + 2
  emitter.Jump(8);                        // s1 on k + 1
  emitter.SingleLineElse(5, 3, 2);        // jt[k + 1] = k + 3
  emitter.Jump(9);                        // s2 on k + 2
  emitter.LineEnd(4, 2);
  EXPECT_EQ(Code(), "69 00 00 49 01 00 3D 4B 04 00 4A 08 00 4A 05 00 0A 4A 09 00 0A");
  const ObjectFileWriter& object = emitter.object();
  EXPECT_EQ(object.record(2).line, 0);  // the condition's line has no line end
  EXPECT_EQ(object.record(3).start, 0u);
  EXPECT_EQ(object.record(3).line, 2);
  EXPECT_EQ(object.record(4).start, 17u);
  EXPECT_EQ(object.record(4).line, 2);
  EXPECT_EQ(object.record(5).start, 21u);
}

// ---- Pass 1 and capacities ----

TEST(EmitterPass1Test, RecordsAreConvertedButNothingIsWritten) {
  language::SymbolTables tables;
  language::PendingItemList items;
  Emitter emitter(tables);
  tables.Variables(VariableType::kInteger).Add("X", 0);
  items.Append({token::kIntegerVariable, 0, 128, 2, 0});
  items.Append({token::kIntegerVariable, 0, token::kPrint, 1, 0});
  // This run holds just the item that PRINT owns at depth 1; the one owned by 128 at depth 2 stays
  // in the list.
  EXPECT_FALSE(emitter.StatementFlush(items, token::kPrint, 1));
  EXPECT_EQ(items.Count(), 1);  // the run was taken off as in pass 2
  EXPECT_FALSE(emitter.LineEnd(1, 1));
  EXPECT_FALSE(emitter.Jump(3));
  EXPECT_FALSE(emitter.Return(std::nullopt));
  EXPECT_EQ(emitter.codeLength(), 0u);
  EXPECT_FALSE(emitter.Finish(2).has_value());
}

class CapacityTest : public testing::EmitterTest {
 protected:
  void NestedParentheses(int depth) {
    for (int i = 0; i < depth; ++i) Operators("(", token::kPrint, kDepth);
    Record(token::kIntegerConstant, 1, token::kPrint, kDepth);
    for (int i = 0; i < depth; ++i) Operators(")", token::kPrint, kDepth);
  }
};

TEST_F(CapacityTest, NineteenPendingOperatorsFit) {
  NestedParentheses(19);
  emitter.StatementFlush(items, token::kPrint, 1);
  EXPECT_FALSE(emitter.tooComplex());
  EXPECT_EQ(Code(), "49 01 00 40 8F 01");
}

TEST_F(CapacityTest, TwentyPendingOperatorsAreTooComplexAlsoInPass1) {
  language::PendingItemList pass1Items;
  // Pass 1 converts too, so the limit shows before any code is written. The parentheses need no
  // closing, since the twentieth open one already exceeds the limit. The flag stays set until it
  // is cleared.
  Emitter pass1(tables);
  for (int i = 0; i < 20; ++i) pass1Items.Append({'(', 0, token::kPrint, kDepth, 0});
  pass1Items.Append({token::kIntegerConstant, 1, token::kPrint, kDepth, 0});
  pass1.StatementFlush(pass1Items, token::kPrint, 1);
  EXPECT_TRUE(pass1.tooComplex());
  pass1.ClearTooComplex();
  EXPECT_FALSE(pass1.tooComplex());
}

}  // namespace
}  // namespace zepbc::codegen
