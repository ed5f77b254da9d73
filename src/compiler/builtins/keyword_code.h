#pragma once

#include <string_view>

#include "language/keyword_table.h"

namespace zepbc::compiler::builtins {

// The code of a keyword, looked up in the keyword table while the catalogues are compiled:
// a catalogue row names its keyword as the table spells it, and a name the table does not
// hold stops the build instead of reaching a handler. The Cedar-only words count too.
consteval language::TokenCode KeywordCode(std::string_view name) {
  const language::KeywordRow* row = language::FindKeyword(name, language::TargetTerminal::kCedar);
  if (row == nullptr) throw "not a keyword of the keyword table";
  return row->code;
}

}  // namespace zepbc::compiler::builtins
