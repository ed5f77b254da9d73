#pragma once

// What the language service reads off each line of a buffer by itself (the labels a line
// defines, the structure statement it holds, how it is written), kept by the buffer's owner
// between edits and updated by the lines an edit replaces. The outline, the folding ranges,
// the labels completion offers and the program's style are then derived from these facts,
// instead of every line of the buffer being read again for each request.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assist/language_service.h"
#include "assist/program_style.h"
#include "assist/source_scan.h"
#include "assist/variable_index.h"
#include "language/symbol_tables.h"
#include "language/target_terminal.h"

namespace zepbc::assist {

class DocumentIndex {
 public:
  // Reads every line of the document (lines end as the compiler's work copy ends them).
  explicit DocumentIndex(const Document& document);

  // Lines [first, first + oldCount) of the buffer, whose text was `oldLines` (line breaks
  // included), were replaced by lines [first, first + newCount) of `after`, the buffer after
  // the edit; the lines behind them move. The work is the old and new lines' and the facts'
  // behind them, not the buffer's.
  void Replace(const Document& after, std::int32_t first, std::int32_t oldCount, std::string_view oldLines,
               std::int32_t newCount);

  language::TargetTerminal target() const { return target_; }
  std::int32_t LineCount() const { return lineCount_; }
  // The label definitions, in text order.
  const std::vector<detail::LabelDefinition>& Labels() const { return labels_; }
  // The closed structures, as detail::OutlineOf gives them; derived once per change.
  const std::vector<FoldingRange>& Folds() const;
  // What every line adds to the program's style.
  const detail::StyleCounts& StyleCounts() const { return style_; }

  using Variable = StoredVariable;
  // The variables pass 1 stores for `document` (this index's buffer) with the bytes of `line`
  // from column `from` to `to` blanked out, by type, each type in the order the program first
  // uses them: from the runs of lines the edits left as they were, where they can tell, else
  // from a pass over the whole text. Kept until the next edit: requests of one version at one
  // word share one answer.
  const std::vector<Variable>& VariablesWithout(const Document& document, std::int32_t line, std::int32_t from,
                                                std::int32_t to) const;

  using Spelling = VariableIndex::Spelling;
  // How the variable `name` (upper case with its type character) is first written, on line
  // `from` or later, in `document`, the buffer this index is of. Each run of lines is read for
  // its first spellings once until an edit changes it.
  std::optional<Spelling> FirstSpelling(const Document& document, const std::string& name,
                                        std::int32_t from = 0) const;

 private:
  language::TargetTerminal target_;
  std::int32_t lineCount_ = 0;
  std::vector<detail::LabelDefinition> labels_;      // by line
  std::vector<detail::StructureEvent> structures_;   // by line
  detail::StyleCounts style_;
  mutable std::optional<std::vector<FoldingRange>> folds_;
  VariableIndex variableIndex_;
  mutable std::optional<std::pair<BlankedWord, std::vector<Variable>>> variables_;
};

}  // namespace zepbc::assist
