// The framing of the language and debug protocols: frames cut from a byte stream however it arrives, and malformed headers
// answered once each without losing the frames behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_framing.h"

namespace zepbc::base {
namespace {

// What the framer hands out for a stream: bodies, and "!reason" for each error.
std::vector<std::string> FramesOf(std::string_view stream, std::size_t piece, std::size_t maxBody = kMaxMessageBytes) {
  MessageFramer framer(maxBody);
  std::vector<std::string> frames;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    framer.Feed(stream.substr(at, piece));
    while (std::optional<Frame> frame = framer.Next()) frames.push_back(frame->error ? "!" + *frame->error : frame->body);
  }
  return frames;
}

TEST(MessageFramingTest, FramesArriveWholeInAnyPieces) {
  const std::string stream = FrameMessage("{\"a\":1}") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" +
                             "content-length:  2 \r\n\r\n{}" + FrameMessage("");
  const std::vector<std::string> expected = {"{\"a\":1}", "{}", ""};
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, stream.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(FramesOf(stream, piece), expected);
  }
}

TEST(MessageFramingTest, MalformedHeadersAreOneErrorEachAndReadingGoesOn) {
  const std::string good = FrameMessage("{}");
  struct Case {
    std::string stream;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"garbage\r\n\r\n" + good, {"!malformed header line", "{}"}},
      {"Content-Type: text\r\n\r\n" + good, {"!header without Content-Length", "{}"}},
      {"Content-Length: twelve\r\n\r\n" + good, {"!invalid Content-Length", "{}"}},
      {"Content-Length: -1\r\n\r\n" + good, {"!invalid Content-Length", "{}"}},
      {"Content-Length: 99999999999999999999999\r\n\r\n" + good, {"!invalid Content-Length", "{}"}},
      // A field inside the unreadable block starts the next frame.
      {"junk\r\n" + good, {"!malformed header line", "{}"}},
      {std::string(kMaxHeaderBytes + 10, 'x') + good, {"!header too long", "{}"}},
      // Two lengths, equal or not: neither is taken, the body is dropped with its header.
      {"Content-Length: 2\r\nContent-Length: 7\r\n\r\n{}{\"a\":1}" + good, {"!two Content-Length fields", "{}"}},
      {"Content-Length: 2\r\ncontent-length: 2\r\n\r\n{}" + good, {"!two Content-Length fields", "{}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream.substr(0, 40));
    EXPECT_EQ(FramesOf(c.stream, c.stream.size()), c.frames);
    EXPECT_EQ(FramesOf(c.stream, 3), c.frames);
  }
}

TEST(MessageFramingTest, ABodyTooLargeIsSkippedUnread) {
  const std::string stream = "Content-Length: 20\r\n\r\n" + std::string(20, 'x') + FrameMessage("{}");
  for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, stream.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(FramesOf(stream, piece, 10), (std::vector<std::string>{"!message of 20 bytes is too large", "{}"}));
  }
  EXPECT_EQ(FramesOf(stream, stream.size(), 20), (std::vector<std::string>{std::string(20, 'x'), "{}"}));
}

}  // namespace
}  // namespace zepbc::base
