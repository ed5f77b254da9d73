// The target of `zepbc check` and `zepbc compile` reaches the built-in handlers: the
// target-dependent forms are accepted for their target and refused for the others.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "cli/command.h"

namespace zepbc::compiler::builtins {
namespace {

// Runs the command line in-process on a two-line BASIC program and checks that the outcome depends
// on the --target value. The fixture writes the program into a fresh directory before each test
// and removes it afterwards. Both tests go through one helper, which captures the exit status and
// the two output streams as strings. One test looks at check's messages, the other at the bytes
// compile writes.
struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

CommandRun Zepbc(std::vector<std::string_view> args) {
  std::string outText;
  std::string errText;
  cli::TextOutput out(outText);
  cli::TextOutput err(errText);
  cli::CommandIo io{out, err};
  const int status = cli::RunMain(args, io);
  return {status, outText, errText};
}

class TargetOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("builtins_target_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    program_ = (dir_ / "light.bas").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a command reads it.
    std::ofstream(program_, std::ios::binary) << "BACKLIT(1, 2)\r\nX% = GET_BKLIT_LEVEL(3, 4)\r\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string program_;
};

TEST_F(TargetOptionTest, CheckUsesTheGivenTarget) {
  const CommandRun cedar = Zepbc({"check", "--target", "cedar", program_});
  EXPECT_EQ(cedar.status, cli::kExitOk) << cedar.out << cedar.err;
  for (std::string_view other : {"alder", "birch"}) {
    const CommandRun run = Zepbc({"check", "--target", other, program_});
    EXPECT_EQ(run.status, cli::kExitProgramErrors) << other;
    // The streams are joined so that the test does not depend on which one carries the listing.
    const std::string output = run.out + run.err;
    EXPECT_NE(output.find("Line    1 : Expects a ')'."), std::string::npos) << output;
    EXPECT_NE(output.find("Line    2 : Syntax error."), std::string::npos) << output;
  }
}

TEST_F(TargetOptionTest, CompileWritesTheTargetsForms) {
  const std::string object = (dir_ / "light.zep").string();
  const CommandRun run = Zepbc({"compile", "--target", "cedar", "-o", object, program_});
  ASSERT_EQ(run.status, cli::kExitOk) << run.out << run.err;
  const base::Result<base::FileBytes> bytes = base::ReadFileBytes(object, zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(bytes.ok());
  // Each argument shows up as 'I' and two bytes, low byte first: 1 is 'I', 1, 0.
  const std::vector<std::uint8_t> backlit = {'I', 1, 0, 'I', 2, 0, 0x40, 0xD3, 2, 0x0A};
  const std::vector<std::uint8_t> level = {'I', 3, 0, 'I', 4, 0, 0x7F, 4, 2, ':', 0x0A};
  const auto contains = [&](const std::vector<std::uint8_t>& part) {
    return std::search(bytes->bytes.begin(), bytes->bytes.end(), part.begin(), part.end()) != bytes->bytes.end();
  };
  EXPECT_TRUE(contains(backlit));
  EXPECT_TRUE(contains(level));

  // Same source and output path as the cedar run, so only the target can account for the refusal.
  const CommandRun birch = Zepbc({"compile", "--target", "birch", "-o", object, program_});
  EXPECT_EQ(birch.status, cli::kExitProgramErrors);
}

}  // namespace
}  // namespace zepbc::compiler::builtins
