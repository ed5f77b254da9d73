#pragma once

// Runs `zepbc` in-process with captured output, and a scratch folder per test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_input.h"

namespace zepbc::cli::testing {

struct CommandRun {
  int status = 0;
  std::string out;
  std::string err;
};

// `in`: its standard input; none reads as empty.
CommandRun Zepbc(std::vector<std::string_view> args, TextInput* in = nullptr);

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `bytes` as `name` in the folder and returns its path.
  std::string Write(const std::string& name, std::string_view bytes);
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);

  std::filesystem::path dir_;
};

}  // namespace zepbc::cli::testing
