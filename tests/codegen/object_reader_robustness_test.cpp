// The object-program reader takes files from anywhere: no cut or changed byte may make it
// read outside the file. Run under the sanitizer build, a stray read fails these tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codegen/object_listing.h"
#include "codegen/object_reader.h"
#include "codegen/support/compile_source.h"

namespace zepbc::codegen {
namespace {

// A program with every kind of element: both array forms, all constants, calls of both
// prefixes, jumps, calls of subroutines and a string of the longest length.
std::vector<std::uint8_t> EveryElementProgram() {
  const std::string text =
      "DIM A%(10), M$(0 TO 2, 1 TO 4)\r\n"
      "X& = 70000 + A%(3) * (-2)\r\n"
      "R! = 1.5 / 3\r\n"
      "M$(1, 2) = \"" + std::string(255, 'Q') + "\"\r\n"
      "IF X& >= 5 AND R! <> 1 THEN GOSUB 20\r\n"
      "FOR I% = 1 TO 3\r\n"
      "PRINT LEFT$(M$(I%, 1), 2); I%,\r\n"
      "NEXT\r\n"
      "SET_TRIGGER(1)\r\n"
      "20 RETURN\r\n";
  const testing::CompiledSource compiled = testing::CompileWorkCopy(text);
  EXPECT_EQ(compiled.listing, "");
  return compiled.file.value_or(std::vector<std::uint8_t>{});
}

TEST(ObjectReaderRobustnessTest, EveryShorterFileIsRefused) {
  const std::vector<std::uint8_t> file = EveryElementProgram();
  ASSERT_TRUE(ReadObjectProgram(file).ok());
  for (std::size_t length = 0; length < file.size(); ++length) {
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    const base::Result<ObjectProgram> read = ReadObjectProgram(cut);
    ASSERT_FALSE(read.ok()) << length;
    ASSERT_FALSE(read.message().empty());
  }
}

TEST(ObjectReaderRobustnessTest, ChangedBytesAreReadOrRefusedWithinTheFile) {
  const std::vector<std::uint8_t> file = EveryElementProgram();
  ASSERT_FALSE(file.empty());
  constexpr std::uint8_t kValues[] = {0x00, 0x02, 0x0A, 0x30, 0x41, 0x44, 0x53, 0x7F, 0xFF};
  int refused = 0;
  for (std::size_t offset = 0; offset < file.size(); ++offset) {
    for (std::uint8_t value : kValues) {
      std::vector<std::uint8_t> changed = file;
      changed[offset] = value;
      const base::Result<ObjectProgram> read = ReadObjectProgram(changed);
      if (!read.ok()) {
        ++refused;
        continue;
      }
      // Whatever reads as well-formed can be checked and listed.
      FindStructureFaults(*read);
      EXPECT_FALSE(FormatObjectProgram(*read).empty());
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zepbc::codegen
