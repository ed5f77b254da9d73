#pragma once

// What download tests and benchmarks run the driver with: object programs of a chosen shape,
// a user interface that records what it was shown, and a cancellation switch.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"
#include "download/clock.h"
#include "download/notices.h"
#include "settings/settings_block.h"

namespace zepbc::download::testing {

// An object program with `lineBlocks` B and `codeBlocks` M whose bytes all differ from their
// neighbours, so that a frame sent from the wrong offset shows, and that the object-program
// reader accepts: its code area is string constants (any bytes may follow their length) and
// at most one fill byte. `extraBytes` follow the last code block (a file the reader refuses).
inline std::vector<std::uint8_t> MakeObjectProgram(std::uint16_t lineBlocks, std::uint16_t codeBlocks,
                                                   std::size_t extraBytes = 0) {
  const std::size_t header = 12 + 64 * (lineBlocks + (lineBlocks + 1) / 2);
  std::vector<std::uint8_t> program(header + 64 * codeBlocks + extraBytes);
  for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  base::WriteU16(program, 8, lineBlocks);
  base::WriteU16(program, header - 2, codeBlocks);
  constexpr std::size_t kLongestString = 255;
  std::size_t at = header;
  const std::size_t end = header + 64 * codeBlocks;
  while (end - at >= 2) {
    const std::size_t length = std::min(kLongestString, end - at - 2);
    program[at] = 'S';
    program[at + 1] = static_cast<std::uint8_t>(length);
    at += 2 + length;
  }
  if (at < end) program[at] = 0x30;  // one byte left: the fill
  return program;
}

// A settings block of `size` bytes for `target` (byte 0), the rest numbered.
inline std::vector<std::uint8_t> MakeSettingsBytes(std::uint8_t target, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  if (size > 0) bytes[0] = target;
  return bytes;
}

// A settings block as BuildSettingsBlock returns it, holding MakeSettingsBytes at its start.
inline settings::SettingsBlock MakeSettingsBlock(std::uint8_t target, std::size_t size) {
  settings::SettingsBlock block;
  const std::vector<std::uint8_t> bytes = MakeSettingsBytes(target, size);
  std::copy_n(bytes.begin(), std::min(bytes.size(), block.buffer.size()), block.buffer.begin());
  return block;
}

struct ShownNotice {
  std::string text;
  std::string detail;
};

// Answers questions from a list (No once it is used up) and records everything.
class RecordingUi final : public DownloadUi {
 public:
  explicit RecordingUi(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}

  void Show(const Notice& notice, std::string_view detail) override {
    shown.push_back({std::string(notice.text), std::string(detail)});
  }
  bool Ask(const Notice& question) override {
    asked.emplace_back(question.text);
    if (answers_.empty()) return false;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void AwaitTerminal() override { ++terminalAwaited; }
  void OpenProgress() override { ++progressOpened; }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void CloseProgress() override { ++progressClosed; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ShownNotice& notice : shown) texts.push_back(notice.text);
    return texts;
  }

  std::vector<ShownNotice> shown;
  std::vector<std::string> asked;
  std::vector<int> progress;
  int terminalAwaited = 0;
  int progressOpened = 0;
  int progressClosed = 0;

 private:
  std::deque<bool> answers_;
};

// A cancellation another thread (the simulator's) can switch on.
class CancelSwitch final : public CancelCheck {
 public:
  bool IsCancelled() override { return cancelled.load(); }
  std::atomic<bool> cancelled{false};
};

}  // namespace zepbc::download::testing
