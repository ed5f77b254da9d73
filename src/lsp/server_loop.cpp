#include "lsp/server_loop.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>

#include "base/input_stream.h"
#include "lsp/language_server.h"
#include "lsp/message_framing.h"

namespace zepbc::lsp {

namespace {

using Clock = LanguageServer::Clock;

// Writes whole frames to the output; once the client has gone, nothing more is written.
class FileDescriptorSink final : public MessageSink {
 public:
  explicit FileDescriptorSink(int fd) : fd_(fd) {}
  void Send(const std::string& body) override {
    if (broken_) return;
    const std::string frame = FrameMessage(body);
    for (std::size_t written = 0; written < frame.size();) {
      const ssize_t count = ::write(fd_, frame.data() + written, frame.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        broken_ = true;
        return;
      }
      written += static_cast<std::size_t>(count);
    }
  }
  bool Broken() const { return broken_; }

 private:
  int fd_;
  bool broken_ = false;
};

// How long to wait for input: until the next check is due, or without end.
std::optional<std::chrono::milliseconds> InputWait(const LanguageServer& server) {
  const std::optional<Clock::time_point> due = server.NextCheckDue();
  if (!due) return std::nullopt;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
  return std::max(wait, std::chrono::milliseconds(0));
}

enum class InputState { kMore, kNone, kClosed };

// Waits for input until `wait`; feeds whatever arrives to the framer.
InputState ReadInput(base::InputStream& input, std::optional<std::chrono::milliseconds> wait, MessageFramer& framer) {
  constexpr std::size_t kReadChunk = 64 * 1024;
  std::array<char, kReadChunk> chunk;
  const base::InputStream::Got got = input.Read(chunk, wait);
  if (got.state == base::InputStream::State::kEnded) return InputState::kClosed;
  if (got.state == base::InputStream::State::kNothingYet) return InputState::kNone;
  framer.Feed(std::string_view(chunk.data(), got.count));
  return InputState::kMore;
}

}  // namespace

int ServeLanguageProtocol(int inputFd, int outputFd, std::ostream& log) {
  FileDescriptorSink sink(outputFd);
  LanguageServer server(sink, log);
  MessageFramer framer;
  base::InputStream inputStream(inputFd);
  while (!server.Finished() && !sink.Broken()) {
    const InputState input = ReadInput(inputStream, InputWait(server), framer);
    if (input == InputState::kClosed) {
      server.InputClosed();
      break;
    }
    while (!server.Finished()) {
      const std::optional<Frame> frame = framer.Next();
      if (!frame) break;
      server.HandleFrame(*frame, Clock::now());
    }
    server.RunDueChecks(Clock::now());
  }
  return server.ExitStatus();
}

}  // namespace zepbc::lsp
