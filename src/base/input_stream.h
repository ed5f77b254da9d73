#pragma once

// A stream read as it comes (standard input of the language server and of the monitor),
// with a bound on every wait, so that a caller can look at its other work between reads.
// POSIX waits in poll(); Windows has no wait that serves pipes, files and consoles alike,
// so a reader thread takes the bytes in as they come. posix_input_stream.cpp and
// win32_input_stream.cpp implement it.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace zepbc::base {

// What a descriptor reads from, as far as a reader must tell them apart.
enum class InputKind {
  kTerminal,  // typed: read as it is needed
  kStream,    // a file, a pipe, a FIFO, a socket or the null device: it ends
  kDevice,    // any other device (/dev/zero, a serial port): it may never end
};
InputKind KindOfInput(int fd);

class InputStream {
 public:
  explicit InputStream(int fd);
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  ~InputStream();

  enum class State { kData, kNothingYet, kEnded };
  struct Got {
    State state = State::kNothingYet;
    std::size_t count = 0;  // bytes placed at the start of the buffer (kData)
  };
  // Waits up to `wait` (without end when there is none) for bytes, then returns what has
  // come, at most `into.size()` bytes. kEnded at the end of the stream or when it cannot be
  // read; then it stays ended.
  Got Read(std::span<char> into, std::optional<std::chrono::milliseconds> wait);

 private:
  struct Reader;  // the system's side of the wait
  int fd_;
  std::shared_ptr<Reader> reader_;
  bool ended_ = false;
};

}  // namespace zepbc::base
