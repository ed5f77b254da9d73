#pragma once

// The entry points of the built-in statement and function catalogues. The statement
// dispatchers call CompileBuiltinStatement when a statement starts with a built-in keyword;
// the expression parser calls CompileBuiltinFunction from its numeric or string operand when
// the operand is a built-in function of the kind it expects.

#include <optional>

#include "compiler/builtins/result_kind.h"
#include "language/token_codes.h"

namespace zepbc::compiler {
class CompileSession;
}  // namespace zepbc::compiler

namespace zepbc::compiler::builtins {

// Whether `code` starts a built-in statement: every row of the statement catalogue, with the
// compound statements ENABLE, DISABLE, START, STOP, OFF and ON, DATE = and TIME =, and MID.
bool IsBuiltinStatement(language::TokenCode code);

// Whether the built-in statement `code` may follow THEN or ELSE of a single-line IF. False
// for ON, DISABLE, RESTART, LOCK, UNLOCK, VERSION and the extended statements (512 and up),
// and for every code that is no built-in statement.
bool BuiltinStatementMayFollowThen(language::TokenCode code);

// Compiles the built-in statement whose keyword is the current token. Returns with the first
// token after the statement as the current token (on a failure that reported nothing, the
// token where the parse stopped), so that the dispatcher then checks for the line's end.
void CompileBuiltinStatement(CompileSession& session);

// The result kind of the built-in function `code`, or nothing when it is no function.
std::optional<ResultKind> BuiltinFunctionResult(language::TokenCode code);

// Compiles the call of the built-in function whose keyword is the current token, after the
// expression parser recorded that keyword with the enclosing owner. Returns true with the
// call's last token as the current token (its ")", or the keyword of a call without
// arguments); false when the call was rejected (the enclosing expression fails).
bool CompileBuiltinFunction(CompileSession& session);

}  // namespace zepbc::compiler::builtins
