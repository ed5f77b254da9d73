#pragma once

#include <string_view>

#include "language/keyword_table.h"

namespace zepbc::compiler::builtins {

// The code of a keyword, looked up in the keyword table while the catalogues are compiled:
// a catalogue row names its keyword as the table spells it, and a name the table does not
// hold stops the build instead of reaching a handler. The Cedar-only words count too.
consteval language::TokenCode KeywordCode(std::string_view name) {
  // A plain scan, not FindKeyword: gcc refuses to compare a table row's address with null in
  // a constant expression when the sanitizers are on.
  for (const language::KeywordRow& row : language::kKeywordTable) {
    if (row.name == name) return row.code;
  }
  throw "not a keyword of the keyword table";
}

}  // namespace zepbc::compiler::builtins
