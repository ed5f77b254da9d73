/*
 * Finds the catalogue row of a token code through two index tables built at compile time, one per
 * catalogue, so a lookup scans no rows.
 */
#include <array>
#include <cstddef>
#include <cstdint>

#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/statement_catalogue.h"

namespace zepbc::compiler::builtins {

namespace {

// Keyword codes run up to 527; an index by code makes every lookup one array read.
inline constexpr std::size_t kCodeSpace = 528;
// Negative because 0 is a real row number: ABS is row 0 of the functions.
inline constexpr std::int16_t kNoRow = -1;

template <typename Row, std::size_t N>
constexpr std::array<std::int16_t, kCodeSpace> IndexByCode(const Row (&rows)[N]) {
  std::array<std::int16_t, kCodeSpace> index{};
  index.fill(kNoRow);
  for (std::size_t i = 0; i < N; ++i) {
    // A row code outside 0 to 527 would index past the array, which stops the build since both
    // tables are constexpr.
    const auto code = static_cast<std::size_t>(rows[i].code);
    if (index[code] == kNoRow) index[code] = static_cast<std::int16_t>(i);
  }
  return index;
}

constexpr auto kFunctionIndex = IndexByCode(kFunctionCatalogue);
constexpr auto kStatementIndex = IndexByCode(kStatementCatalogue);

template <typename Row, std::size_t N>
const Row* RowOf(const Row (&rows)[N], const std::array<std::int16_t, kCodeSpace>& index,
                 language::TokenCode code) {
  // Codes below 0 or from 528 up have no slot in the index, so they are turned away before the
  // read.
  if (code < 0 || static_cast<std::size_t>(code) >= kCodeSpace) return nullptr;
  const std::int16_t row = index[static_cast<std::size_t>(code)];
  return row == kNoRow ? nullptr : &rows[static_cast<std::size_t>(row)];
}

}  // namespace

const FunctionRow* FindFunction(language::TokenCode code) {
  return RowOf(kFunctionCatalogue, kFunctionIndex, code);
}

const StatementRow* FindStatement(language::TokenCode code) {
  return RowOf(kStatementCatalogue, kStatementIndex, code);
}

}  // namespace zepbc::compiler::builtins
