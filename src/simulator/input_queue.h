#pragma once

// What the user gives the program: lines typed on the keypad (one per INPUT), and barcode and
// RFID reads. A stream of lines is split by its marks: "scan:TEXT" is a barcode read,
// "rfid:TEXT" an RFID read, every other line keypad input.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zepbc::simulator {

class InputQueue {
 public:
  // Adds every line of `stream` (LF or CR LF ends a line; a last line without one counts).
  void AddStream(std::string_view stream);
  void AddLine(std::string_view line);  // by its mark, as a line of a stream
  void AddKeys(std::string_view text) { keys_.append(text); }
  void AddScan(std::string_view data) { scans_.emplace_back(data); }
  void AddRfid(std::string_view data) { rfids_.emplace_back(data); }

  // INPUT: the next line of keypad input; nothing when there is none.
  std::optional<std::string> TakeLine();
  bool HasLine() const;
  // The keys typed singly so far toward the next line, as INPUT would take them (each
  // backspace takes back the key before it): what a waiting INPUT shows as it is typed.
  std::string TypedLine() const;
  // INKEY: one key; "" when none is waiting. A typed line gives its bytes, then CR (Enter).
  std::string TakeKey();
  void ClearKeys();

  std::optional<std::string> TakeScan();
  std::optional<std::string> TakeRfid();
  bool HasScan() const { return !scans_.empty(); }

 private:
  std::deque<std::string> lines_;
  std::string keys_;  // single keys waiting (PUTKEY, the IDE's keypad, a line read by INKEY)
  std::deque<std::string> scans_;
  std::deque<std::string> rfids_;
};

}  // namespace zepbc::simulator
