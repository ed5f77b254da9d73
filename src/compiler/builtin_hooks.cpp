/*
 * Forwards the front end's questions and compile requests about built-ins to the builtins
 * namespace. The two function tests compare the same lookup with different result kinds, so a code
 * can pass at most one of them.
 */
#include "compiler/builtin_hooks.h"

#include "compiler/builtins/builtins.h"

namespace zepbc::compiler {

bool IsNumericFunction(language::TokenCode code) {
  return builtins::BuiltinFunctionResult(code) == builtins::ResultKind::kNumber;
}

bool IsStringFunction(language::TokenCode code) {
  return builtins::BuiltinFunctionResult(code) == builtins::ResultKind::kString;
}

bool CompileFunction(CompileSession& session) { return builtins::CompileBuiltinFunction(session); }

bool IsBuiltinStatement(language::TokenCode code) { return builtins::IsBuiltinStatement(code); }

bool BuiltinMayFollowThen(language::TokenCode code) {
  return builtins::BuiltinStatementMayFollowThen(code);
}

void CompileBuiltinStatement(CompileSession& session) { builtins::CompileBuiltinStatement(session); }

}  // namespace zepbc::compiler
