// Faults the compiler fuzz target found in DIM, each with the input that showed it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/symbol_tables.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

using language::VariableType;

// "DIM A% B%": reading B% after A% adds a variable to A%'s table, which may move its
// records; DIM then marked A% a scalar through the record it had looked up before (a write
// to freed memory, found as such by the fuzzer), and A% stayed half-declared. The variables
// before it make the table grow at each size a growing vector reallocates at.
TEST(DimRegression, AScalarDimFollowedByANewNameStaysAScalar) {
  std::string program;
  for (int before = 0; before < 40; ++before) {
    SCOPED_TRACE(before);
    const testing::CheckRun run = testing::Check(program + "DIM A% B%\n");
    EXPECT_EQ(run.listing, testing::Entry(before + 1, "Syntax error."));
    const language::VariableTable& integers = run.session->tables().Variables(VariableType::kInteger);
    const std::optional<std::int32_t> a = integers.Find("A");
    ASSERT_TRUE(a.has_value());
    ASSERT_NE(integers.Record(*a), nullptr);
    EXPECT_EQ(integers.Record(*a)->dims, 0);
    program += "V" + std::to_string(before) + "% = 0\n";
  }
}

}  // namespace
}  // namespace zepbc::compiler
