/*
 * Answers questions about labels and structures. Symbols and FoldingRanges read what a
 * DocumentIndex has already gathered, and their overloads without one build it for the single
 * call. Definition and References instead reduce the word at the position to a key, then compare
 * that key with the program's labels, so two spellings of one line number match.
 */
#include <algorithm>
#include <string>

#include "assist/document_index.h"
#include "assist/language_service.h"
#include "assist/line_context.h"
#include "assist/source_scan.h"

namespace zepbc::assist {

namespace {

using detail::LabelUse;
using detail::Piece;

// A line-number label's digits compare by value ("0100" is label 100).
std::string LabelKey(const Piece& piece) {
  if (piece.kind != detail::PieceKind::kNumber) return piece.text;
  const auto first = piece.text.find_first_not_of('0');
  // Digits that are all zeros, such as "000", become "0" rather than an empty key.
  return first == std::string::npos ? "0" : piece.text.substr(first);
}

// Must normalise exactly as the overload for pieces does: Definition compares the two results, and
// a label written "0100" has to match a GOTO 100.
std::string LabelKey(const detail::LabelDefinition& label) {
  if (label.kind != SymbolKind::kLineLabel) return label.name;
  const auto first = label.name.find_first_not_of('0');
  return first == std::string::npos ? "0" : label.name.substr(first);
}

// The label named at the position (a use or a definition), as its key.
std::optional<std::string> LabelAt(const detail::LineContext& context) {
  const auto index = detail::PieceAt(context.pieces, context.column);
  if (!index) return std::nullopt;
  // LabelUses decides by context whether a name or number is a label, so a variable under the
  // cursor gives no key.
  for (const LabelUse& use : detail::LabelUses(context.pieces)) {
    if (use.piece == *index) return LabelKey(context.pieces[use.piece]);
  }
  return std::nullopt;
}

Range PieceRange(std::int32_t line, const Piece& piece) { return {{line, piece.start}, {line, piece.end}}; }

// `last` must be a line of the buffer; the range ends after that line's final byte, before its
// line break.
Range LineRange(const detail::DocumentLines& lines, std::int32_t first, std::int32_t last) {
  return {{first, 0}, {last, static_cast<std::int32_t>(lines[static_cast<std::size_t>(last)].size())}};
}

}  // namespace

std::vector<Symbol> Symbols(const Document& document) {
  return Symbols(document, DocumentIndex(document));
}

// The index must have been built from this same text, because its line numbers are used to look up
// lines here.
std::vector<Symbol> Symbols(const Document& document, const DocumentIndex& index) {
  const detail::DocumentLines lines(document);
  // A SUB's END SUB, by the SUB's line; the folds are in line order.
  const std::vector<FoldingRange>& folds = index.Folds();
  std::vector<Symbol> symbols;
  symbols.reserve(index.Labels().size());
  for (const detail::LabelDefinition& label : index.Labels()) {
    std::int32_t last = label.line;
    if (label.kind == SymbolKind::kSub) {
      auto fold = std::lower_bound(folds.begin(), folds.end(), label.line,
                                   [](const FoldingRange& f, std::int32_t line) { return f.startLine < line; });
      for (; fold != folds.end() && fold->startLine == label.line; ++fold) {
        if (fold->kind == FoldingKind::kSub) last = fold->endLine;
      }
    }
    symbols.push_back({label.name, label.kind, LineRange(lines, label.line, last), label.nameRange});
  }
  return symbols;
}

std::vector<Range> Definition(const Document& document, Position position) {
  const detail::LineContext context = detail::ReadLine(document, position);
  const auto key = LabelAt(context);
  if (!key) return {};
  const detail::Outline outline = detail::OutlineOf(detail::SplitLines(document.text), document.target);
  for (const detail::LabelDefinition& label : outline.labels) {
    // The compiler resolves a name to its first definition; later ones are duplicates.
    if (LabelKey(label) == *key) return {label.nameRange};
  }
  return {};
}

std::vector<Range> References(const Document& document, Position position, bool includeDefinition) {
  const detail::LineContext context = detail::ReadLine(document, position);
  const auto key = LabelAt(context);
  if (!key) return {};
  std::vector<Range> ranges;
  const detail::DocumentLines lines(document);
  // Lines are scanned afresh in ascending order, which puts the uses in text order.
  for (std::size_t index = 0; index < lines.Count(); ++index) {
    const auto line = static_cast<std::int32_t>(index);
    const auto pieces = detail::ScanLine(lines[index], document.target);
    for (const LabelUse& use : detail::LabelUses(pieces)) {
      if (use.definition && !includeDefinition) continue;
      if (LabelKey(pieces[use.piece]) == *key) ranges.push_back(PieceRange(line, pieces[use.piece]));
    }
  }
  return ranges;
}

std::vector<FoldingRange> FoldingRanges(const Document& document) {
  return FoldingRanges(DocumentIndex(document));
}

// Returns a copy, so the overload above can pass an index that is gone once the call ends.
std::vector<FoldingRange> FoldingRanges(const DocumentIndex& index) { return index.Folds(); }

}  // namespace zepbc::assist
