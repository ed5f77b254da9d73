#pragma once

// The object program: a header with storage sizes and two per-line tables, the code area,
// and a fill up to whole 64-byte code blocks. The terminal sizes its storage from the slot
// words and finds parsing lines through the line start table; jumps name parsing lines.
//
//   offset            size            field
//   0                 2               intSlots      storage slots of integer variables
//   2                 2               longSlots
//   4                 2               realSlots
//   6                 2               stringSlots
//   8                 2               lineBlocks    B = ceil(L / 16)
//   10                64*B            lineStartTable, u32 entries 1..16*B: code offset of line i
//   10+64*B           64*ceil(B/2)    sourceLineTable, u16 entries 1..32*ceil(B/2): source line
//   10+64*B+64*c      2               codeBlocks    M = ceil(N / 64)      (c = ceil(B/2))
//   H = 12+64*B+64*c  N               code area: postfix elements
//   H+N               64*M-N          fill, bytes 0x30
//
// All words are little-endian. Code offsets count from the first byte of the code area.
// A table entry is 0 when nothing was recorded for it (see LineRecord).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "language/program_limits.h"

namespace zepbc::codegen {

// Line tables are written in blocks of 16 start entries (64 bytes); the source line table
// pairs two blocks into one of 32 u16 entries.
inline constexpr int kLinesPerBlock = 16;
inline constexpr std::size_t kTableBlockBytes = 64;
inline constexpr std::size_t kCodeBlockBytes = 64;
inline constexpr std::uint8_t kFillByte = 0x30;
inline constexpr std::size_t kSlotWordsOffset = 0;
inline constexpr std::size_t kLineBlocksOffset = 8;
inline constexpr std::size_t kLineStartTableOffset = 10;

// A program holds at most language::kParsingLineLimit (1000) parsing lines; its tables then
// reach entry 1024 (63 blocks of 16, the source table padded to 64), so the records cover 0..1024.
inline constexpr int kLineRecordCount = 1025;
static_assert((language::kParsingLineLimit + 2 * kLinesPerBlock - 1) / (2 * kLinesPerBlock) * (2 * kLinesPerBlock) <
                  kLineRecordCount,
              "the line records must reach the last entry of the largest program's tables");

// Sizes of the header regions that follow from the last parsing line L.
struct HeaderLayout {
  int lineBlocks = 0;                     // B
  std::size_t lineStartEntries = 0;       // 16*B
  std::size_t sourceLineEntries = 0;      // 32*ceil(B/2)
  std::size_t sourceLineTableOffset = 0;  // 10 + 64*B
  std::size_t codeBlocksOffset = 0;
  std::size_t codeOffset = 0;             // H
};

constexpr HeaderLayout LayoutForLineBlocks(int lineBlocks) {
  HeaderLayout layout;
  layout.lineBlocks = lineBlocks;
  const auto blocks = static_cast<std::size_t>(lineBlocks);
  const std::size_t pairedBlocks = (blocks + 1) / 2;
  layout.lineStartEntries = blocks * kLinesPerBlock;
  layout.sourceLineEntries = pairedBlocks * 2 * kLinesPerBlock;
  layout.sourceLineTableOffset = kLineStartTableOffset + blocks * kTableBlockBytes;
  layout.codeBlocksOffset = layout.sourceLineTableOffset + pairedBlocks * kTableBlockBytes;
  layout.codeOffset = layout.codeBlocksOffset + 2;
  return layout;
}

constexpr int LineBlocksFor(int lastParsingLine) {
  return (lastParsingLine + kLinesPerBlock - 1) / kLinesPerBlock;
}

constexpr std::size_t CodeBlocksFor(std::size_t codeLength) {
  return (codeLength + kCodeBlockBytes - 1) / kCodeBlockBytes;
}

// The largest file a header can describe (both block counts are 16-bit words at their
// maximum); a larger file is no object program and is refused before it is read.
inline constexpr int kMaxBlockCount = 0xFFFF;
inline constexpr std::size_t kMaxObjectProgramSize =
    LayoutForLineBlocks(kMaxBlockCount).codeOffset + static_cast<std::size_t>(kMaxBlockCount) * kCodeBlockBytes;
inline constexpr base::InputLimit kObjectProgramInput{kMaxObjectProgramSize, base::InputLimit::Beyond::kRefuse};

// Storage sizes of the four variable types, in header order.
struct SlotCounts {
  std::uint16_t intSlots = 0;
  std::uint16_t longSlots = 0;
  std::uint16_t realSlots = 0;
  std::uint16_t stringSlots = 0;
};

// What the line ends of pass 2 recorded for one parsing line.
struct LineRecord {
  std::int32_t line = 0;   // source line on which the parsing line was closed; 0 if never
  std::uint32_t start = 0; // code offset at which it starts; written when the line before closes
};

// The code area under construction and its line records. Every element goes through one of
// the writers below, which append to memory; Build() lays out the finished file.
// What a writer does with the elements it is given. Pass 1 compiles every statement as
// pass 2 does (so both find the same errors) but keeps nothing.
enum class WriterMode : bool { kDiscard, kKeep };

class ObjectFileWriter {
 public:
  explicit ObjectFileWriter(WriterMode mode = WriterMode::kKeep) : mode_(mode) {}

  void Clear();
  void SetMode(WriterMode mode) { mode_ = mode; }
  bool keeps() const { return mode_ == WriterMode::kKeep; }

  void WriteByte(std::uint8_t byte);
  void WriteTagU16(std::uint8_t tag, std::uint16_t value);
  void WriteTagU32(std::uint8_t tag, std::uint32_t value);
  void WriteU16(std::uint16_t value);
  void WriteU8(std::uint8_t value);
  // "S", the length byte and the text; callers guarantee at most 255 bytes.
  void WriteStringConstant(std::string_view text);
  void WriteCall(std::uint8_t prefix, std::uint8_t codeByte, std::uint8_t argByte);
  // Closes parsing line `parsingLine` on source line `lineNumber` and records where the next
  // parsing line starts. Records outside the table are not kept.
  void WriteLineEnd(int parsingLine, int lineNumber);

  std::size_t codeLength() const { return code_.size(); }
  const std::vector<std::uint8_t>& code() const { return code_; }
  const LineRecord& record(int parsingLine) const { return records_[static_cast<std::size_t>(parsingLine)]; }

  // The whole file for a program whose last parsing line is `lastParsingLine`.
  std::vector<std::uint8_t> Build(const SlotCounts& slots, int lastParsingLine) const;

 private:
  // Every code byte passes here: the one place that discards.
  void Append(std::span<const std::uint8_t> bytes);

  WriterMode mode_;
  std::vector<std::uint8_t> code_;
  std::array<LineRecord, kLineRecordCount> records_{};
};

}  // namespace zepbc::codegen
