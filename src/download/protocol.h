#pragma once

// One attempt of the download protocol: the handshake (which decides the checksum mode),
// the settings block, the object program in frames, and the end mark.

#include <cstdint>
#include <span>
#include <string_view>

#include "download/notices.h"
#include "download/object_program_frames.h"
#include "download/serial_link.h"
#include "download/settings_block_source.h"

namespace zepbc::download {

enum class Outcome { kSucceeded, kFailed, kCancelled };

inline constexpr std::string_view kHandshakeRequest = "KORVAN\r";
inline constexpr std::string_view kConfirmation = "000300\r";
inline constexpr std::string_view kEndMark = "END\r";
inline constexpr std::string_view kAccepted = "ACK";
inline constexpr std::string_view kChecksumAnswer = "FK";
inline constexpr std::string_view kRefused = "NAK";

inline constexpr int kHandshakeRequests = 3;
inline constexpr int kConfirmationSends = 3;
// A refused frame is sent again in checksum mode only: 6 sends in all, 1 in plain mode.
inline constexpr int kChecksumFrameSends = 6;
inline constexpr int kPlainFrameSends = 1;

// The byte that makes a frame and its checksum add up to 255 modulo 256.
constexpr std::uint8_t FrameChecksum(std::span<const std::uint8_t> frame) {
  unsigned sum = 0;
  for (const std::uint8_t byte : frame) sum += byte;
  return static_cast<std::uint8_t>(255 - sum % 256);
}

struct AttemptInput {
  SettingsBlockSource& settingsBlock;
  std::span<const std::uint8_t> objectProgram;
  std::span<const ObjectFrame> frames;  // PlanObjectFrames of objectProgram
};

// Runs one attempt over an open, configured port and shows its messages.
Outcome RunAttempt(SerialLink& link, DownloadUi& ui, const AttemptInput& input);

}  // namespace zepbc::download
