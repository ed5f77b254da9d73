#include "lsp/text_document.h"

#include <algorithm>

namespace zepbc::lsp {

namespace {

std::size_t SequenceLength(unsigned char lead) { return base::Utf8SequenceLength(lead); }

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
  lineStarts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    if (text_[i] == '\n' || text_[i] == '\r') lineStarts_.push_back(i + 1);
  }
  program_ = base::Utf8ToLatin1(text_);
}

void TextDocument::Replace(const Range& range, std::string_view utf8Text, PositionEncoding encoding) {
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
  if (position.line >= lineStarts_.size()) return text_.size();
  const std::string_view line = LineText(position.line);
  std::size_t offset = 0;
  std::size_t units = 0;
  while (offset < line.size()) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(line[offset])), line.size() - offset);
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
    return PositionOf(last, LineText(last).size(), encoding);
  }
  const std::string_view text = LineText(line);
  std::size_t offset = 0;
  std::size_t units = 0;
  for (std::size_t character = 0; character < column && offset < text.size(); ++character) {
    const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[offset])), text.size() - offset);
    units += UnitsOf(length, encoding);
    offset += length;
  }
  return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(units)};
}

std::size_t TextDocument::ColumnOf(const Position& position, PositionEncoding encoding) const {
  if (position.line >= lineStarts_.size()) return 0;
  const std::string_view line = LineText(position.line);
  const std::size_t end = OffsetOf(position, encoding) - lineStarts_[position.line];
  std::size_t column = 0;
  for (std::size_t offset = 0; offset < end; offset += SequenceLength(static_cast<unsigned char>(line[offset]))) {
    ++column;
  }
  return column;
}

std::uint32_t Latin1Units(std::string_view bytes, PositionEncoding encoding) {
  std::uint32_t units = 0;
  for (const char byte : bytes) {
    units += encoding == PositionEncoding::kUtf8 && static_cast<unsigned char>(byte) >= 0x80 ? 2 : 1;
  }
  return units;
}

}  // namespace zepbc::lsp
