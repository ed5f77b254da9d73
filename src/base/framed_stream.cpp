#include "base/framed_stream.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>

namespace zepbc::base {

namespace {

// At most this much a call: the count is an unsigned int where the C library is Windows'.
constexpr std::size_t kMostPerWrite = std::size_t{1} << 30;

}  // namespace

void FileDescriptorSink::Send(const std::string& body) {
  if (broken_) return;
  const std::string frame = FrameMessage(body);
  for (std::size_t written = 0; written < frame.size();) {
    const auto chunk = static_cast<unsigned>(std::min(frame.size() - written, kMostPerWrite));
    const ssize_t count = ::write(fd_, frame.data() + written, chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      broken_ = true;
      return;
    }
    written += static_cast<std::size_t>(count);
  }
}

InputState ReadFramedInput(InputStream& input, int timeoutMs, MessageFramer& framer) {
  constexpr std::size_t kReadChunk = 64 * 1024;
  std::array<char, kReadChunk> chunk;
  std::optional<std::chrono::milliseconds> wait;
  if (timeoutMs >= 0) wait = std::chrono::milliseconds(timeoutMs);
  const InputStream::Got got = input.Read(chunk, wait);
  if (got.state == InputStream::State::kEnded) return InputState::kClosed;
  if (got.state == InputStream::State::kNothingYet) return InputState::kNone;
  framer.Feed(std::string_view(chunk.data(), got.count));
  return InputState::kMore;
}

}  // namespace zepbc::base
