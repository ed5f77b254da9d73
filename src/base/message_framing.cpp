/*
 * Cuts a byte stream that arrives in arbitrary pieces into message bodies. Feed appends to one
 * buffer and Next takes from its front: first the header block, whose length is kept in
 * bodyLength_, then the body once enough bytes are there. Input that cannot be read yields a Frame
 * with an error and moves the buffer on, so that reading can go on at a later header. One Feed may
 * complete several frames, so Next is called until it returns nothing.
 */
#include "base/message_framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zepbc::base {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBlockEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "content-length";

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right, [](char a, char b) {
    // The casts matter: std::tolower is undefined for a negative char other than EOF.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct HeaderBlock {
  std::optional<std::size_t> contentLength;
  std::optional<std::string> error;
  bool bodyUnknown = false;  // a body follows, of a length not known
};

HeaderBlock ParseHeaderBlock(std::string_view block) {
  HeaderBlock header;
  while (!block.empty()) {
    // The block comes without its closing empty line, so the last line has no line end and runs to
    // the end of the block.
    const std::size_t end = std::min(block.find(kLineEnd), block.size());
    const std::string_view line = block.substr(0, end);
    block.remove_prefix(std::min(end + kLineEnd.size(), block.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {std::nullopt, "malformed header line"};
    if (!EqualsIgnoringCase(Trimmed(line.substr(0, colon)), kContentLength)) continue;
    // Two lengths leave the body's end unknown: whichever were taken, the other reader of
    // the stream (a proxy, a log) may have taken the other.
    if (header.contentLength) return {std::nullopt, "two Content-Length fields", true};
    const std::string_view value = Trimmed(line.substr(colon + 1));
    std::size_t length = 0;
    const auto [rest, status] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be digits: "12a" stops at the "a", and a number too big for size_t sets
    // the status.
    if (value.empty() || status != std::errc() || rest != value.data() + value.size()) {
      return {std::nullopt, "invalid Content-Length"};
    }
    header.contentLength = length;
  }
  if (!header.contentLength) header.error = "header without Content-Length";
  return header;
}

}  // namespace

void MessageFramer::Feed(std::string_view bytes) {
  // The rest of a too large body is dropped before it reaches the buffer; whatever follows it in
  // the same piece is kept as the next header.
  if (skipping_ > 0) {
    const std::size_t dropped = std::min(skipping_, bytes.size());
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
  }
  buffer_.append(bytes);
}

std::optional<Frame> MessageFramer::Next() {
  if (skipping_ > 0) return std::nullopt;
  if (!bodyLength_) {
    std::optional<Frame> failed = ReadHeader();
    // ReadHeader returns nothing both when the header is complete and when more bytes are needed;
    // only bodyLength_ tells the two apart.
    if (failed || !bodyLength_) return failed;
  }
  if (buffer_.size() < *bodyLength_) return std::nullopt;
  Frame frame{buffer_.substr(0, *bodyLength_), std::nullopt};
  buffer_.erase(0, *bodyLength_);
  bodyLength_.reset();
  return frame;
}

std::optional<Frame> MessageFramer::ReadHeader() {
  if (lost_ && !FindHeaderField(0)) return std::nullopt;
  const std::size_t end = buffer_.find(kBlockEnd);
  if (end == std::string::npos || end > kMaxHeaderBytes) {
    // An unfinished header may wait for more bytes only while the buffer is within the limit,
    // which bounds what is held.
    if (end == std::string::npos && buffer_.size() <= kMaxHeaderBytes) return std::nullopt;
    lost_ = true;
    FindHeaderField(1);  // not the one at the start: that is the header too long
    return Frame{{}, "header too long"};
  }
  const HeaderBlock header = ParseHeaderBlock(std::string_view(buffer_).substr(0, end));
  if (header.bodyUnknown) {
    // Neither length is taken: the body is dropped up to the next header field.
    buffer_.erase(0, end + kBlockEnd.size());
    // Makes the next call search for a field name instead of parsing the body as a header.
    lost_ = true;
    return Frame{{}, header.error};
  }
  if (header.error) {
    Resynchronise(end + kBlockEnd.size());
    return Frame{{}, header.error};
  }
  buffer_.erase(0, end + kBlockEnd.size());
  if (*header.contentLength > maxBody_) {
    // Part of the body may be here already: with a length of 200000000 and 1000 bytes buffered,
    // those 1000 go now and Feed drops the other 199999000.
    const std::size_t dropped = std::min(*header.contentLength, buffer_.size());
    buffer_.erase(0, dropped);
    skipping_ = *header.contentLength - dropped;
    return Frame{{}, "message of " + std::to_string(*header.contentLength) + " bytes is too large", true};
  }
  bodyLength_ = *header.contentLength;
  return std::nullopt;
}

// A field name may be split between two Feeds, so on a miss the last 13 bytes stay, one fewer than
// the name has.
bool MessageFramer::FindHeaderField(std::size_t from) {
  for (std::size_t at = from; at + kContentLength.size() <= buffer_.size(); ++at) {
    if (EqualsIgnoringCase(std::string_view(buffer_).substr(at, kContentLength.size()), kContentLength)) {
      buffer_.erase(0, at);
      lost_ = false;
      return true;
    }
  }
  // Keep only what could be the start of the field name.
  buffer_.erase(0, buffer_.size() - std::min(buffer_.size(), kContentLength.size() - 1));
  return false;
}

// Starts at 1, since a field at 0 belongs to the header just refused and would fail again. In
// "Foo", CR LF, "Content-Length: 5" the first line is malformed; the buffer is cut at offset 5 and
// the next header read finds the length 5.
void MessageFramer::Resynchronise(std::size_t unreadable) {
  // A header field inside the unreadable part may start the next good frame.
  for (std::size_t at = 1; at < unreadable && at + kContentLength.size() <= buffer_.size(); ++at) {
    if (EqualsIgnoringCase(std::string_view(buffer_).substr(at, kContentLength.size()), kContentLength)) {
      buffer_.erase(0, at);
      return;
    }
  }
  buffer_.erase(0, std::max<std::size_t>(unreadable, 1));
}

std::string FrameMessage(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace zepbc::base
