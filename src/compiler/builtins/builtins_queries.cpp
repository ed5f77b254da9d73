/*
 * Answers questions about a token code from its catalogue row alone and compiles nothing; a code
 * without a row gives false or an empty optional.
 */
#include "compiler/builtins/builtins.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/statement_catalogue.h"

namespace zepbc::compiler::builtins {

bool IsBuiltinStatement(language::TokenCode code) { return FindStatement(code) != nullptr; }

bool BuiltinStatementMayFollowThen(language::TokenCode code) {
  const StatementRow* row = FindStatement(code);
  // The null test comes first because `row` is dereferenced next.
  return row != nullptr && row->afterThen == kAfterThen;
}

std::optional<ResultKind> BuiltinFunctionResult(language::TokenCode code) {
  const FunctionRow* row = FindFunction(code);
  if (row == nullptr) return std::nullopt;
  return row->result;
}

}  // namespace zepbc::compiler::builtins
