#include "lsp/server_loop.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>

#include "lsp/language_server.h"
#include "base/message_framing.h"

namespace zepbc::lsp {

namespace {

using Clock = LanguageServer::Clock;

// Writes whole frames to the output; once the client has gone, nothing more is written.
class FileDescriptorSink final : public MessageSink {
 public:
  explicit FileDescriptorSink(int fd) : fd_(fd) {}
  void Send(const std::string& body) override {
    if (broken_) return;
    const std::string frame = base::FrameMessage(body);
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

// How long to wait for input: until the next check is due, or without end (-1).
int PollTimeout(const LanguageServer& server) {
  const std::optional<Clock::time_point> due = server.NextCheckDue();
  if (!due) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

enum class InputState { kMore, kNone, kClosed };

// Waits for input until `timeoutMs`; feeds whatever arrives to the framer.
InputState ReadInput(int fd, int timeoutMs, base::MessageFramer& framer) {
  pollfd waiting{fd, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? InputState::kNone : InputState::kClosed;
  if (ready == 0) return InputState::kNone;
  constexpr std::size_t kReadChunk = 64 * 1024;
  std::array<char, kReadChunk> chunk;
  const ssize_t count = ::read(fd, chunk.data(), chunk.size());
  if (count < 0) return errno == EINTR || errno == EAGAIN ? InputState::kNone : InputState::kClosed;
  if (count == 0) return InputState::kClosed;
  framer.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
  return InputState::kMore;
}

}  // namespace

int ServeLanguageProtocol(int inputFd, int outputFd, std::ostream& log) {
  FileDescriptorSink sink(outputFd);
  LanguageServer server(sink, log);
  base::MessageFramer framer;
  while (!server.Finished() && !sink.Broken()) {
    const InputState input = ReadInput(inputFd, PollTimeout(server), framer);
    if (input == InputState::kClosed) {
      server.InputClosed();
      break;
    }
    while (!server.Finished()) {
      const std::optional<base::Frame> frame = framer.Next();
      if (!frame) break;
      server.HandleFrame(*frame, Clock::now());
    }
    server.RunDueChecks(Clock::now());
  }
  return server.ExitStatus();
}

}  // namespace zepbc::lsp
