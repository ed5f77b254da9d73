#pragma once

#include <array>
#include <cstdint>

#include "compiler/work_files.h"

namespace zepbc::compiler {

// Reads the work copy in 512-byte blocks and assembles one line at a time, its terminator
// included, for the lexer. The end of the file is marked by the sentinel blank, 0xFF, 0xFF,
// which the lexer reads as the end-of-file token.
class SourceReader {
 public:
  static constexpr std::size_t kBlockSize = 512;
  static constexpr std::size_t kGuardBytes = 4;  // looking one byte past a block reads a blank
  static constexpr std::size_t kLineCapacity = 512;  // a line, its terminator and a second 0xFF

  // Starts a pass over `source` (nullptr or an unopenable source: an empty program) and
  // assembles the first line.
  void Open(WorkCopySource* source);
  void Close();

  // Assembles the next line into the line buffer.
  void NextLine();

  // The current line; the lexer reads it up to its line feed or its first 0xFF of two.
  const std::uint8_t* Line() const { return line_.data(); }
  // True when the current line did not fit the line buffer; it then holds only its
  // terminator, so nothing of it is compiled and nothing is cut silently.
  bool LineTooLong() const { return lineTooLong_; }

 private:
  void ReadBlock();
  std::uint8_t TakeByte();
  // Where the line's run from `from` ends in the block: at its terminator (a line feed or
  // the two 0xFF of the file's end), else at the block's end.
  std::size_t RunEnd(std::size_t from) const;
  // Appends the block's bytes [from, to) to the line, as far as the line buffer holds them.
  void StoreRun(std::size_t from, std::size_t to, std::size_t& length);

  WorkCopySource* source_ = nullptr;
  std::array<std::uint8_t, kBlockSize + kGuardBytes> block_{};
  std::size_t blockPos_ = 0;
  std::array<std::uint8_t, kLineCapacity> line_{};
  bool lineTooLong_ = false;
};

}  // namespace zepbc::compiler
