/*
 * Turns each new line into labels, structure events and style counts, and splices the first two
 * into lists sorted by line. Replace is the one path by which text enters: the constructor calls
 * it on an empty index with the whole document as new lines. Folds and variables are derived on
 * request and cached until the next Replace drops them. Edits must be reported in order, since
 * stored line numbers and counts fit only the buffer the previous call left.
 */
#include "assist/document_index.h"

#include <algorithm>
#include <iterator>

#include "assist/line_context.h"

namespace zepbc::assist {

namespace {

// The facts of lines [first, past) of a by-line list, found by binary search.
template <typename Facts, typename LineOf>
auto LinesOf(Facts& facts, std::int32_t first, std::int32_t past, LineOf lineOf) {
  const auto begin = std::partition_point(facts.begin(), facts.end(), [&](const auto& f) { return lineOf(f) < first; });
  const auto end = std::partition_point(begin, facts.end(), [&](const auto& f) { return lineOf(f) < past; });
  return std::pair(begin, end);
}

// The name's range carries line numbers of its own, so all three move together; columns stay,
// because whole lines move.
void MoveLines(detail::LabelDefinition& label, std::int32_t by) {
  label.line += by;
  label.nameRange.start.line += by;
  label.nameRange.end.line += by;
}

void MoveLines(detail::StructureEvent& event, std::int32_t by) { event.line += by; }

// Drops the facts of the replaced lines, moves those behind them by the change in the line
// count and puts the new lines' facts in their place.
template <typename Fact, typename LineOf>
void Splice(std::vector<Fact>& facts, std::int32_t first, std::int32_t oldCount, std::int32_t newCount,
            std::vector<Fact> inserted, LineOf lineOf) {
  auto [begin, end] = LinesOf(facts, first, first + oldCount, lineOf);
  if (newCount != oldCount) {
    for (auto behind = end; behind != facts.end(); ++behind) MoveLines(*behind, newCount - oldCount);
  }
  // The erase returns the place of the first fact behind the edit, so inserting there keeps the
  // list sorted.
  const auto at = facts.erase(begin, end);
  facts.insert(at, std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
}

}  // namespace

DocumentIndex::DocumentIndex(const Document& document) : target_(document.target), variableIndex_(document.target) {
  // lineCount_ is still 0 here, so nothing is removed and every line counts as new.
  Replace(document, 0, 0, {}, static_cast<std::int32_t>(detail::DocumentLines(document).Count()));
}

void DocumentIndex::Replace(const Document& after, std::int32_t first, std::int32_t oldCount, std::string_view oldLines,
                            std::int32_t newCount) {
  const detail::DocumentLines lines(after);
  // The first two clamps need the line count from before the edit: with 10 lines, first 8 and
  // oldCount 5 leave an oldCount of 2.
  first = std::clamp(first, 0, lineCount_);
  oldCount = std::clamp(oldCount, 0, lineCount_ - first);
  newCount = std::clamp(newCount, 0, static_cast<std::int32_t>(lines.Count()) - first);
  // style_ is a running total with no record per line, so the old text is scanned again to
  // subtract exactly what it once added.
  const detail::DocumentLines old(Document{oldLines, target_});
  for (std::size_t line = 0; line < old.Count() && line < static_cast<std::size_t>(oldCount); ++line) {
    style_.Remove(detail::StyleOfLine(old[line], detail::ScanLine(old[line], target_)).counts);
  }
  std::vector<detail::LabelDefinition> labels;
  std::vector<detail::StructureEvent> structures;
  for (std::int32_t line = first; line < first + newCount; ++line) {
    const std::string_view text = lines[static_cast<std::size_t>(line)];
    const std::vector<detail::Piece> pieces = detail::ScanLine(text, target_);
    detail::LineOutline facts = detail::OutlineOfLine(pieces, line);
    std::move(facts.labels.begin(), facts.labels.end(), std::back_inserter(labels));
    if (facts.structure) structures.push_back(*facts.structure);
    style_.Add(detail::StyleOfLine(text, pieces).counts);
  }
  Splice(labels_, first, oldCount, newCount, std::move(labels), [](const detail::LabelDefinition& l) { return l.line; });
  Splice(structures_, first, oldCount, newCount, std::move(structures),
         [](const detail::StructureEvent& e) { return e.line; });
  lineCount_ += newCount - oldCount;
  variableIndex_.Replace(first, oldCount, newCount);
  // Both caches were derived from the replaced text, so they are dropped even when the line count
  // is unchanged.
  folds_.reset();
  variables_.reset();
}

const std::vector<FoldingRange>& DocumentIndex::Folds() const {
  if (!folds_) folds_ = detail::FoldsOf(structures_);
  return *folds_;
}

const std::vector<DocumentIndex::Variable>& DocumentIndex::VariablesWithout(const Document& document, std::int32_t line,
                                                                        std::int32_t from, std::int32_t to) const {
  const BlankedWord blank{line, from, to};
  // A single answer is kept, so asking about another word replaces it and ends the life of the
  // reference returned before.
  if (variables_ && variables_->first == blank) return variables_->second;
  const detail::DocumentLines lines(document);
  std::optional<std::vector<Variable>> variables = variableIndex_.Variables(document, lines, blank);
  if (!variables) variables = VariablesOfWholeText(document, lines, blank);
  variables_.emplace(blank, std::move(*variables));
  return variables_->second;
}

std::optional<DocumentIndex::Spelling> DocumentIndex::FirstSpelling(const Document& document, const std::string& name,
                                                                    std::int32_t from) const {
  return variableIndex_.FirstSpelling(detail::DocumentLines(document), name, std::max(from, 0));
}

}  // namespace zepbc::assist
