/*
 * Keeps a document's UTF-8 text together with two things derived from it: the byte offset of each
 * line and the one-byte-per-character program text. Every change to the text ends in Reindex,
 * which rebuilds both from scratch. Conversions walk a single line character by character,
 * counting bytes, characters and encoding units side by side, so their cost grows with the line
 * and not the document.
 */
#include "lsp/text_document.h"

#include <algorithm>

namespace zepbc::lsp {

namespace {

// The length of the UTF-8 sequence a lead byte starts (the protocol's text is valid UTF-8).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// How many units of `encoding` one character of `sequenceLength` UTF-8 bytes counts.
std::size_t UnitsOf(std::size_t sequenceLength, PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::kUtf8:
      return sequenceLength;
    case PositionEncoding::kUtf16:
      return sequenceLength == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    case PositionEncoding::kUtf32:
      return 1;
  }
  return 1;
}

std::uint32_t DecodeCodePoint(std::string_view sequence) {
  const auto byte = [&sequence](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[i])); };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      // The bytes C3 A9 give 3 << 6 | 0x29, which is 0xE9.
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

}  // namespace

std::optional<PositionEncoding> PositionEncodingByName(std::string_view name) {
  for (const PositionEncodingName& entry : kPositionEncodings) {
    if (entry.name == name) return entry.encoding;
  }
  return std::nullopt;
}

std::string_view PositionEncodingNameOf(PositionEncoding encoding) {
  for (const PositionEncodingName& entry : kPositionEncodings) {
    if (entry.encoding == encoding) return entry.name;
  }
  return "utf-16";
}

TextDocument::TextDocument(std::string utf8Text, std::int64_t version)
    : text_(std::move(utf8Text)), version_(version) {
  Reindex();
}

void TextDocument::Reindex() {
  // Even an empty text has one line, so lineStarts_ is never empty and its size minus one is a
  // valid index.
  lineStarts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // Steps onto the LF of a CR LF pair so that it ends one line, not two: "a\r\nb" has starts 0
    // and 3.
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    if (text_[i] == '\n' || text_[i] == '\r') lineStarts_.push_back(i + 1);
  }
  program_.clear();
  program_.reserve(text_.size());
  for (std::size_t offset = 0; offset < text_.size();) {
    // The min keeps a sequence cut short by the end of the text from being read past it.
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text_[offset])), text_.size() - offset);
    const std::uint32_t codePoint = DecodeCodePoint(std::string_view(text_).substr(offset, length));
    program_.push_back(static_cast<char>(codePoint <= 0xFF ? codePoint : kUnmappableByte));
    offset += length;
  }
}

void TextDocument::Replace(const Range& range, std::string_view utf8Text, PositionEncoding encoding) {
  // Both offsets refer to the text before the change, so they are taken before it is touched; a
  // reversed range is put in order because replace needs a start and a length.
  std::size_t start = OffsetOf(range.start, encoding);
  std::size_t end = OffsetOf(range.end, encoding);
  if (end < start) std::swap(start, end);
  text_.replace(start, end - start, utf8Text);
  Reindex();
}

void TextDocument::ReplaceAll(std::string utf8Text) {
  text_ = std::move(utf8Text);
  Reindex();
}

std::string_view TextDocument::LineText(std::size_t line) const {
  if (line >= lineStarts_.size()) return {};
  const std::size_t start = lineStarts_[line];
  std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.size();
  while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return std::string_view(text_).substr(start, end - start);
}

std::size_t TextDocument::OffsetOf(const Position& position, PositionEncoding encoding) const {
  // A line past the last one stands for the end of the document, which lets a client name a range
  // reaching beyond it.
  if (position.line >= lineStarts_.size()) return text_.size();
  const std::string_view line = LineText(position.line);
  std::size_t offset = 0;
  std::size_t units = 0;
  while (offset < line.size()) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(line[offset])), line.size() - offset);
    // For an "a" followed by a four-byte character, UTF-16 position 2 stops here at offset 1,
    // since the next character would bring the count to 3.
    const std::size_t next = units + UnitsOf(length, encoding);
    // A position inside a character (half a surrogate pair, a UTF-8 continuation byte)
    // stands for the character's start.
    if (next > position.character) break;
    units = next;
    offset += length;
  }
  return lineStarts_[position.line] + offset;
}

Position TextDocument::PositionOf(std::size_t line, std::size_t column, PositionEncoding encoding) const {
  if (line >= lineStarts_.size()) {
    const std::size_t last = lineStarts_.size() - 1;
    // The line's byte length is at least its character count, so the inner call runs to the line's
    // end; its line exists, so it recurses only once.
    return PositionOf(last, LineText(last).size(), encoding);
  }
  const std::string_view text = LineText(line);
  std::size_t offset = 0;
  std::size_t units = 0;
  // The column counts characters while units counts what the client sees: column 2 after one
  // four-byte character and an "a" is UTF-16 position 3.
  for (std::size_t character = 0; character < column && offset < text.size(); ++character) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[offset])), text.size() - offset);
    units += UnitsOf(length, encoding);
    offset += length;
  }
  return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(units)};
}

std::size_t TextDocument::ColumnOf(const Position& position, PositionEncoding encoding) const {
  // Unlike OffsetOf, a line past the end gives 0 here, as there is no line to count on.
  if (position.line >= lineStarts_.size()) return 0;
  const std::string_view line = LineText(position.line);
  // OffsetOf stops only at character starts or the line's end, so the loop below lands exactly on
  // this offset.
  const std::size_t end = OffsetOf(position, encoding) - lineStarts_[position.line];
  std::size_t column = 0;
  for (std::size_t offset = 0; offset < end; offset += SequenceLength(static_cast<unsigned char>(line[offset]))) {
    ++column;
  }
  return column;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text.push_back(byte);
    } else {
      // Two bytes are enough for 0x80 to 0xFF: 0xE9 becomes C3 A9, the reverse of the two-byte
      // case in DecodeCodePoint.
      text.push_back(static_cast<char>(0xC0 | (value >> 6)));
      text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
  }
  return text;
}

std::uint32_t Latin1Units(std::string_view bytes, PositionEncoding encoding) {
  std::uint32_t units = 0;
  for (const char byte : bytes) {
    // Every Latin-1 character lies in the BMP, so UTF-16 needs no surrogate pair and counts one
    // unit, as UTF-32 does.
    units += encoding == PositionEncoding::kUtf8 && static_cast<unsigned char>(byte) >= 0x80 ? 2 : 1;
  }
  return units;
}

}  // namespace zepbc::lsp
