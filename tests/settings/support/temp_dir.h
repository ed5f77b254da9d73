#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zepbc::settings::testing {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& dir() const { return dir_; }
  void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const;
  std::vector<std::uint8_t> Read(const std::filesystem::path& path) const;

 private:
  std::filesystem::path dir_;
};

// An image of `size` bytes whose byte i is (i * 7 + 3) & 0xFF, so misplaced copies show.
std::vector<std::uint8_t> PatternImage(std::size_t size);

}  // namespace zepbc::settings::testing
