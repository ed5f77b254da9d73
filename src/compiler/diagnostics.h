#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepbc::compiler {

// Where on its line the parse stopped: byte columns of the line as the editor shows them
// (1-based; `end` is one past the last column, so an empty range marks a position).
struct ColumnRange {
  std::int32_t first = 0;
  std::int32_t end = 0;

  friend bool operator==(const ColumnRange&, const ColumnRange&) = default;
};

// The structures a program can leave open, in the order the listing names them. The
// listing line and the message of one are both made from its row.
enum class OpenStructure : std::uint8_t { kIf, kFor, kWhile, kSub };

struct OpenStructureRow {
  OpenStructure kind;
  std::string_view opener;  // the statement that opens it
  std::string_view closer;  // the statement it is missing
};

inline constexpr OpenStructureRow kOpenStructureRows[] = {
    {OpenStructure::kIf, "IF", "END IF"},
    {OpenStructure::kFor, "FOR", "NEXT"},
    {OpenStructure::kWhile, "WHILE", "WEND"},
    {OpenStructure::kSub, "SUB", "END SUB"},
};

const OpenStructureRow& RowOf(OpenStructure kind);

// One error of a pass, as every form of output needs it: the listing, the gcc form, a
// JSON form or an editor's markers are all made from these records.
struct Diagnostic {
  // The source line the error belongs to: the line in error, or for a structure left open
  // the line of the statement that opened it (the innermost one when several are open).
  std::int32_t line = 0;
  // The token the parse stopped at, when the compiler knows it.
  std::optional<ColumnRange> columns;
  // The error in words: the listing's message, or for a structure left open
  // "missing NEXT for the FOR on this line".
  std::string message;
  // Set for the end-of-program errors of structures left open.
  std::optional<OpenStructure> openStructure;

  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

Diagnostic LineError(std::int32_t line, std::optional<ColumnRange> columns, std::string_view message);
Diagnostic OpenStructureError(OpenStructure kind, std::int32_t openedOnLine);

// The diagnostic's bytes in the error listing: "Line %4d : %s\r\n", or for a structure
// left open "Error -- missing NEXT\r\n" without a line number.
std::string ListingText(const Diagnostic& diagnostic);

using Diagnostics = std::vector<Diagnostic>;

}  // namespace zepbc::compiler
