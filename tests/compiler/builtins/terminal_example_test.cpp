// The example terminal program compiles cleanly, on every target, and its built-in calls
// reach the object program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "compiler/builtins/compile_program.h"
#include "language/target_terminal.h"

namespace zepbc::compiler::builtins {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool Contains(const Bytes& code, const Bytes& part) {
  return std::search(code.begin(), code.end(), part.begin(), part.end()) != code.end();
}

TEST(TerminalExample, CompilesCleanlyWithItsCalls) {
  const base::Result<base::FileBytes> file = base::ReadFileBytes(std::string(ZEPBC_EXAMPLES_DIR) + "/terminal_inventory.bas", zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(file.ok());
  const std::string text(file->bytes.begin(), file->bytes.end());
  for (auto target : {language::TargetTerminal::kAlder, language::TargetTerminal::kBirch,
                      language::TargetTerminal::kCedar}) {
    const auto program = testing::CompileProgram(text, target);
    ASSERT_TRUE(program.compiled) << program.listing;
    EXPECT_TRUE(Contains(program.code, {0x40, 200, 1}));          // ENABLE READER(1)
    EXPECT_TRUE(Contains(program.code, {0x40, 158, 0, 'G'}));     // ON ERROR GOSUB
    EXPECT_TRUE(Contains(program.code, {0x40, 202, 1}));          // GET_READER_DATA$(1)
    EXPECT_TRUE(Contains(program.code, {'+', 0x40, 233, 1}));     // SAVE_TRANSACTION(... + ITEM$)
    EXPECT_TRUE(Contains(program.code, {0x40, 155, 6}));          // BEEP with three pairs
    EXPECT_TRUE(Contains(program.code, {0x40, 232, 0}));          // EMPTY_TRANSACTION
  }
}

}  // namespace
}  // namespace zepbc::compiler::builtins
