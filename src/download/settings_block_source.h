#pragma once

// Where the settings block of a download comes from. After a compile it is built from the
// program's settings; a download of a chosen object program reads the settings file beside
// it, at every attempt, and sends its bytes as stored.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "download/notices.h"

namespace zepbc::download {

// Block lengths by target: Cedar (byte 0 = 9) takes 256 bytes, Alder and Birch 100.
inline constexpr std::uint8_t kCedarTarget = 9;
inline constexpr std::size_t kLongBlockSize = 256;
inline constexpr std::size_t kShortBlockSize = 100;
// A settings file shorter than this holds no complete settings.
inline constexpr std::size_t kMinimumSettingsFileSize = 83;

// `bytes` cut or zero-filled to the block length that their byte 0 gives.
std::vector<std::uint8_t> FitSettingsBlock(std::span<const std::uint8_t> bytes);

struct SettingsBlockResult {
  std::vector<std::uint8_t> block;
  const Notice* failure = nullptr;  // set when there is no block; the notice says why
};

class SettingsBlockSource {
 public:
  virtual ~SettingsBlockSource() = default;
  virtual SettingsBlockResult Obtain() = 0;
};

// A block already built (from the settings of the program just compiled).
class BuiltSettingsBlock final : public SettingsBlockSource {
 public:
  explicit BuiltSettingsBlock(std::vector<std::uint8_t> block) : block_(std::move(block)) {}
  SettingsBlockResult Obtain() override { return {block_}; }

 private:
  std::vector<std::uint8_t> block_;
};

// The settings file beside an object program, read when the block is needed.
class SettingsFileBeside final : public SettingsBlockSource {
 public:
  explicit SettingsFileBeside(const std::filesystem::path& objectProgram);
  SettingsBlockResult Obtain() override;
  const std::filesystem::path& settingsFile() const { return settingsFile_; }

 private:
  std::filesystem::path settingsFile_;
};

}  // namespace zepbc::download
