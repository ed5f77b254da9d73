#include "compiler/builtin_hooks.h"

#include "compiler/builtins/builtins.h"

namespace zepbc::compiler {

bool IsNumericFunction(language::TokenCode code) {
  return builtins::BuiltinFunctionResult(code) == builtins::ResultKind::kNumber;
}

bool IsStringFunction(language::TokenCode code) {
  return builtins::BuiltinFunctionResult(code) == builtins::ResultKind::kString;
}

// The catalogues' handlers are not in yet: a built-in function is no operand so far.
bool CompileFunction(CompileSession&) { return false; }

// Until the catalogues' handlers are in, a built-in keyword is no statement.
bool IsBuiltinStatement(language::TokenCode) { return false; }

bool BuiltinMayFollowThen(language::TokenCode code) {
  return builtins::BuiltinStatementMayFollowThen(code);
}

void CompileBuiltinStatement(CompileSession&) {}

}  // namespace zepbc::compiler
