#pragma once

// What a monitor window shows: the bytes received and the lines sent, in the order they
// happened, kept so that a change of view (text or hex, timestamps or not) draws again what is
// already shown. The oldest entries go once more than kKeptBytes are held, so a continuous
// stream cannot grow it without bound.
//
// A sent line stands on a line of its own: "[sent] AT" (after the timestamp when shown), its
// bytes as the text view writes them, without its line end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/received_format.h"

namespace zepbc::monitor {

inline constexpr std::string_view kSentMark = "[sent] ";

class Transcript {
 public:
  // About a megabyte: far more than a window keeps of lines, little memory.
  static constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

  explicit Transcript(ViewOptions view) : view_(view), formatter_(view) {}

  // Each returns the text to append to what is shown.
  std::string Received(std::span<const std::uint8_t> bytes, const TimeOfDay& arrival);
  std::string Sent(std::string_view line, const TimeOfDay& at);
  // Ends an unfinished line (a disconnect).
  std::string Finish();
  // Everything kept, drawn again in `view`; what follows is drawn in it too.
  std::string Redraw(ViewOptions view);
  void Clear();

 private:
  struct Entry {
    bool sent = false;
    std::vector<std::uint8_t> bytes;
    TimeOfDay time;
  };
  std::string Draw(const Entry& entry);
  void Keep(Entry entry);

  ViewOptions view_;
  ReceivedFormatter formatter_;
  std::deque<Entry> entries_;
  std::size_t keptBytes_ = 0;
};

}  // namespace zepbc::monitor
