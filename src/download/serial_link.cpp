#include "download/serial_link.h"

#include <algorithm>
#include <array>

namespace zepbc::download {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
// Pause after a failed read so that a port in error is retried, not spun on.
constexpr Milliseconds kReadErrorPause{10};

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::string> SerialLink::ReadResponse() {
  std::string kept;             // the first kResponseCapacity bytes received
  std::size_t receivedCount = 0;  // all bytes received, kept or not
  const Clock::TimePoint deadline = clock_.Now() + kResponseDeadline;
  for (;;) {
    if (cancel_.IsCancelled()) return std::nullopt;
    const Clock::TimePoint now = clock_.Now();
    if (now >= deadline) break;
    const Milliseconds left = std::chrono::ceil<Milliseconds>(deadline - now);
    std::array<std::uint8_t, kResponseReadSize> chunk{};
    const ReadResult read = port_.Read(chunk, std::min(left, kCancelPollInterval));
    if (read.failed) {
      clock_.Sleep(std::min(left, kReadErrorPause));
      continue;
    }
    if (read.count == 0) continue;
    for (std::size_t i = 0; i < read.count && kept.size() < kResponseCapacity; ++i) {
      kept.push_back(static_cast<char>(chunk[i]));
    }
    receivedCount += read.count;
    if (chunk[read.count - 1] == kCarriageReturn) break;
  }
  // The last byte received gives way to the end of the text: the CR, or whatever the
  // deadline cut off.
  if (receivedCount > 0) kept.resize(std::min(kept.size(), receivedCount - 1));
  return kept;
}

std::optional<std::string> SerialLink::WriteRaw(std::span<const std::uint8_t> bytes) {
  // A failed write is not reported: the missing response tells the protocol.
  port_.Write(bytes);
  return ReadResponse();
}

std::optional<std::string> SerialLink::WriteRaw(std::string_view text) { return WriteRaw(AsBytes(text)); }

bool SerialLink::Wait(Milliseconds duration) {
  const Clock::TimePoint end = clock_.Now() + duration;
  for (;;) {
    if (cancel_.IsCancelled()) return false;
    const Clock::TimePoint now = clock_.Now();
    if (now >= end) return true;
    clock_.Sleep(std::min(std::chrono::ceil<Milliseconds>(end - now), kCancelPollInterval));
  }
}

}  // namespace zepbc::download
