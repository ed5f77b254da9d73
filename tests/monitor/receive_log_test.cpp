/*
 * Checks that a ReceiveLog adds raw bytes to the end of an existing file and reports the system's
 * reason when a path cannot be opened.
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
    // The directory name is fixed, so whatever an interrupted run left there must go first, or the
    // append test would find old bytes.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ReceiveLogTest, AppendsEveryByteAfterEarlierSessions) {
  const std::filesystem::path path = dir_ / "port.log";
  // NUL and 0xFF must survive, and the CR LF pair is split between the sessions, so any
  // translation of line ends would show.
  const std::vector<std::uint8_t> first = {'a', 0x00, 0xFF, '\r'};
  const std::vector<std::uint8_t> second = {'\n', 'b'};
  for (const auto* bytes : {&first, &second}) {
    // A new log each round: the second Open meets a file that already has four bytes.
    ReceiveLog log;
    ASSERT_TRUE(log.Open(path).ok());
    EXPECT_TRUE(log.Append(*bytes).ok());
  }
  std::vector<std::uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(base::ReadFileBytes(path, zepbc::testing::kAnyTestInput)->bytes, both);
}

TEST_F(ReceiveLogTest, RefusesWhatCannotTakeALog) {
  ReceiveLog log;
  const base::Status directory = log.Open(dir_);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.message(), "Is a directory");
  const base::Status missing = log.Open(dir_ / "missing" / "port.log");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "No such file or directory");
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
}  // namespace zepbc::monitor
