#pragma once

// The base layer of the language and debug protocols: every message is a header block ("Content-Length: N" once, other
// fields ignored, each line ended by CR LF, the block by an empty line) and N bytes of JSON.
//
//   Content-Length: 52\r\n
//   \r\n
//   {"jsonrpc":"2.0","id":1,"method":"shutdown"}...

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zepbc::base {

// A header block longer than this is not a header: the fields a client sends fit in a few
// dozen bytes.
inline constexpr std::size_t kMaxHeaderBytes = 4096;
// The largest body read: a document at the compiler's 64 MiB file limit, every byte of it
// escaped or two bytes of UTF-8 in JSON, fits. A larger body is skipped unread.
inline constexpr std::size_t kMaxMessageBytes = 128u << 20;

// One frame taken from the input: a body, or the reason the frame could not be read.
struct Frame {
  std::string body;
  std::optional<std::string> error;
  bool tooLarge = false;  // the body was skipped for its size
};

// Cuts the input into frames, bytes arriving in any pieces. A malformed header block is one
// error; reading goes on behind it, or at a "Content-Length" field inside it.
class MessageFramer {
 public:
  explicit MessageFramer(std::size_t maxBody = kMaxMessageBytes) : maxBody_(maxBody) {}

  void Feed(std::string_view bytes);
  // The next complete frame, or nothing until more bytes arrive.
  std::optional<Frame> Next();

 private:
  std::optional<Frame> ReadHeader();
  // After an unreadable header: drops its first `unreadable` bytes, or fewer when a header
  // field starts among them.
  void Resynchronise(std::size_t unreadable);
  // Inside bytes that are no header: drops them up to the next "Content-Length" field at
  // or after `from`; false while none has arrived.
  bool FindHeaderField(std::size_t from);

  std::size_t maxBody_;
  std::string buffer_;
  std::optional<std::size_t> bodyLength_;  // the header has been read; its body is awaited
  std::size_t skipping_ = 0;               // bytes of a too large body still to drop
  bool lost_ = false;                      // within bytes that are no header
};

// The frame of one message body.
std::string FrameMessage(std::string_view body);

// Where a protocol's messages go: each body is sent as one frame.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Send(const std::string& body) = 0;
};

}  // namespace zepbc::base
