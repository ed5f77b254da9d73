// The machine's own number cases of the binary operators against ApplyBinary, the one
// statement of the conventions: on every pair of a table of integers, longs and reals at and
// around their limits, both give the same value of the same type, or the same error.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "simulator/cell_operators.h"
#include "simulator/operators.h"

namespace zepbc::simulator {
namespace {

using FastOperator = bool (*)(const Cell&, const Cell&, Cell&);

struct OperatorCase {
  std::uint8_t byte;
  FastOperator fast;
};

constexpr OperatorCase kOperators[] = {
    {'+', &NumericBinary<Op::kAdd>},          {'-', &NumericBinary<Op::kSubtract>},
    {'*', &NumericBinary<Op::kMultiply>},     {'/', &NumericBinary<Op::kDivide>},
    {'\\', &NumericBinary<Op::kWholeDivide>}, {'%', &NumericBinary<Op::kModulo>},
    {'^', &NumericBinary<Op::kPower>},        {'=', &NumericBinary<Op::kEqual>},
    {'!', &NumericBinary<Op::kNotEqual>},     {'<', &NumericBinary<Op::kLess>},
    {'>', &NumericBinary<Op::kGreater>},      {'{', &NumericBinary<Op::kLessOrEqual>},
    {'}', &NumericBinary<Op::kGreaterOrEqual>}, {'&', &NumericBinary<Op::kAnd>},
    {'|', &NumericBinary<Op::kOr>},           {'x', &NumericBinary<Op::kXor>},
};

Cell CellOf(const Value& value) {
  if (const auto* integer = std::get_if<std::int16_t>(&value)) return Cell::Integer(*integer);
  if (const auto* whole = std::get_if<std::int32_t>(&value)) return Cell::Long(*whole);
  return Cell::Real(std::get<float>(value));
}

Value ValueOf(const Cell& cell) {
  switch (cell.tag()) {
    case CellTag::kInteger: return static_cast<std::int16_t>(cell.whole());
    case CellTag::kLong: return cell.whole();
    default: return cell.real();
  }
}

// The result as text with its type, or the error.
template <class Compute>
std::string Outcome(Compute compute) {
  try {
    const Value value = compute();
    static const char* const kTypes[] = {"integer ", "long ", "real "};
    return kTypes[value.index()] + FormatValue(value, 15);
  } catch (const RuntimeError& error) {
    return "error " + error.message;
  }
}

TEST(CellOperatorsTest, EveryNumberCaseAgreesWithApplyBinary) {
  const std::vector<Value> values = {
      std::int16_t{0},      std::int16_t{1},     std::int16_t{-1},     std::int16_t{7},       std::int16_t{-7},
      std::int16_t{300},    std::int16_t{32767}, std::int16_t{-32768}, std::int32_t{0},       std::int32_t{5},
      std::int32_t{-40000}, std::int32_t{std::numeric_limits<std::int32_t>::max()},
      std::int32_t{std::numeric_limits<std::int32_t>::min()},           0.0F,                  0.5F,
      -2.5F,                7.25F,               1e30F,                -3.4e38F,              1e-40F,
  };
  ASSERT_EQ(values.size(), 20u);
  int delegated = 0, compared = 0;
  for (const OperatorCase& op : kOperators) {
    for (const Value& left : values) {
      for (const Value& right : values) {
        bool handled = true;
        const std::string fast = Outcome([&] {
          Cell result;
          handled = op.fast(CellOf(left), CellOf(right), result);
          return handled ? ValueOf(result) : Value(std::int16_t{0});
        });
        if (!handled) {
          ++delegated;
          continue;
        }
        ++compared;
        EXPECT_EQ(fast, Outcome([&] { return ApplyBinary(op.byte, left, right); }))
            << FormatValue(left) << " " << op.byte << " " << FormatValue(right);
      }
    }
  }
  // Only ^ and the five whole-number operators with a real operand go on to ApplyBinary: of
  // the 20 values 13 are whole numbers.
  EXPECT_EQ(delegated, 400 + 5 * (400 - 13 * 13));
  EXPECT_EQ(compared + delegated, 16 * 400);
}

}  // namespace
}  // namespace zepbc::simulator
