#pragma once

// Where the settings block of a download comes from. After a compile it is built from the
// program's settings; a download of a chosen object program reads the settings file beside
// it, at every attempt, and sends its bytes as stored.

#include <filesystem>
#include <cstdint>
#include <span>

#include "base/status.h"
#include "download/notices.h"
#include "settings/settings_block.h"

namespace zepbc::download {

// The block, or the notice that says why there is none.
using SettingsBlockResult = base::Result<settings::SettingsBlock, Notice>;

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
  SettingsBlockResult Obtain() override { return block_; }

 private:
  settings::SettingsBlock block_;
};

// The settings file beside an object program, read when the block is needed.
class SettingsFileBeside final : public SettingsBlockSource {
 public:
  explicit SettingsFileBeside(std::filesystem::path objectProgram) : objectProgram_(std::move(objectProgram)) {}
  SettingsBlockResult Obtain() override;

  // Whether Obtain would fail now (the settings file is missing, unreadable or too short),
  // with the message "PATH: reason". Checked before the port is asked for, so that a
  // download that cannot succeed does not start.
  base::Status Problem() const;

 private:
  std::filesystem::path objectProgram_;
};

}  // namespace zepbc::download
