#pragma once

#include "language/token_codes.h"

namespace zepbc::compiler {

class CompileSession;

// Which dispatcher a statement reaches: the pass driver's (first statement of a line, and
// after ELSE IF ... THEN or a label definition) or the one for the statement after THEN
// and ELSE of a single-line IF, which knows a smaller set.
enum class Dispatcher { kLine, kThenElse };

// The handler kinds the pass driver treats differently.
enum class StatementKind {
  kNone,          // no statement: "Syntax error."
  kStatement,     // must end the line
  kContinuing,    // ELSE, IF and label definitions: a further statement may follow
};

// What the current token starts for `dispatcher`.
StatementKind ClassifyStatement(language::TokenCode code, Dispatcher dispatcher);
// Compiles the statement whose first token is current (ClassifyStatement said it is one).
void CompileStatement(CompileSession& session, Dispatcher dispatcher);
// The THEN/ELSE dispatcher: a statement it does not accept is "Syntax error.".
void DispatchThenElse(CompileSession& session);

// Control-flow and structure statements.
void CompileIf(CompileSession& session);
void CompileElse(CompileSession& session);
void CompileEnd(CompileSession& session, Dispatcher dispatcher);
void CompileFor(CompileSession& session);
void CompileNext(CompileSession& session);
void CompileWhile(CompileSession& session);
void CompileWend(CompileSession& session);
void CompileExit(CompileSession& session);
void CompileGoto(CompileSession& session);
void CompileGosub(CompileSession& session);
void CompileReturn(CompileSession& session);
void CompileSub(CompileSession& session);
void CompileLabelDefinition(CompileSession& session);

// DIM, assignment, PRINT, INPUT and LOCATE.
void CompileDim(CompileSession& session);
void CompileAssignment(CompileSession& session);
void CompilePrint(CompileSession& session);
void CompileInput(CompileSession& session);
void CompileLocate(CompileSession& session);

}  // namespace zepbc::compiler
