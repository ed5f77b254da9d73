/*
 * Holds the program's input until it is asked for, oldest first. Lines, barcode reads and RFID
 * reads wait in separate queues, single keys in one buffer. TakeKey refills that buffer from the
 * line queue, so a line begun key by key can still be finished by TakeLine.
 */
#include "simulator/input_queue.h"

namespace zepbc::simulator {

namespace {
constexpr std::string_view kScanMark = "scan:";
constexpr std::string_view kRfidMark = "rfid:";

// Keys up to their Enter as a line: a backspace key takes back the key before it.
std::string EditedLine(std::string_view keys) {
  std::string line;
  for (const char key : keys) {
    if (key != '\b') {
      line += key;
    } else if (!line.empty()) {
      line.pop_back();
    }
  }
  return line;
}

}  // namespace

void InputQueue::AddStream(std::string_view stream) {
  while (!stream.empty()) {
    const std::size_t end = stream.find('\n');
    std::string_view line = stream.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    AddLine(line);
    // Leaves before the prefix is removed: npos + 1 wraps to 0, so the last line would be added
    // forever.
    if (end == std::string_view::npos) break;
    stream.remove_prefix(end + 1);
  }
}

void InputQueue::AddLine(std::string_view line) {
  if (line.starts_with(kScanMark)) {
    AddScan(line.substr(kScanMark.size()));
  } else if (line.starts_with(kRfidMark)) {
    AddRfid(line.substr(kRfidMark.size()));
  } else {
    lines_.emplace_back(line);
  }
}

// Must agree with TakeLine: Machine::Input pops its target once this is true.
bool InputQueue::HasLine() const { return !lines_.empty() || keys_.find('\r') != std::string::npos; }

std::optional<std::string> InputQueue::TakeLine() {
  // Keys typed singly (the IDE's keypad) make up a line up to their Enter.
  if (!keys_.empty()) {
    const std::size_t enter = keys_.find('\r');
    if (enter != std::string::npos) {
      std::string line = EditedLine(std::string_view(keys_).substr(0, enter));
      keys_.erase(0, enter + 1);
      return line;
    }
    // Keys without an Enter stay in the buffer while a queued line goes ahead of them.
    if (lines_.empty()) return std::nullopt;
  }
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

std::string InputQueue::TypedLine() const {
  return EditedLine(std::string_view(keys_).substr(0, keys_.find('\r')));
}

std::string InputQueue::TakeKey() {
  if (keys_.empty() && !lines_.empty()) {
    // With "AB" queued, the first call returns "A" and leaves "B" and CR, which TakeLine would
    // give as "B".
    keys_ = lines_.front() + '\r';
    lines_.pop_front();
  }
  if (keys_.empty()) return {};
  std::string key(1, keys_.front());
  keys_.erase(0, 1);
  return key;
}

// Also drops the rest of a line TakeKey has begun; lines still queued stay.
void InputQueue::ClearKeys() { keys_.clear(); }

std::optional<std::string> InputQueue::TakeScan() {
  if (scans_.empty()) return std::nullopt;
  std::string scan = std::move(scans_.front());
  scans_.pop_front();
  return scan;
}

std::optional<std::string> InputQueue::TakeRfid() {
  if (rfids_.empty()) return std::nullopt;
  std::string read = std::move(rfids_.front());
  rfids_.pop_front();
  return read;
}

}  // namespace zepbc::simulator
