/*
 * Runs the command line inside the test's own process with both output streams collected in
 * strings, and gives a test a scratch folder that is emptied before it and removed after it.
 */
#include "cli/support/command_runner.h"

#include <unistd.h>

#include <fstream>

#include "cli/command.h"

namespace zepbc::cli::testing {

CommandRun Zepbc(std::vector<std::string_view> args, TextInput* in) {
  std::string outText;
  std::string errText;
  TextOutput out(outText);
  TextOutput err(errText);
  CommandIo io{out, err, false, in};
  const int status = RunMain(args, io);
  return {status, outText, errText};
}

void ScratchFolderTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test name and process ID make up the path, so test processes running side by side don't
  // share a folder.
  dir_ = std::filesystem::path(::testing::TempDir()) /
         (std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process ID left behind if it ended before TearDown().
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void ScratchFolderTest::TearDown() { std::filesystem::remove_all(dir_); }

std::string ScratchFolderTest::Write(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = dir_ / name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

std::string ScratchFolderTest::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zepbc::cli::testing
