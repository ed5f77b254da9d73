/*
 * Decodes the bytes of an object program into header fields, line tables and elements.
 * ReadObjectProgram checks each region's size before reading it, walks the code up to the fill and
 * stops at the first error. LocateThenParts runs last, because it needs the complete element list
 * and line starts to place lines without a recorded start. FindStructureFaults is a separate step
 * on the finished program that collects its findings about line starts and jump targets instead of
 * stopping at the first.
 */
#include "codegen/object_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <set>

#include "codegen/elements.h"

namespace zepbc::codegen {

namespace {

using base::ConstBytes;
using base::FitsIn;

std::string HexByte(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

std::string N(std::size_t number) { return std::to_string(number); }

base::Failure Fail(std::string what) { return base::Failure{std::move(what)}; }

struct TagRow {
  std::uint8_t tag;
  ElementKind kind;
  std::size_t size;  // fixed size; strings and arrays grow from their length bytes
};

// For strings and arrays the size is a minimum: 2 covers a string's tag and length byte, 8 the
// one-dimensional array. DecodeElement corrects it once it has read the deciding byte.
constexpr TagRow kTags[] = {
    {kTagLineEnd, ElementKind::kLineEnd, 1},     {'i', ElementKind::kVarRef, 3},
    {'l', ElementKind::kVarRef, 3},              {'f', ElementKind::kVarRef, 3},
    {'s', ElementKind::kVarRef, 3},              {'A', ElementKind::kArrayRef, 8},
    {'B', ElementKind::kArrayRef, 8},            {'C', ElementKind::kArrayRef, 8},
    {'D', ElementKind::kArrayRef, 8},            {kTagIntConst, ElementKind::kIntConst, 3},
    {kTagLongConst, ElementKind::kLongConst, 5}, {kTagRealConst, ElementKind::kRealConst, 5},
    {kTagStrConst, ElementKind::kStrConst, 2},   {kTagJump, ElementKind::kJump, 3},
    {kTagJumpIfFalse, ElementKind::kJumpIfFalse, 3}, {kTagCallSub, ElementKind::kCallSub, 3},
    {kTagCall, ElementKind::kBuiltinCall, 3},    {kTagExtendedCall, ElementKind::kBuiltinCall, 3},
};

// The fill byte 0x30 is neither in kTags nor an operator, which lets ReadObjectProgram end the
// code there.
std::optional<TagRow> FindTag(std::uint8_t tag) {
  for (const TagRow& row : kTags) {
    if (row.tag == tag) return row;
  }
  if (FindOperator(tag)) return TagRow{tag, ElementKind::kOperator, 1};
  return std::nullopt;
}

// Decodes the element at `offset` of `code`; an error names what is wrong.
base::Status DecodeElement(ConstBytes code, std::size_t offset, DecodedElement& element) {
  // Read without a check: offset must lie inside code, as the caller's loop ensures.
  const std::uint8_t tag = code[offset];
  const std::optional<TagRow> row = FindTag(tag);
  if (!row) return Fail("unknown element tag " + HexByte(tag) + " at code offset " + N(offset));
  element = {};
  element.offset = offset;
  element.tag = tag;
  element.kind = row->kind;
  element.size = row->size;
  // Captures element by reference, so the same check works again after a string or array has
  // grown.
  const auto runsPast = [&] { return !FitsIn(code.size(), offset, element.size); };
  const auto truncated = [&] { return Fail("element at code offset " + N(offset) + " runs past the code area"); };
  // The minimum must fit before any later byte is read, including the length and dimension bytes
  // that decide the full size.
  if (runsPast()) return truncated();

  switch (row->kind) {
    case ElementKind::kLineEnd:
    case ElementKind::kOperator:
      break;
    case ElementKind::kVarRef:
    case ElementKind::kIntConst:
    case ElementKind::kJump:
    case ElementKind::kJumpIfFalse:
    case ElementKind::kCallSub:
      element.operand = base::ReadU16(code, offset + 1);
      break;
    case ElementKind::kLongConst:
    case ElementKind::kRealConst:
      element.operand = base::ReadU32(code, offset + 1);
      break;
    case ElementKind::kStrConst:
      // A length byte of 3 makes the size 5; a length of 0 leaves it at 2 and the text empty.
      element.size += code[offset + 1];
      if (runsPast()) return truncated();
      element.text.assign(code.begin() + static_cast<std::ptrdiff_t>(offset + 2),
                          code.begin() + static_cast<std::ptrdiff_t>(offset + element.size));
      break;
    case ElementKind::kArrayRef:
      element.operand = base::ReadU16(code, offset + 1);
      element.dims = code[offset + 3];
      // The count decides between 8 and 12 bytes, so with another value the next element could not
      // be found.
      if (element.dims != 1 && element.dims != 2) {
        return Fail("array reference with " + N(element.dims) + " dimensions at code offset " + N(offset));
      }
      if (element.dims == 2) element.size = 12;
      if (runsPast()) return truncated();
      element.lower1 = base::ReadU16(code, offset + 4);
      element.upper1 = base::ReadU16(code, offset + 6);
      if (element.dims == 2) {
        element.lower2 = base::ReadU16(code, offset + 8);
        element.upper2 = base::ReadU16(code, offset + 10);
      }
      break;
    case ElementKind::kBuiltinCall:
      // The bytes 40 90 give code 144, and 40 2D give 45 + 256 = 301.
      element.operand = static_cast<std::uint32_t>(CallCodeFromBytes(tag, code[offset + 1]));
      element.argByte = code[offset + 2];
      break;
  }
  return {};
}

// Finds the JumpIfFalse elements of the code: for the code between two offsets, the offset
// right behind the last one that begins there. One lookup costs a binary search, whatever
// the file claims about its lines.
class JumpIfFalseIndex {
 public:
  // Keeps a reference, so the vector must outlive the index and stay unchanged, in order of
  // offset. For VarRef, JumpIfFalse, LineEnd the table becomes none, none, 1, 1.
  explicit JumpIfFalseIndex(const std::vector<DecodedElement>& elements) : elements_(elements) {
    lastBefore_.reserve(elements.size() + 1);
    lastBefore_.push_back(kNone);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      lastBefore_.push_back(elements[i].kind == ElementKind::kJumpIfFalse ? i : lastBefore_.back());
    }
  }

  // With elements at offsets 0, 3 and 6 and the JumpIfFalse at 3, the range 0 to 6 stops at
  // element 2, whose entry names element 1, and the result is 3 + 3 = 6. If end lies past the last
  // element, the table's extra final entry is used. A jump before begin belongs to an earlier line
  // and does not count.
  std::optional<std::size_t> BehindLastIn(std::size_t begin, std::size_t end) const {
    const auto first = std::lower_bound(elements_.begin(), elements_.end(), end,
                                        [](const DecodedElement& e, std::size_t offset) { return e.offset < offset; });
    const std::size_t found = lastBefore_[static_cast<std::size_t>(first - elements_.begin())];
    if (found == kNone || elements_[found].offset < begin) return std::nullopt;
    return elements_[found].offset + elements_[found].size;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<DecodedElement>& elements_;
  std::vector<std::size_t> lastBefore_;  // entry i: the last JumpIfFalse among elements 0..i-1
};

// A parsing line without a recorded start (other than line 1) holds the statement after THEN
// of a single-line IF. The line before it is the condition, which ends in a JumpIfFalse, and
// no statement allowed after THEN writes one: the THEN statement begins behind the last
// JumpIfFalse of the line before. A program that ends in such a statement without a line end
// has the same header as one whose last line is plain, so L, too, is only told by the code.
void LocateThenParts(ObjectProgram& program) {
  const JumpIfFalseIndex jumps(program.elements);
  const std::size_t lastInTable = program.lineStarts.size() - 1;
  // One line past the last recorded start is tried as well, for a program that ends in a THEN
  // statement; min keeps the index inside the table.
  const std::size_t last = std::min(static_cast<std::size_t>(program.lastParsingLine) + 1, lastInTable);
  // Backwards, so that `end` is where the code of the line before the current one ends.
  std::size_t end = program.codeLength;
  for (std::size_t line = last; line >= 2; --line) {
    if (program.lineStarts[line] != 0) {
      end = program.lineStarts[line];
      continue;
    }
    const std::size_t before = line - 1;
    if (before > 1 && program.lineStarts[before] == 0) continue;
    if (const std::optional<std::size_t> begins = jumps.BehindLastIn(program.lineStarts[before], end)) {
      program.thenParts.push_back({static_cast<int>(line), *begins});
    }
  }
  // Found from the back, so reversed into ascending order, which also makes back() the highest
  // line.
  std::reverse(program.thenParts.begin(), program.thenParts.end());
  if (!program.thenParts.empty()) {
    program.lastParsingLine = std::max(program.lastParsingLine, program.thenParts.back().line);
  }
}

}  // namespace

// The file must be exactly as long as its block counts say. With 1 line block the code starts at
// 10 + 64 + 64 + 2 = 140, so 1 code block means 204 bytes.
base::Result<ObjectProgram> ReadObjectProgram(ConstBytes file) {
  if (!FitsIn(file.size(), 0, kLineStartTableOffset)) return Fail("truncated header");
  ObjectProgram program;
  program.slots = {base::ReadU16(file, 0), base::ReadU16(file, 2), base::ReadU16(file, 4), base::ReadU16(file, 6)};
  program.lineBlocks = base::ReadU16(file, kLineBlocksOffset);
  if (program.lineBlocks == 0) return Fail("line block count is 0");
  program.layout = LayoutForLineBlocks(program.lineBlocks);
  const HeaderLayout& layout = program.layout;
  // The layout comes from the file's own count, so these checks must precede the table reads
  // below; their order decides which region the message names.
  if (file.size() < layout.sourceLineTableOffset) return Fail("truncated line start table");
  if (file.size() < layout.codeBlocksOffset) return Fail("truncated source line table");
  if (file.size() < layout.codeOffset) return Fail("truncated code block count");
  program.codeBlocks = base::ReadU16(file, layout.codeBlocksOffset);
  const std::size_t codeBytes = static_cast<std::size_t>(program.codeBlocks) * kCodeBlockBytes;
  if (!FitsIn(file.size(), layout.codeOffset, codeBytes)) return Fail("code area shorter than its code block count");
  if (file.size() > layout.codeOffset + codeBytes) return Fail("bytes after the last code block");

  // Entry 0 is unused, so parsing line numbers index the table directly.
  program.lineStarts.assign(layout.lineStartEntries + 1, 0);
  for (std::size_t i = 1; i <= layout.lineStartEntries; ++i) {
    program.lineStarts[i] = base::ReadU32(file, kLineStartTableOffset + 4 * (i - 1));
    // The highest line with a recorded start wins; gaps below it stay 0 for LocateThenParts.
    if (program.lineStarts[i] != 0) program.lastParsingLine = static_cast<int>(i);
  }
  program.sourceLines.assign(layout.sourceLineEntries + 1, 0);
  for (std::size_t i = 1; i <= layout.sourceLineEntries; ++i) {
    program.sourceLines[i] = base::ReadU16(file, layout.sourceLineTableOffset + 2 * (i - 1));
  }

  // The code ends where the fill begins: a fill byte is no element tag.
  const ConstBytes code = file.subspan(layout.codeOffset, codeBytes);
  std::size_t offset = 0;
  // Only tag positions are tested, so a 0x30 inside an operand or string does not end the code. An
  // element has at least 1 byte, so the loop always advances.
  while (offset < code.size() && code[offset] != kFillByte) {
    DecodedElement element;
    if (base::Status decoded = DecodeElement(code, offset, element); !decoded.ok()) return decoded.failure();
    offset += element.size;
    program.elements.push_back(std::move(element));
  }
  program.codeLength = offset;
  program.code.assign(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(offset));
  for (std::size_t fill = offset; fill < code.size(); ++fill) {
    if (code[fill] != kFillByte) {
      return Fail("fill byte " + HexByte(code[fill]) + " at code offset " + N(fill) + " is not 0x30");
    }
  }
  // At most 63 fill bytes are accepted: 65 code bytes in 2 blocks leave 63, while 64 code bytes in
  // 2 blocks leave 64 and are refused.
  if (codeBytes - offset >= kCodeBlockBytes) return Fail("a whole code block of fill");
  LocateThenParts(program);
  return program;
}

// Returns one message per finding, or an empty list. It relies on lastParsingLine staying within
// lineStarts, as ReadObjectProgram leaves it.
std::vector<std::string> FindStructureFaults(const ObjectProgram& program) {
  std::vector<std::string> faults;
  std::set<std::size_t> boundaries;
  for (const DecodedElement& element : program.elements) boundaries.insert(element.offset);

  const auto lastLine = static_cast<std::uint32_t>(program.lastParsingLine);
  for (std::size_t line = 1; line < program.lineStarts.size(); ++line) {
    const std::uint32_t start = program.lineStarts[line];
    if (start != 0 && !boundaries.contains(start)) {
      faults.push_back("parsing line " + N(line) + " starts at code offset " + N(start) + ", inside an element");
    }
  }
  for (const DecodedElement& element : program.elements) {
    if (element.kind != ElementKind::kJump && element.kind != ElementKind::kJumpIfFalse &&
        element.kind != ElementKind::kCallSub) {
      continue;
    }
    const std::uint32_t target = element.operand;
    if (target == 0 || target > lastLine) {
      faults.push_back("jump at code offset " + N(element.offset) + " to parsing line " + N(target) +
                       ", which the program does not have");
    } else if (target > 1 && program.lineStarts[target] == 0) {
      faults.push_back("jump at code offset " + N(element.offset) + " to parsing line " + N(target) +
                       ", which has no recorded start");
    }
  }
  return faults;
}

}  // namespace zepbc::codegen
