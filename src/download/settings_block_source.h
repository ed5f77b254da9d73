#pragma once

// Where the settings block of a download comes from. After a compile it is built from the
// program's settings; a download of a chosen object program reads the settings file beside
// it, at every attempt, and sends its bytes as stored.

#include <filesystem>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "download/notices.h"
#include "settings/settings_block.h"

namespace zepbc::download {

struct SettingsBlockResult {
  std::optional<settings::SettingsBlock> block;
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
  explicit BuiltSettingsBlock(const settings::SettingsBlock& block) : block_(block) {}
  // A block given as bytes (at most the buffer's 258); its byte 0 decides its length.
  explicit BuiltSettingsBlock(std::span<const std::uint8_t> bytes);
  SettingsBlockResult Obtain() override { return {block_}; }

 private:
  settings::SettingsBlock block_;
};

// The settings file beside an object program, read when the block is needed.
class SettingsFileBeside final : public SettingsBlockSource {
 public:
  explicit SettingsFileBeside(std::filesystem::path objectProgram) : objectProgram_(std::move(objectProgram)) {}
  SettingsBlockResult Obtain() override;

  // Why Obtain would fail now (the settings file is missing, unreadable or too short), as
  // "PATH: reason"; nothing when it would give a block. Checked before the port is asked
  // for, so that a download that cannot succeed does not start.
  std::optional<std::string> Problem() const;

 private:
  std::filesystem::path objectProgram_;
};

}  // namespace zepbc::download
