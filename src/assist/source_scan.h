#pragma once

// How the language service reads a buffer's lines by itself: the same byte classes and
// keyword table as the compiler's lexer, but per line, with columns, and without tables,
// so that a half-typed line can be read too.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/language_service.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::assist::detail {

// The bytes of each line, without its line break (CR LF, LF or CR, as the work copy has it).
std::vector<std::string_view> SplitLines(std::string_view text);

enum class PieceKind : std::uint8_t {
  kKeyword,  // a keyword of the target; `code` is its token code
  kName,     // a variable or label name; `suffix` is its type character or 0
  kNumber,
  kString,   // a string constant, closed or not
  kComment,  // "'" or REM to the end of the line
  kSymbol,   // an operator or punctuation: `text` holds it ("<>", "(", ...)
};

struct Piece {
  PieceKind kind = PieceKind::kSymbol;
  std::int32_t start = 0;  // byte columns; end one past the last byte
  std::int32_t end = 0;
  std::string text;  // a keyword or name upper case, with its "$" or suffix; a symbol as written
  language::TokenCode code = 0;
  char suffix = 0;

  bool IsKeyword(language::TokenCode keyword) const { return kind == PieceKind::kKeyword && code == keyword; }
  bool IsSymbol(std::string_view symbol) const { return kind == PieceKind::kSymbol && text == symbol; }
  // The name without its type character.
  std::string_view Bare() const;
};

std::vector<Piece> ScanLine(std::string_view line, language::TargetTerminal target);

// The role a line's pieces give their names: where labels are defined and used.
struct LabelUse {
  std::size_t piece = 0;  // index into the line's pieces
  bool definition = false;
};
std::vector<LabelUse> LabelUses(const std::vector<Piece>& pieces);

// Index of the first piece of the line's statement, after its label definitions (the
// line's size when it holds nothing else).
std::size_t StatementStart(const std::vector<Piece>& pieces);

// A label as the text defines it.
struct LabelDefinition {
  std::string name;  // upper case; a line-number label's digits
  SymbolKind kind = SymbolKind::kLabel;
  std::int32_t line = 0;
  Range nameRange;
};

// The structures the text opens and closes, and where its labels are.
struct Outline {
  std::vector<LabelDefinition> labels;
  std::vector<FoldingRange> folds;  // closed structures
};
Outline OutlineOf(const std::vector<std::string_view>& lines, language::TargetTerminal target);

// What one line gives the outline, read from that line alone: the labels it defines and the
// structure statement it holds (at most one: a line has one statement start).
enum class StructureEdge : std::uint8_t { kOpen, kClose };
struct StructureEvent {
  std::int32_t line = 0;
  StructureEdge edge = StructureEdge::kOpen;
  FoldingKind kind = FoldingKind::kIf;
};
struct LineOutline {
  std::vector<LabelDefinition> labels;
  std::optional<StructureEvent> structure;
};
LineOutline OutlineOfLine(const std::vector<Piece>& pieces, std::int32_t index);

// The closed structures the events (in line order) make: each kind nests on its own stack, as
// the compiler counts them; outermost first at equal starts.
std::vector<FoldingRange> FoldsOf(const std::vector<StructureEvent>& events);

// The piece at a column (the one whose range holds it, or that ends there), if any.
std::optional<std::size_t> PieceAt(const std::vector<Piece>& pieces, std::int32_t column);

}  // namespace zepbc::assist::detail
