/*
 * Sends framed messages to a descriptor and feeds a framer from one. Each call of the reading side
 * waits at most once and reads at most once, so the caller loops on it.
 */
#include "base/framed_stream.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zepbc::base {

void FileDescriptorSink::Send(const std::string& body) {
  if (broken_) return;
  const std::string frame = FrameMessage(body);
  for (std::size_t written = 0; written < frame.size();) {
    const ssize_t count = ::write(fd_, frame.data() + written, frame.size() - written);
    if (count < 0 && errno == EINTR) continue;
    // Part of the frame may already be out, so the sink stays broken: a later frame would land in
    // the middle of this one.
    if (count <= 0) {
      broken_ = true;
      return;
    }
    written += static_cast<std::size_t>(count);
  }
}

InputState ReadFramedInput(int fd, int timeoutMs, MessageFramer& framer) {
  pollfd waiting{fd, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? InputState::kNone : InputState::kClosed;
  if (ready == 0) return InputState::kNone;
  constexpr std::size_t kReadChunk = 64 * 1024;
  std::array<char, kReadChunk> chunk;
  // A hang-up wakes the poll too; the read then gives 0, which is reported as closed.
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count < 0) return errno == EINTR || errno == EAGAIN ? InputState::kNone : InputState::kClosed;
  if (count == 0) return InputState::kClosed;
  framer.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
  return InputState::kMore;
}

}  // namespace zepbc::base
