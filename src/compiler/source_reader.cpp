#include "compiler/source_reader.h"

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
  fullBlocks_ = 0;
  remainder_ = 0;
  if (source_ != nullptr && source_->Open()) {
    const std::uint64_t size = source_->Size();
    fullBlocks_ = size / kBlockSize;
    remainder_ = static_cast<std::size_t>(size % kBlockSize);
  } else {
    source_ = nullptr;
  }
  ReadBlock();
  NextLine();
}

void SourceReader::Close() {
  if (source_ != nullptr) source_->Close();
  source_ = nullptr;
}

void SourceReader::ReadBlock() {
  blockPos_ = 0;
  if (fullBlocks_ > 0) {
    source_->Read(std::span(block_.data(), kBlockSize));
    --fullBlocks_;
    return;
  }
  std::size_t end = 0;
  if (remainder_ > 0) {
    source_->Read(std::span(block_.data(), remainder_));
    end = remainder_;
    remainder_ = 0;
  }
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

void SourceReader::NextLine() {
  // Bytes of the line before its terminator; the terminator (and, at the end of the file,
  // the second 0xFF) must still fit behind them.
  std::size_t length = 0;
  lineTooLong_ = false;
  auto store = [&](std::uint8_t byte) {
    if (length + 1 < kLineCapacity) {
      line_[length] = byte;
    } else {
      lineTooLong_ = true;
    }
    ++length;
  };
  // The first byte at the read position is always taken, whatever it is.
  store(TakeByte());
  for (;;) {
    const std::uint8_t byte = block_[blockPos_];
    const bool fileEnd = byte == kFileEnd && block_[blockPos_ + 1] == kFileEnd;
    if (byte == kLineFeed || fileEnd) break;
    store(TakeByte());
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
