#pragma once

// The two primitives of the download protocol: a write followed by the terminal's one-line
// response, and reading that response within its deadline.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "download/clock.h"
#include "download/serial_port.h"

namespace zepbc::download {

// How long the terminal has for a response.
inline constexpr Milliseconds kResponseDeadline{2000};
// The longest response kept; the protocol's replies are at most 3 characters and a CR.
inline constexpr std::size_t kResponseCapacity = 16;
// Bytes asked for per read, so that a CR ends the response as soon as it arrives.
inline constexpr std::size_t kResponseReadSize = 3;
// Longest single wait, so that a cancellation is seen promptly.
inline constexpr Milliseconds kCancelPollInterval{100};

class SerialLink {
 public:
  SerialLink(SerialPort& port, Clock& clock, CancelCheck& cancel) : port_(port), clock_(clock), cancel_(cancel) {}

  // The terminal's response without its CR: the bytes received until a read ends with a CR
  // or the deadline passes, less the last one (so a reply cut off by the deadline loses its
  // last character), at most kResponseCapacity of them. Nothing when cancelled.
  std::optional<std::string> ReadResponse();

  // Writes `bytes` and reads the response. Nothing when cancelled.
  std::optional<std::string> WriteRaw(std::span<const std::uint8_t> bytes);
  std::optional<std::string> WriteRaw(std::string_view text);

  // A write with no response read after it (the transceiver's commands).
  void WritePlain(std::span<const std::uint8_t> bytes) { port_.Write(bytes); }

  // Waits `duration`, looking for a cancellation between slices; false when cancelled.
  bool Wait(Milliseconds duration);

  bool IsCancelled() { return cancel_.IsCancelled(); }
  SerialPort& port() { return port_; }
  Clock& clock() { return clock_; }

 private:
  SerialPort& port_;
  Clock& clock_;
  CancelCheck& cancel_;
};

}  // namespace zepbc::download
