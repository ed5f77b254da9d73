#pragma once

// What a monitor shows of the bytes a port receives, as text that can be appended to a
// console or a window piece by piece: the bytes may arrive in any pieces, and the text of
// the pieces put together is the same as that of the whole.
//
//   text:  printable ASCII as it is, "\\" for a backslash, "\xHH" for any other byte;
//          CR, LF and CR LF each end a line
//   hex:   16 bytes a row: offset, the bytes in hex, then the printable ones ('.' for others)
//
// With timestamps every line (every row in hex) starts with the time its first byte came in.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zepbc::monitor {

enum class ReceivedView : std::uint8_t { kText, kHex };

struct ViewOptions {
  ReceivedView view = ReceivedView::kText;
  bool timestamps = false;
};

// A time of day to the millisecond, as a timestamp shows it: "[HH:MM:SS.mmm] ".
struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int milliseconds = 0;
};

std::string FormatTimestamp(const TimeOfDay& time);
// The local time of day of `time`.
TimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point time);

class ReceivedFormatter {
 public:
  static constexpr std::size_t kHexRowBytes = 16;

  explicit ReceivedFormatter(ViewOptions options) : options_(options) {}

  // The text for `bytes`, received at `arrival`.
  std::string Feed(std::span<const std::uint8_t> bytes, const TimeOfDay& arrival);
  // Ends an unfinished line or hex row (with its printable column), so that what follows
  // starts on a line of its own; nothing when the last line is complete.
  std::string Finish();

 private:
  void FeedText(std::uint8_t byte, const TimeOfDay& arrival, std::string& text);
  void FeedHex(std::uint8_t byte, const TimeOfDay& arrival, std::string& text);
  void EndHexRow(std::string& text);

  ViewOptions options_;
  bool atLineStart_ = true;
  bool afterCr_ = false;             // an LF now completes the CR LF already shown
  std::uint64_t offset_ = 0;         // bytes received before the current hex row
  std::string rowCharacters_;        // the printable column of the current hex row
};

}  // namespace zepbc::monitor
