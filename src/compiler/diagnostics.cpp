/*
 * Builds the error records for faulty lines and unclosed structures and renders them as listing
 * text, with `openStructure` deciding which listing form a record gets.
 */
#include "compiler/diagnostics.h"

#include "compiler/messages.h"

namespace zepbc::compiler {

namespace {

constexpr bool RowsFollowTheirKinds() {
  // Walks the rows, not the enumerators: a new kind needs its own row at the matching position,
  // since RowOf indexes without a range check.
  for (std::size_t i = 0; i < std::size(kOpenStructureRows); ++i) {
    if (static_cast<std::size_t>(kOpenStructureRows[i].kind) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheirKinds(), "RowOf indexes the rows by kind");

}  // namespace

const OpenStructureRow& RowOf(OpenStructure kind) { return kOpenStructureRows[static_cast<std::size_t>(kind)]; }

Diagnostic LineError(std::int32_t line, std::optional<ColumnRange> columns, std::string_view message) {
  return {line, columns, std::string(message), std::nullopt};
}

Diagnostic OpenStructureError(OpenStructure kind, std::int32_t openedOnLine) {
  const OpenStructureRow& row = RowOf(kind);
  std::string message = "missing " + std::string(row.closer) + " for the " + std::string(row.opener) + " on this line";
  return {openedOnLine, std::nullopt, std::move(message), kind};
}

std::string ListingText(const Diagnostic& diagnostic) {
  // Made from the row rather than from `message`, so rewording the longer message leaves the
  // listing unchanged.
  if (diagnostic.openStructure) {
    return "Error -- missing " + std::string(RowOf(*diagnostic.openStructure).closer) + "\r\n";
  }
  return ListingEntry(diagnostic.line, diagnostic.message);
}

}  // namespace zepbc::compiler
