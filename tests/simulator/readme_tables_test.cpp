// The README states the conventions and the built-ins' behaviour as the code's tables do;
// a row changed in one place and not in the other fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "codegen/object_listing.h"
#include "simulator/builtins.h"
#include "simulator/conventions.h"

namespace zepbc::simulator {
namespace {

std::string Readme() {
  std::ifstream in(std::string(ZEPBC_EXAMPLES_DIR) + "/../README.md", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadmeTablesTest, EveryConventionAndBuiltinRowIsInTheReadme) {
  const std::string readme = Readme();
  ASSERT_FALSE(readme.empty());
  for (const ConventionRow& row : kConventions) {
    const std::string line = "| " + std::string(row.topic) + " | " + std::string(row.rule) + " |\n";
    EXPECT_NE(readme.find(line), std::string::npos) << line;
  }
  for (const BuiltinRow& row : Builtins()) {
    const std::string group = row.group == BuiltinGroup::kComputed ? "computed" : "simulated device";
    const std::string line = "| " + codegen::CallName(row.code) + " | " + group + " | " + std::string(row.behaviour) + " |\n";
    EXPECT_NE(readme.find(line), std::string::npos) << line;
  }
}

TEST(BuiltinTableTest, OneRowPerCodeAndEveryCodeNamed) {
  for (const BuiltinRow& row : Builtins()) {
    EXPECT_EQ(FindBuiltin(row.code), &row) << "a second row for code " << row.code;
    EXPECT_NE(codegen::CallName(row.code), "?") << row.code;
  }
}

}  // namespace
}  // namespace zepbc::simulator
