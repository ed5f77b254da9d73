#pragma once

// An open document as the client sees it, and the conversions between the client's
// positions and the compiler's view of the same text.
//
// The client sends text as UTF-8 and counts a position's character in the units of the
// negotiated encoding. The compiler reads 8-bit text: each character of the document is one
// byte (Latin-1), so a compiler column is a character index on its line. A character beyond
// Latin-1 cannot be stored in a program and is read as '?'.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/latin1_text.h"

namespace zepbc::lsp {

enum class PositionEncoding { kUtf8, kUtf16, kUtf32 };

struct PositionEncodingName {
  std::string_view name;  // as the protocol spells it
  PositionEncoding encoding;
};

inline constexpr std::array<PositionEncodingName, 3> kPositionEncodings = {{
    {"utf-8", PositionEncoding::kUtf8},
    {"utf-16", PositionEncoding::kUtf16},  // the protocol's default
    {"utf-32", PositionEncoding::kUtf32},
}};

std::optional<PositionEncoding> PositionEncodingByName(std::string_view name);
std::string_view PositionEncodingNameOf(PositionEncoding encoding);

// Zero-based, as the protocol counts; `character` in the negotiated encoding's units.
struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;
  friend bool operator==(const Range&, const Range&) = default;
};

// The character replacing one beyond Latin-1 in the compiler's bytes.
inline constexpr std::uint8_t kUnmappableByte = static_cast<std::uint8_t>(base::kUnmappableByte);

// The lines an edit replaced: lines [first, first + oldCount) of the text before it became
// lines [first, first + newCount) after it.
struct LineEdit {
  std::size_t first = 0;
  std::size_t oldCount = 0;
  std::size_t newCount = 0;
  std::string oldProgramLines;  // the replaced lines' program bytes, line breaks included
};

class TextDocument {
 public:
  TextDocument(std::string utf8Text, std::int64_t version);

  const std::string& Text() const { return text_; }
  std::int64_t Version() const { return version_; }
  void SetVersion(std::int64_t version) { version_ = version; }

  // Replaces the text between two client positions (clamped to the document, as the
  // protocol asks) by `utf8Text`. Only the lines the edit touches are read again: the work
  // is the edit's, besides moving the bytes and line starts behind it.
  LineEdit Replace(const Range& range, std::string_view utf8Text, PositionEncoding encoding);
  void ReplaceAll(std::string utf8Text);

  // Lines as the protocol counts them: ended by CR LF, LF or CR; the last one may be empty.
  std::size_t LineCount() const { return lineStarts_.size(); }
  // The line's text without its line end; empty past the last line.
  std::string_view LineText(std::size_t line) const;

  // The byte offset in Text() of a client position.
  std::size_t OffsetOf(const Position& position, PositionEncoding encoding) const;
  // The client position of the character with index `column` on `line` (the compiler's
  // view), clamped to the line's end.
  Position PositionOf(std::size_t line, std::size_t column, PositionEncoding encoding) const;
  // The character index (the compiler's column) of a client position.
  std::size_t ColumnOf(const Position& position, PositionEncoding encoding) const;

  // The bytes the compiler reads: one byte per character, kept in step with the text.
  const std::string& ProgramText() const { return program_; }
  // Where each line starts in ProgramText().
  const std::vector<std::size_t>& ProgramLineStarts() const { return programLineStarts_; }

 private:
  void Reindex();
  // The line that holds byte `offset` of the text.
  std::size_t LineAt(std::size_t offset) const;

  std::string text_;
  std::int64_t version_ = 0;
  std::vector<std::size_t> lineStarts_;         // byte offset of each line's first character
  std::string program_;
  std::vector<std::size_t> programLineStarts_;  // the same lines' offsets in program_
};

// The client's UTF-8 text for 8-bit program bytes (each byte is the character U+00XX).
using base::Latin1ToUtf8;

// How many units of `encoding` the 8-bit text counts (a byte from 0x80 on is two in UTF-8).
std::uint32_t Latin1Units(std::string_view bytes, PositionEncoding encoding);

}  // namespace zepbc::lsp
