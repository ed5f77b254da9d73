#include "compiler/source_reader.h"

#include <algorithm>
#include <cstring>

namespace zepbc::compiler {

namespace {

constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kFileEnd = 0xFF;
constexpr std::uint8_t kBlank = 0x20;

}  // namespace

void SourceReader::Open(WorkCopySource* source) {
  block_.fill(0);
  line_.fill(0);
  for (std::size_t i = kBlockSize; i < block_.size(); ++i) block_[i] = kBlank;
  source_ = source;
  if (source_ != nullptr && !source_->Open()) source_ = nullptr;
  ReadBlock();
  NextLine();
}

void SourceReader::Close() {
  if (source_ != nullptr) source_->Close();
  source_ = nullptr;
}

void SourceReader::ReadBlock() {
  blockPos_ = 0;
  // A source fills every block but its last, so a short block is the last one (and one that
  // ends on a block's end is followed by an empty block).
  const std::size_t end = source_ != nullptr ? source_->Read(std::span(block_.data(), kBlockSize)) : 0;
  if (end == kBlockSize) return;
  // The sentinel; its last two bytes may fall on the guard bytes.
  block_[end] = kBlank;
  block_[end + 1] = kFileEnd;
  block_[end + 2] = kFileEnd;
}

std::uint8_t SourceReader::TakeByte() {
  // A line feed taken as the block's last byte leaves the position at 512 without a refill.
  if (blockPos_ >= kBlockSize) ReadBlock();
  const std::uint8_t byte = block_[blockPos_++];
  if (blockPos_ >= kBlockSize) ReadBlock();
  return byte;
}

std::size_t SourceReader::RunEnd(std::size_t from) const {
  const std::uint8_t* const begin = block_.data();
  const std::uint8_t* const blockEnd = begin + kBlockSize;
  const auto* lineFeed = static_cast<const std::uint8_t*>(std::memchr(begin + from, kLineFeed, kBlockSize - from));
  const std::uint8_t* end = lineFeed != nullptr ? lineFeed : blockEnd;
  // The file ends at two 0xFF before the line feed; a lone 0xFF is text.
  for (const std::uint8_t* p = begin + from; p < end; ++p) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, kFileEnd, static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    if (p[1] == kFileEnd) return static_cast<std::size_t>(p - begin);
  }
  return static_cast<std::size_t>(end - begin);
}

void SourceReader::StoreRun(std::size_t from, std::size_t to, std::size_t& length) {
  // Bytes of the line before its terminator; the terminator (and, at the end of the file,
  // the second 0xFF) must still fit behind them.
  const std::size_t room = kLineCapacity - 1;
  if (length < room) {
    const std::size_t fits = std::min(to - from, room - length);
    std::memcpy(line_.data() + length, block_.data() + from, fits);
  }
  length += to - from;
  if (length >= kLineCapacity) lineTooLong_ = true;
}

void SourceReader::NextLine() {
  std::size_t length = 0;
  lineTooLong_ = false;
  // The first byte at the read position is always taken, whatever it is. A line feed
  // there is an empty line of text with bare line feeds: it ends the line at once, since
  // the lexer stops at the first line feed and would lose the line behind it.
  const std::uint8_t first = TakeByte();
  if (first == kLineFeed) {
    line_[0] = kLineFeed;
    return;
  }
  line_[0] = first;
  length = 1;
  // The rest up to a line feed or the file's end (two 0xFF), a block's run at a time; a run
  // that reaches the block's end refills the block, as taking its last byte would.
  for (;;) {
    const std::size_t end = RunEnd(blockPos_);
    StoreRun(blockPos_, end, length);
    blockPos_ = end;
    if (end < kBlockSize) break;
    ReadBlock();
  }
  // The terminator, taken without a block refill.
  const std::uint8_t terminator = block_[blockPos_++];
  const bool secondFileEnd = terminator == kFileEnd && block_[blockPos_] == kFileEnd;
  const std::size_t needed = length + 1 + (secondFileEnd ? 1 : 0);
  if (needed > kLineCapacity) lineTooLong_ = true;
  const std::size_t at = lineTooLong_ ? 0 : length;
  line_[at] = terminator;
  if (secondFileEnd) line_[at + 1] = kFileEnd;
}

}  // namespace zepbc::compiler
