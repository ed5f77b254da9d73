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

// The line starts that the line ends in text[from, to) give, as offsets of `text`; the one at
// `to` included when a line end finishes there. A CR at the end of the range followed by an
// LF after it is no line end of its own: the caller's range always ends behind a whole one.
void AppendLineStarts(std::string_view text, std::size_t from, std::size_t to, std::vector<std::size_t>& starts) {
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') starts.push_back(i + 1);
  }
}

// The same for text[from, to) line by line, whose line starts inside are `starts`: the
// program's lines are the text's, each start pushed to `programStarts` as `base` plus its
// offset in `program`. (A sequence cut short by a line end never swallows it.)
void AppendProgramLines(std::string_view text, std::size_t from, std::size_t to, const std::vector<std::size_t>& starts,
                        std::size_t base, std::string& program, std::vector<std::size_t>& programStarts) {
  std::size_t segment = from;
  for (const std::size_t start : starts) {
    base::AppendUtf8AsLatin1(text.substr(segment, start - segment), program);
    programStarts.push_back(base + program.size());
    segment = start;
  }
  base::AppendUtf8AsLatin1(text.substr(segment, to - segment), program);
}

// text.replace(at, count, with), growing a full string by a sixteenth: the library would
// double its memory at the first edit past its capacity (reserve too), for a document the
// size of the text.
void ReplaceBytes(std::string& text, std::size_t at, std::size_t count, std::string_view with) {
  const std::size_t size = text.size() - count + with.size();
  if (size <= text.capacity()) {
    text.replace(at, count, with);
    return;
  }
  std::string grown;
  grown.reserve(size + size / 16 + 4096);
  grown.append(text, 0, at).append(with).append(text, at + count);
  text.swap(grown);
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
  std::vector<std::size_t> starts;
  AppendLineStarts(text_, 0, text_.size(), starts);
  program_.clear();
  program_.reserve(text_.size());
  programLineStarts_.assign(1, 0);
  AppendProgramLines(text_, 0, text_.size(), starts, 0, program_, programLineStarts_);
  lineStarts_.assign(1, 0);
  lineStarts_.insert(lineStarts_.end(), starts.begin(), starts.end());
}

std::size_t TextDocument::LineAt(std::size_t offset) const {
  return static_cast<std::size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin()) - 1;
}

// The lines from the one before the edit (a CR there may meet an LF inserted) to the one the
// edit ends in, with its line end, are read again in the new text; the line starts behind
// them move by the change in length.
LineEdit TextDocument::Replace(const Range& range, std::string_view utf8Text, PositionEncoding encoding) {
  std::size_t start = OffsetOf(range.start, encoding);
  std::size_t end = OffsetOf(range.end, encoding);
  if (end < start) std::swap(start, end);
  const std::size_t firstLine = LineAt(start);
  const std::size_t fromLine = firstLine > 0 ? firstLine - 1 : 0;
  const std::size_t pastLine = LineAt(end) + 1;  // the first line behind the edit, if any
  const bool last = pastLine == lineStarts_.size();
  const std::size_t from = lineStarts_[fromLine];
  const std::size_t programFrom = programLineStarts_[fromLine];
  const std::size_t oldTo = last ? text_.size() : lineStarts_[pastLine];
  const std::size_t programOldTo = last ? program_.size() : programLineStarts_[pastLine];

  std::string oldProgramLines = program_.substr(programFrom, programOldTo - programFrom);
  ReplaceBytes(text_, start, end - start, utf8Text);
  const std::size_t to = oldTo - (end - start) + utf8Text.size();

  // The line starts inside the lines read again, then those behind them moved.
  std::vector<std::size_t> starts;
  AppendLineStarts(text_, from, to, starts);
  std::string programBytes;
  std::vector<std::size_t> programStarts;
  AppendProgramLines(text_, from, to, starts, programFrom, programBytes, programStarts);
  ReplaceBytes(program_, programFrom, programOldTo - programFrom, programBytes);
  if (!last) {
    // The scan ends behind the last line's end, so it gave that line start again.
    starts.pop_back();
    programStarts.pop_back();
  }
  // Overwrites the starts inside in place and inserts or erases only the difference, so that
  // an edit that keeps the line count moves no line start.
  const auto moveBehind = [](std::vector<std::size_t>& lines, std::size_t fromIndex, std::size_t pastIndex,
                             const std::vector<std::size_t>& inside, std::size_t oldEnd, std::size_t newEnd) {
    for (std::size_t i = pastIndex; i < lines.size(); ++i) lines[i] = lines[i] - oldEnd + newEnd;
    const std::size_t oldCount = pastIndex - (fromIndex + 1);
    const std::size_t kept = std::min(oldCount, inside.size());
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(fromIndex + 1);
    std::copy_n(inside.begin(), kept, at);
    if (inside.size() > oldCount) {
      lines.insert(at + static_cast<std::ptrdiff_t>(kept), inside.begin() + static_cast<std::ptrdiff_t>(kept), inside.end());
    } else {
      lines.erase(at + static_cast<std::ptrdiff_t>(kept), at + static_cast<std::ptrdiff_t>(oldCount));
    }
  };
  moveBehind(lineStarts_, fromLine, pastLine, starts, oldTo, to);
  moveBehind(programLineStarts_, fromLine, pastLine, programStarts, programOldTo, programFrom + programBytes.size());
  return {fromLine, pastLine - fromLine, starts.size() + 1, std::move(oldProgramLines)};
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
