#pragma once

// The settings block: the first frame of every download, the settings file's bytes cut to
// what the terminal takes.
//
// Alder and Birch, 100 bytes (ShortLayout offsets, no reader type):
//   0 target | 1-4 primary port | 5-8 secondary port | 9-32 DBF 1-3 (normalised)
//   33-76 reader type 1: Barcode1DBlock + MasterCardId; 2 or 3: Barcode2DBlock; else 0
//   77-82 transaction lengths | 83-98 DBF 4-5 | 99 TransactionSdMask
// Cedar, 256 bytes (LongLayout offsets): 0 target | 1 reader type | 4-7 primary port
//   24 file-space flag | 28-39 transaction pairs | 40-124 DBF 1-5 (normalised)
//   128-187 barcode bytes by reader type | 188-192 RfidSettings bytes 0-4 | rest 0

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/status.h"
#include "settings/project_settings.h"

namespace zepbc::settings {

inline constexpr std::size_t kShortBlockSize = 100;
inline constexpr std::size_t kLongBlockSize = 256;
// Room for the longest block and the checksum byte the download may append.
inline constexpr std::size_t kBlockBufferSize = 258;

struct SettingsBlock {
  std::array<std::uint8_t, kBlockBufferSize> buffer{};
  // 256 when byte 0 is a model of the long layout (Cedar, 9), otherwise 100.
  std::size_t Length() const;
  std::span<const std::uint8_t> Bytes() const { return std::span(buffer).first(Length()); }
};

// From the current settings. Runs NormalizeDbfKeys on them first, so the program's DBF
// settings become what is sent.
SettingsBlock BuildSettingsBlock(ProjectSettings& settings);

inline constexpr std::string_view kCantOpenIniFile = "Can't open the ini file!";

// From the settings file beside an object program, its bytes as stored (only the block's
// length of them). Missing, unreadable or shorter than 83 bytes: fails with kCantOpenIniFile.
base::Result<SettingsBlock> BuildSettingsBlock(const std::filesystem::path& objectProgram);

}  // namespace zepbc::settings
