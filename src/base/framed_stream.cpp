/*
 * Joins the message framer to file descriptors: an outgoing body is framed and written whole, and
 * one read hands at most one chunk to the framer, from which complete frames are then taken with
 * Next.
 */
#include "base/framed_stream.h"

#include <array>
#include <chrono>
#include <optional>

#include "base/descriptor_output.h"

namespace zepbc::base {

void FileDescriptorSink::Send(const std::string& body) {
  if (broken_) return;
  // A failed write may have left half a frame behind, so nothing may follow it.
  if (WriteToDescriptor(fd_, FrameMessage(body)) != 0) broken_ = true;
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
