// The operators on values of each type, as an object program from any compiler may combine
// them (the compiler admits AND, OR, XOR and NOT only on comparisons).

#include <gtest/gtest.h>

#include "simulator/operators.h"

namespace zepbc::simulator {
namespace {

// The operator is given as its one-byte code in the object program, and the expected result is
// written in the type it must have, not just with the right number.
struct OperatorCase {
  std::uint8_t op;
  Value left, right;
  Value result;
};

// Two integers give an integer, and a long or a real operand widens the result. The bitwise and
// whole-number operators first round reals to longs: 2.6 becomes 3, and 3 & 3 is 3. Comparisons
// give the integer -1 for true.
TEST(OperatorsTest, ResultsAndTheirTypes) {
  const OperatorCase cases[] = {
      {'&', std::int16_t{12}, std::int16_t{10}, std::int16_t{8}},
      {'|', std::int16_t{12}, std::int16_t{10}, std::int16_t{14}},
      {'x', std::int16_t{12}, std::int16_t{10}, std::int16_t{6}},
      {'&', std::int32_t{0x10000 | 3}, std::int16_t{1}, std::int32_t{1}},  // with a long: a long
      {'&', 2.6F, std::int16_t{3}, std::int32_t{3}},                        // reals rounded first
      {'+', std::int16_t{1}, std::int32_t{2}, std::int32_t{3}},
      {'+', std::int16_t{1}, 0.5F, 1.5F},
      {'/', std::int16_t{1}, std::int16_t{4}, 0.25F},
      {'\\', std::int32_t{-7}, std::int16_t{2}, std::int32_t{-3}},
      {'%', std::int16_t{-7}, std::int16_t{3}, std::int16_t{-1}},
      {'\\', 7.5F, std::int16_t{2}, std::int32_t{4}},  // 7.5 rounds to 8
      {'^', std::int16_t{2}, std::int16_t{10}, 1024.0F},
      {'=', std::string("a"), std::string("a"), std::int16_t{-1}},
      {'<', std::string("B"), std::string("a"), std::int16_t{-1}},  // byte order
      {'}', std::int32_t{70000}, 69999.5F, std::int16_t{-1}},
  };
  for (const OperatorCase& c : cases) {
    EXPECT_EQ(ApplyBinary(c.op, c.left, c.right), c.result) << "operator " << c.op << " " << FormatValue(c.left)
                                                            << ", " << FormatValue(c.right);
  }
  // NOT flips all bits, so 0 becomes -1 and 5 becomes -6; '_' is negation.
  EXPECT_EQ(ApplyUnary('~', std::int16_t{0}), Value(std::int16_t{-1}));
  EXPECT_EQ(ApplyUnary('~', std::int32_t{5}), Value(std::int32_t{-6}));
  EXPECT_EQ(ApplyUnary('_', 1.5F), Value(-1.5F));
}

// The smallest long divided by -1 would be 2147483648, one more than a long holds, and that
// division is undefined in C++, so it must be caught before dividing. Strings can be added to each
// other but not subtracted.
TEST(OperatorsTest, Errors) {
  const struct {
    std::uint8_t op;
    Value left, right;
    const char* message;
  } cases[] = {
      {'+', std::int16_t{32767}, std::int16_t{1}, "Overflow"},
      {'-', std::int32_t{INT32_MIN}, std::int16_t{1}, "Overflow"},
      {'*', 3e38F, 10.0F, "Overflow"},
      {'\\', std::int32_t{INT32_MIN}, std::int32_t{-1}, "Overflow"},
      {'/', std::int16_t{1}, 0.0F, "Division by zero"},
      {'%', std::int16_t{1}, std::int16_t{0}, "Division by zero"},
      {'+', std::string("a"), std::int16_t{1}, "Type mismatch"},
      {'-', std::string("a"), std::string("b"), "Type mismatch"},
      {'<', std::string("a"), std::int16_t{1}, "Type mismatch"},
      {'&', 3e10F, std::int16_t{1}, "Overflow"},
  };
  for (const auto& c : cases) {
    try {
      ApplyBinary(c.op, c.left, c.right);
      // Reached only if nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error for operator " << c.op;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.message, c.message) << "operator " << c.op;
    }
  }
  // The result would be 32768, one above the largest integer.
  EXPECT_THROW(ApplyUnary('_', std::int16_t{-32768}), RuntimeError);
  EXPECT_THROW(ApplyUnary('~', std::string("x")), RuntimeError);
}

// An empty result means that the value does not fit the slot. Rounding comes before the range
// check: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768 and does not.
TEST(ValueTest, ConversionForASlotRoundsHalvesAwayFromZero) {
  EXPECT_EQ(ConvertForSlot(2.5F, VariableKind::kInteger), Value(std::int16_t{3}));
  EXPECT_EQ(ConvertForSlot(-2.5F, VariableKind::kInteger), Value(std::int16_t{-3}));
  EXPECT_EQ(ConvertForSlot(32767.4F, VariableKind::kInteger), Value(std::int16_t{32767}));
  EXPECT_FALSE(ConvertForSlot(32767.5F, VariableKind::kInteger));
  EXPECT_FALSE(ConvertForSlot(std::int32_t{40000}, VariableKind::kInteger));
  EXPECT_EQ(ConvertForSlot(std::int32_t{40000}, VariableKind::kReal), Value(40000.0F));
  // Text is not read as a number, even when it holds digits, and a number is not turned into text.
  EXPECT_FALSE(ConvertForSlot(std::string("1"), VariableKind::kLong));
  EXPECT_FALSE(ConvertForSlot(std::int16_t{1}, VariableKind::kString));
}

}  // namespace
}  // namespace zepbc::simulator
