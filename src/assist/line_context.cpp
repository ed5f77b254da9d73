/*
 * Places a cursor within its line and tells what surrounds it there. ReadLine finds the line
 * through DocumentLines, clamps the position into it and scans it into pieces. The remaining
 * functions work on those pieces alone, by matching parentheses or looking one piece back, so
 * nothing on a neighbouring line affects their answers.
 */
#include "assist/line_context.h"

#include <algorithm>

#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/statement_catalogue.h"

namespace zepbc::assist::detail {

namespace token = language::token;

DocumentLines::DocumentLines(const Document& document) : text_(document.text), starts_(document.lineStarts) {
  if (!starts_.empty()) return;
  // Even an empty text has one line, so the upper bound of ReadLine's clamp is never negative.
  ownStarts_.push_back(0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\r' && text_[i] != '\n') continue;
    // CR LF is one break: in "A\r\nB" the second line starts at 3, with no empty line at 2.
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    ownStarts_.push_back(i + 1);
  }
  // Set only after the last push_back, since growth moves the vector's elements and would leave
  // the span dangling.
  starts_ = ownStarts_;
}

std::string_view DocumentLines::operator[](std::size_t line) const {
  const std::size_t start = starts_[line];
  const std::size_t next = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
  std::string_view text = text_.substr(start, next - start);
  // One line break: CR LF, LF or CR (the last line has none).
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  return text;
}

LineContext ReadLine(const Document& document, Position position) {
  const DocumentLines lines(document);
  LineContext context;
  const auto lastLine = static_cast<std::int32_t>(lines.Count()) - 1;
  context.lineIndex = std::clamp(position.line, 0, lastLine);
  context.line = lines[static_cast<std::size_t>(context.lineIndex)];
  context.column = std::clamp(position.column, 0, static_cast<std::int32_t>(context.line.size()));
  context.pieces = ScanLine(context.line, document.target);
  return context;
}

std::optional<OpenCall> OpenCallAt(const std::vector<Piece>& pieces, std::int32_t column) {
  struct Paren {
    std::size_t index;
    std::int32_t commas;
  };
  std::vector<Paren> open;
  for (std::size_t i = 0; i < pieces.size() && pieces[i].end <= column; ++i) {
    if (pieces[i].IsSymbol("(")) {
      open.push_back({i, 0});
    } else if (pieces[i].IsSymbol(")")) {
      if (!open.empty()) open.pop_back();
    } else if (pieces[i].IsSymbol(",") && !open.empty()) {
      // Counts for the innermost open parenthesis only: in "LEFT(X(1,2)," the comma inside X's
      // parentheses is dropped when they close, so the cursor is in argument 1.
      ++open.back().commas;
    }
  }
  // Parentheses that only group, or that follow a name, are passed over; the enclosing call keeps
  // its own comma count.
  for (std::size_t i = open.size(); i-- > 0;) {
    const std::size_t paren = open[i].index;
    if (paren > 0 && pieces[paren - 1].kind == PieceKind::kKeyword) return OpenCall{paren - 1, open[i].commas};
  }
  return std::nullopt;
}

bool StartsStatement(const std::vector<Piece>& pieces, std::size_t index) {
  // `index` may equal pieces.size(), which asks about a piece still to be typed at the line's end.
  if (index == StatementStart(pieces)) return true;
  if (index == 0) return false;
  const Piece& before = pieces[index - 1];
  return before.IsKeyword(token::kThen) || before.IsKeyword(token::kElse);
}

bool IsCompoundWord(const std::vector<Piece>& pieces, std::size_t index) {
  if (index == 0 || pieces[index].kind != PieceKind::kKeyword) return false;
  const Piece& statement = pieces[index - 1];
  if (statement.kind != PieceKind::kKeyword || !StartsStatement(pieces, index - 1)) return false;
  return compiler::builtins::FindCompoundForm(statement.code, pieces[index].code) != nullptr;
}

}  // namespace zepbc::assist::detail
