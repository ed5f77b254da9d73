/*
 * Cuts typed input into lines and joins a line with its line end into the bytes to send; an
 * incomplete line waits in pending_ for a later Feed or for Finish.
 */
#include "monitor/typed_lines.h"

namespace zepbc::monitor {

namespace {

std::string WithoutCr(std::string line) {
  // One CR at most is removed: "ab\r\r" becomes "ab\r".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::vector<std::uint8_t> OutgoingLine(std::string_view line, LineEnd end) {
  std::vector<std::uint8_t> bytes(line.begin(), line.end());
  const std::string_view ending = BytesOf(end);
  bytes.insert(bytes.end(), ending.begin(), ending.end());
  return bytes;
}

std::vector<std::string> TypedLines::Feed(std::string_view piece) {
  std::vector<std::string> lines;
  for (const char c : piece) {
    if (c != '\n') {
      pending_ += c;
      continue;
    }
    lines.push_back(WithoutCr(std::move(pending_)));
    // A moved-from string has unspecified contents, so it is emptied before the next line.
    pending_.clear();
  }
  return lines;
}

std::vector<std::string> TypedLines::Finish() {
  if (pending_.empty()) return {};
  std::vector<std::string> lines{WithoutCr(std::move(pending_))};
  pending_.clear();
  return lines;
}

}  // namespace zepbc::monitor
