#pragma once

// Where a position stands within its line: the pieces before it, the word being typed and
// the built-in call it is inside.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "assist/language_service.h"
#include "assist/source_scan.h"

namespace zepbc::assist::detail {

// The lines of a document: from its owner's line starts, or else found by reading its text
// once. Each line is without its line break.
class DocumentLines {
 public:
  explicit DocumentLines(const Document& document);
  std::size_t Count() const { return starts_.size(); }
  std::string_view operator[](std::size_t line) const;
  std::span<const std::size_t> Starts() const { return starts_; }

 private:
  std::string_view text_;
  std::vector<std::size_t> ownStarts_;
  std::span<const std::size_t> starts_;
};

struct LineContext {
  std::string_view line;       // the position's line, without its line break
  std::int32_t lineIndex = 0;  // clamped into the buffer
  std::int32_t column = 0;     // clamped into the line
  std::vector<Piece> pieces;   // the whole line's
};

LineContext ReadLine(const Document& document, Position position);

// The built-in call whose parentheses hold the position.
struct OpenCall {
  std::size_t keyword = 0;     // the piece naming the call (a keyword, or a compound word)
  std::int32_t argument = 0;   // the argument under the position, from 0
};
// Looks outward from the innermost open "(" before `column` for one that follows a keyword.
std::optional<OpenCall> OpenCallAt(const std::vector<Piece>& pieces, std::int32_t column);

// Whether the statement keyword at `index` starts a statement: the line's statement start or
// the statement after THEN or ELSE.
bool StartsStatement(const std::vector<Piece>& pieces, std::size_t index);

// A compound statement's word: the piece after ENABLE, DISABLE, START, STOP, OFF or ON at a
// statement's start.
bool IsCompoundWord(const std::vector<Piece>& pieces, std::size_t index);

}  // namespace zepbc::assist::detail
