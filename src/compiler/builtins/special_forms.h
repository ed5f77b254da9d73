#pragma once

// Handlers of the call forms with their own rules (special_forms.cpp) and of the statements
// chosen by a sub-keyword (compound_statements.cpp).

#include "language/token_codes.h"

namespace zepbc::compiler {
class CompileSession;
}  // namespace zepbc::compiler

namespace zepbc::compiler::builtins {

// Functions: entered on the keyword, true with the closing ")" current.
bool CompileInstr(CompileSession& session);
bool CompileStringOfCharacters(CompileSession& session);

// Statements: entered on the keyword, leave the first token after the statement current.
void CompileUpdateRecord(CompileSession& session);
void CompileDateTimeAssignment(CompileSession& session, language::TokenCode callCode);
// ENABLE, DISABLE, START, STOP, OFF and ON, by the keyword `statement`.
void CompileCompoundStatement(CompileSession& session, language::TokenCode statement);

}  // namespace zepbc::compiler::builtins
