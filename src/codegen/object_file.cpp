/*
 * Collects code bytes and line records in memory and lays them out as the finished object file.
 * The element writers all end in Append, which drops their bytes in discard mode. WriteLineEnd
 * turns the current code length into the start of the next parsing line, so elements must arrive
 * in their final order. Build only reads this state and expects the code to be complete.
 */
#include "codegen/object_file.h"

#include <algorithm>

#include "base/byte_io.h"
#include "codegen/elements.h"

namespace zepbc::codegen {

// Leaves the mode as it is; the caller sets it separately.
void ObjectFileWriter::Clear() {
  code_.clear();
  records_.fill(LineRecord{});
}

void ObjectFileWriter::Append(std::span<const std::uint8_t> bytes) {
  if (mode_ == WriterMode::kDiscard) return;
  code_.insert(code_.end(), bytes.begin(), bytes.end());
}

void ObjectFileWriter::WriteByte(std::uint8_t byte) { Append({&byte, 1}); }

void ObjectFileWriter::WriteU8(std::uint8_t value) { Append({&value, 1}); }

void ObjectFileWriter::WriteU16(std::uint16_t value) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
  Append(bytes);
}

void ObjectFileWriter::WriteTagU16(std::uint8_t tag, std::uint16_t value) {
  WriteByte(tag);
  WriteU16(value);
}

// The low word goes first and WriteU16 puts the low byte first, so 0x12345678 is stored as 78 56
// 34 12.
void ObjectFileWriter::WriteTagU32(std::uint8_t tag, std::uint32_t value) {
  WriteByte(tag);
  WriteU16(static_cast<std::uint16_t>(value & 0xFFFF));
  WriteU16(static_cast<std::uint16_t>(value >> 16));
}

void ObjectFileWriter::WriteStringConstant(std::string_view text) {
  WriteByte(kTagStrConst);
  WriteByte(static_cast<std::uint8_t>(text.size()));
  Append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void ObjectFileWriter::WriteCall(std::uint8_t prefix, std::uint8_t codeByte, std::uint8_t argByte) {
  WriteByte(prefix);
  WriteByte(codeByte);
  WriteByte(argByte);
}

void ObjectFileWriter::WriteLineEnd(int parsingLine, int lineNumber) {
  WriteByte(kTagLineEnd);
  if (mode_ == WriterMode::kDiscard) return;  // the line records are kept with the code
  if (parsingLine >= 0 && parsingLine < kLineRecordCount) {
    records_[static_cast<std::size_t>(parsingLine)].line = lineNumber;
  }
  if (parsingLine + 1 >= 0 && parsingLine + 1 < kLineRecordCount) {
    records_[static_cast<std::size_t>(parsingLine + 1)].start = static_cast<std::uint32_t>(code_.size());
  }
}

// For 17 parsing lines and 100 bytes of code there are 2 line blocks and 2 code blocks. The code
// then starts at 204, and the file has 332 bytes, the last 28 of them fill.
std::vector<std::uint8_t> ObjectFileWriter::Build(const SlotCounts& slots, int lastParsingLine) const {
  const HeaderLayout layout = LayoutForLineBlocks(LineBlocksFor(lastParsingLine));
  const std::size_t codeBlocks = CodeBlocksFor(code_.size());
  // The whole file starts out as fill, so the tail needs no step of its own. The writes below
  // cover the header completely.
  std::vector<std::uint8_t> file(layout.codeOffset + codeBlocks * kCodeBlockBytes, kFillByte);
  const base::Bytes bytes(file);

  base::WriteU16(bytes, kSlotWordsOffset + 0, slots.intSlots);
  base::WriteU16(bytes, kSlotWordsOffset + 2, slots.longSlots);
  base::WriteU16(bytes, kSlotWordsOffset + 4, slots.realSlots);
  base::WriteU16(bytes, kSlotWordsOffset + 6, slots.stringSlots);
  base::WriteU16(bytes, kLineBlocksOffset, static_cast<std::uint16_t>(layout.lineBlocks));

  // Entries past the last parsing line stay 0, whatever the records hold; so does the
  // source line of the last one, which the final STOP ends without a line end.
  const auto last = static_cast<std::size_t>(std::max(lastParsingLine, 0));
  const auto recorded = [&](std::size_t entry, std::size_t bound) { return entry <= bound && entry < records_.size(); };
  for (std::size_t entry = 1; entry <= layout.lineStartEntries; ++entry) {
    const std::uint32_t start = recorded(entry, last) ? records_[entry].start : 0;
    base::WriteU32(bytes, kLineStartTableOffset + 4 * (entry - 1), start);
  }
  // With a last parsing line of 17, entries 1 to 16 can hold a source line and 17 to 32 stay 0.
  // With a last line of 0 the table has no entries, so the bound last - 1 is not evaluated.
  for (std::size_t entry = 1; entry <= layout.sourceLineEntries; ++entry) {
    const auto line =
        recorded(entry, last - 1) ? static_cast<std::uint16_t>(records_[entry].line & 0xFFFF) : std::uint16_t{0};
    base::WriteU16(bytes, layout.sourceLineTableOffset + 2 * (entry - 1), line);
  }
  base::WriteU16(bytes, layout.codeBlocksOffset, static_cast<std::uint16_t>(codeBlocks));
  std::copy(code_.begin(), code_.end(), file.begin() + static_cast<std::ptrdiff_t>(layout.codeOffset));
  return file;
}

}  // namespace zepbc::codegen
