#pragma once

// Framed messages on file descriptors, for the protocol servers on stdin and stdout: a sink
// that writes whole frames, and a read that waits for input with a deadline (through the
// input stream, which waits as each system can).

#include <string>

#include "base/input_stream.h"
#include "base/message_framing.h"

namespace zepbc::base {

// Writes whole frames to the output; once the client has gone, nothing more is written.
class FileDescriptorSink final : public MessageSink {
 public:
  explicit FileDescriptorSink(int fd) : fd_(fd) {}
  void Send(const std::string& body) override;
  bool Broken() const { return broken_; }

 private:
  int fd_;
  bool broken_ = false;
};

enum class InputState { kMore, kNone, kClosed };

// Waits for input until `timeoutMs` (-1: without end); feeds whatever arrives to the framer.
InputState ReadFramedInput(InputStream& input, int timeoutMs, MessageFramer& framer);

}  // namespace zepbc::base
