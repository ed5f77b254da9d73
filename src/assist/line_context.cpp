/*
 * Places an editor position in the buffer and answers questions about the pieces around it.
 * ReadLine clamps the position and scans its line; the other functions take those pieces and refer
 * to them by index. StartsStatement decides which keywords can open a statement, and
 * IsCompoundWord relies on it before looking up the pair of codes.
 */
#include "assist/line_context.h"

#include <algorithm>

#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/statement_catalogue.h"

namespace zepbc::assist::detail {

namespace token = language::token;

LineContext ReadLine(const Document& document, Position position) {
  LineContext context;
  context.lines = SplitLines(document.text);
  const auto lastLine = static_cast<std::int32_t>(context.lines.size()) - 1;
  // SplitLines returns at least one line even for empty text, so lastLine is never negative and
  // the clamp bounds stay in order.
  context.lineIndex = std::clamp(position.line, 0, lastLine);
  const std::string_view line = context.lines[static_cast<std::size_t>(context.lineIndex)];
  context.column = std::clamp(position.column, 0, static_cast<std::int32_t>(line.size()));
  context.pieces = ScanLine(line, document.target);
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
      ++open.back().commas;
    }
  }
  for (std::size_t i = open.size(); i-- > 0;) {
    const std::size_t paren = open[i].index;
    // A parenthesis that follows no keyword is passed over and the search goes outward: in
    // "LEFT(A$, (1" the inner one follows a comma, so the answer is LEFT with argument 1.
    if (paren > 0 && pieces[paren - 1].kind == PieceKind::kKeyword) return OpenCall{paren - 1, open[i].commas};
  }
  return std::nullopt;
}

bool StartsStatement(const std::vector<Piece>& pieces, std::size_t index) {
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
