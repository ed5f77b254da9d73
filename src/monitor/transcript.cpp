#include "monitor/transcript.h"

namespace zepbc::monitor {

std::string Transcript::Draw(const Entry& entry) {
  if (!entry.sent) return formatter_.Feed(entry.bytes, entry.time);
  std::string text = formatter_.Finish();
  if (view_.timestamps) text += FormatTimestamp(entry.time);
  text += kSentMark;
  // The line as the text view writes bytes: "\xHH" for what is not printable.
  ReceivedFormatter plain({ReceivedView::kText, false});
  text += plain.Feed(entry.bytes, entry.time);
  text += '\n';
  return text;
}

void Transcript::Keep(Entry entry) {
  keptBytes_ += entry.bytes.size();
  entries_.push_back(std::move(entry));
  while (keptBytes_ > kKeptBytes && entries_.size() > 1) {
    keptBytes_ -= entries_.front().bytes.size();
    entries_.pop_front();
  }
}

std::string Transcript::Received(std::span<const std::uint8_t> bytes, const TimeOfDay& arrival) {
  if (bytes.empty()) return {};
  Entry entry{false, {bytes.begin(), bytes.end()}, arrival};
  std::string text = Draw(entry);
  Keep(std::move(entry));
  return text;
}

std::string Transcript::Sent(std::string_view line, const TimeOfDay& at) {
  Entry entry{true, {line.begin(), line.end()}, at};
  std::string text = Draw(entry);
  Keep(std::move(entry));
  return text;
}

std::string Transcript::Finish() { return formatter_.Finish(); }

std::string Transcript::Redraw(ViewOptions view) {
  view_ = view;
  formatter_ = ReceivedFormatter(view);
  std::string text;
  for (const Entry& entry : entries_) text += Draw(entry);
  return text;
}

void Transcript::Clear() {
  entries_.clear();
  keptBytes_ = 0;
  formatter_ = ReceivedFormatter(view_);
}

}  // namespace zepbc::monitor
