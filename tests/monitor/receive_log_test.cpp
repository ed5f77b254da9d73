/*
 * Checks that a ReceiveLog adds raw bytes to the end of an existing file and reports as text why a
 * path cannot be opened. Each test starts with an empty directory, removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "monitor/receive_log.h"

namespace zepbc::monitor {
namespace {

class ReceiveLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / "zepbc-receive-log";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ReceiveLogTest, AppendsEveryByteAfterEarlierSessions) {
  const std::filesystem::path path = dir_ / "port.log";
  // A zero byte, 0xFF and a CR LF split between sessions would show any treatment of the data as
  // text.
  const std::vector<std::uint8_t> first = {'a', 0x00, 0xFF, '\r'};
  const std::vector<std::uint8_t> second = {'\n', 'b'};
  // Each log is destroyed at the end of its pass, so the second one opens a file that already has
  // content.
  for (const auto* bytes : {&first, &second}) {
    ReceiveLog log;
    ASSERT_FALSE(log.Open(path).has_value());
    EXPECT_FALSE(log.Append(*bytes).has_value());
  }
  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(base::ReadFileBytes(path, zepbc::testing::kAnyTestInput).bytes, both);
}

TEST_F(ReceiveLogTest, RefusesWhatCannotTakeALog) {
  ReceiveLog log;
  EXPECT_EQ(log.Open(dir_), std::optional<std::string>("Is a directory"));
  EXPECT_EQ(log.Open(dir_ / "missing" / "port.log"), std::optional<std::string>("No such file or directory"));
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace zepbc::monitor
