#include "base/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "common/file_size_limit.h"

namespace zepbc::base {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zepbc-base-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST(WithExtension, ReplacesOrAppendsOnTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"prog.bas", "prog.zep"},
      {"PROG.BAS", "PROG.zep"},
      {"prog", "prog.zep"},
      {"dir.v2/prog", "dir.v2/prog.zep"},
      {"dir.v2/prog.old.bas", "dir.v2/prog.old.zep"},
      {"/abs/x.y/z.bas", "/abs/x.y/z.zep"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithExtension(c.path, ".zep"), fs::path(c.expected)) << c.path;
}

TEST_F(TempDir, AtomicWriteCreatesAndReplacesWithExactBytes) {
  const fs::path file = dir_ / "a.ini";
  const std::vector<std::uint8_t> first(102, 0x11);
  const std::vector<std::uint8_t> second(256, 0x22);
  ASSERT_FALSE(WriteFileAtomically(file, first).has_value());
  ASSERT_FALSE(WriteFileAtomically(file, second).has_value());
  const ReadResult read = ReadFileBytes(file);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.bytes, second);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TempDir, WriteInterruptedHalfwayLeavesTheOldFileIntact) {
  const fs::path file = dir_ / "a.ini";
  const std::vector<std::uint8_t> good(102, 0x33);
  ASSERT_FALSE(WriteFileAtomically(file, good).has_value());

  const auto error = [&] {
    const testing::FileSizeLimit limit(150);
    return WriteFileAtomically(file, std::vector<std::uint8_t>(256, 0x44));
  }();

  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(ReadFileBytes(file).bytes, good);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TempDir, WriteIntoMissingDirectoryFailsWithReason) {
  const auto error = WriteFileAtomically(dir_ / "missing" / "a.zep", std::vector<std::uint8_t>{1});
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->reason.empty());
}

TEST_F(TempDir, ReadingAMissingFileSaysWhy) {
  const ReadResult read = ReadFileBytes(dir_ / "nothing.bas");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error->reason, "No such file or directory");
}

TEST(ByteIo, LittleEndianRoundTripAndBounds) {
  std::uint8_t buffer[6] = {};
  WriteU16(buffer, 0, 0xABCD);
  WriteU32(buffer, 2, 0x01020304);
  EXPECT_EQ(buffer[0], 0xCD);
  EXPECT_EQ(buffer[1], 0xAB);
  EXPECT_EQ(buffer[2], 0x04);
  EXPECT_EQ(buffer[5], 0x01);
  EXPECT_EQ(ReadU16(buffer, 0), 0xABCD);
  EXPECT_EQ(ReadU32(buffer, 2), 0x01020304u);
  EXPECT_TRUE(FitsIn(6, 2, 4));
  EXPECT_FALSE(FitsIn(6, 3, 4));
  EXPECT_FALSE(FitsIn(6, 7, 0));
  EXPECT_FALSE(FitsIn(6, 2, static_cast<std::size_t>(-1)));
}

}  // namespace
}  // namespace zepbc::base
