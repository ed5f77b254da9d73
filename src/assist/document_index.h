#pragma once

// What the language service reads off each line of a buffer by itself (the labels a line
// defines, the structure statement it holds), kept by the buffer's owner between edits and
// updated by the lines an edit replaces. The outline, the folding ranges and the labels that
// completion offers are then derived from these few facts, instead of scanning every line of
// the buffer again for each request.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "assist/language_service.h"
#include "assist/source_scan.h"
#include "language/target_terminal.h"

namespace zepbc::assist {

class DocumentIndex {
 public:
  // Reads every line of the document (lines end as the compiler's work copy ends them).
  explicit DocumentIndex(const Document& document);

  // Lines [first, first + oldCount) of the buffer were replaced by lines [first, first +
  // newCount) of `after`, its text after the edit; the lines behind them move. The work is the
  // new lines' and the facts' behind them, not the buffer's.
  void Replace(const Document& after, std::int32_t first, std::int32_t oldCount, std::int32_t newCount);

  language::TargetTerminal target() const { return target_; }
  std::int32_t LineCount() const { return lineCount_; }
  // The label definitions, in text order.
  const std::vector<detail::LabelDefinition>& Labels() const { return labels_; }
  // The closed structures, as detail::OutlineOf gives them; derived once per change.
  const std::vector<FoldingRange>& Folds() const;

 private:
  language::TargetTerminal target_;
  std::int32_t lineCount_ = 0;
  std::vector<detail::LabelDefinition> labels_;      // by line
  std::vector<detail::StructureEvent> structures_;   // by line
  mutable std::optional<std::vector<FoldingRange>> folds_;
};

}  // namespace zepbc::assist
