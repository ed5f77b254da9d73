#pragma once

#include "language/token_codes.h"

namespace zepbc::compiler {

class CompileSession;

// The one place where the front end meets the built-in catalogues.
bool IsNumericFunction(language::TokenCode code);
bool IsStringFunction(language::TokenCode code);
// Compiles a function call whose keyword is current (already recorded by the caller).
bool CompileFunction(CompileSession& session);
bool IsBuiltinStatement(language::TokenCode code);
bool BuiltinMayFollowThen(language::TokenCode code);
void CompileBuiltinStatement(CompileSession& session);

}  // namespace zepbc::compiler
