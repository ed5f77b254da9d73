#include "monitor/received_format.h"

#include <cstdio>
#include <ctime>

#include "base/system_time.h"

namespace zepbc::monitor {

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

bool IsPrintable(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

void AppendHex(std::uint64_t value, int digits, std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The highest digit comes first: 0x1A with 2 digits takes '1' at shift 4, then 'A' at shift 0.
  // Higher bits are dropped, so an 8-digit offset starts again at 00000000 after 4 GiB.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string FormatTimestamp(const TimeOfDay& time) {
  char text[32];
  std::snprintf(text, sizeof text, "[%02d:%02d:%02d.%03d] ", time.hours, time.minutes, time.seconds,
                time.milliseconds);
  return text;
}

TimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  const std::tm local = base::LocalTimeAt(seconds).fields;
  const auto sinceSecond = time - std::chrono::system_clock::from_time_t(seconds);
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(milliseconds)};
}

std::string ReceivedFormatter::Feed(std::span<const std::uint8_t> bytes, const TimeOfDay& arrival) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (options_.view == ReceivedView::kHex) {
      FeedHex(byte, arrival, text);
    } else {
      FeedText(byte, arrival, text);
    }
  }
  return text;
}

void ReceivedFormatter::FeedText(std::uint8_t byte, const TimeOfDay& arrival, std::string& text) {
  // The CR has already written the line break, so its LF is swallowed, even when it arrives in the
  // next Feed. In 0D 0A 0A the second LF breaks a line again, because the first one cleared
  // afterCr_.
  const bool completesCrLf = afterCr_ && byte == kLf;
  afterCr_ = byte == kCr;
  if (completesCrLf) return;
  // This comes before the line-end test, so an empty line gets its timestamp too.
  if (atLineStart_ && options_.timestamps) text += FormatTimestamp(arrival);
  atLineStart_ = false;
  if (byte == kCr || byte == kLf) {
    text += '\n';
    atLineStart_ = true;
  } else if (byte == '\\') {
    // Doubling the backslash keeps a received "\x41" distinct from the escape written for an
    // unprintable byte.
    text += "\\\\";
  } else if (IsPrintable(byte)) {
    text += static_cast<char>(byte);
  } else {
    text += "\\x";
    AppendHex(byte, 2, text);
  }
}

void ReceivedFormatter::FeedHex(std::uint8_t byte, const TimeOfDay& arrival, std::string& text) {
  if (atLineStart_) {
    if (options_.timestamps) text += FormatTimestamp(arrival);
    AppendHex(offset_, 8, text);
    text += ' ';
    atLineStart_ = false;
  }
  text += ' ';
  AppendHex(byte, 2, text);
  rowCharacters_ += IsPrintable(byte) ? static_cast<char>(byte) : '.';
  if (rowCharacters_.size() == kHexRowBytes) EndHexRow(text);
}

// Each byte takes three columns, a space and two digits, so a row of 5 bytes gets 11 * 3 = 33
// spaces and a full row gets none.
void ReceivedFormatter::EndHexRow(std::string& text) {
  // A short row is padded so that its printable column lines up with the full rows'.
  text.append((kHexRowBytes - rowCharacters_.size()) * 3, ' ');
  text += "  |" + rowCharacters_ + "|\n";
  // Counts the bytes really held: after a first row cut short at 5 bytes, the next row starts at
  // offset 5, not 16.
  offset_ += rowCharacters_.size();
  rowCharacters_.clear();
  atLineStart_ = true;
}

std::string ReceivedFormatter::Finish() {
  std::string text;
  if (atLineStart_) return text;
  if (options_.view == ReceivedView::kHex) {
    EndHexRow(text);
  } else {
    text += '\n';
    atLineStart_ = true;
  }
  return text;
}

}  // namespace zepbc::monitor
