/*
 * Maps a statement's first token to the function that compiles it. ClassifyStatement decides
 * whether the token may start a statement for the given dispatcher, and CompileStatement then runs
 * the handler without repeating that check, so classification has to come first. Both try
 * variables, then the core table, then the built-in statements. DispatchThenElse does the two
 * steps together for its own smaller set.
 */
#include <algorithm>

#include "compiler/builtin_hooks.h"
#include "compiler/compile_session.h"
#include "compiler/statements.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::TokenCode;

namespace {

using Handler = void (*)(CompileSession&);

// Only ClassifyStatement reads kind and mayFollowThen; CompileStatement needs just the handler.
struct CoreStatement {
  TokenCode code;
  Handler handler;
  StatementKind kind;
  bool mayFollowThen;  // accepted by the THEN/ELSE dispatcher
};

// Gives CompileEnd the Handler signature for its table row. CompileStatement takes END before the
// table lookup, because it must pass on its own dispatcher and not a fixed kLine.
void CompileEndStatement(CompileSession& session) { CompileEnd(session, Dispatcher::kLine); }

// The statements the front end compiles itself; the built-in ones come from the catalogues.
constexpr CoreStatement kCoreStatements[] = {
    {token::kIf, CompileIf, StatementKind::kContinuing, false},
    {token::kElse, CompileElse, StatementKind::kContinuing, false},
    {token::kLabel, CompileLabelDefinition, StatementKind::kContinuing, false},
    {token::kEnd, CompileEndStatement, StatementKind::kStatement, true},
    {token::kFor, CompileFor, StatementKind::kStatement, false},
    {token::kNext, CompileNext, StatementKind::kStatement, false},
    {token::kWhile, CompileWhile, StatementKind::kStatement, false},
    {token::kWend, CompileWend, StatementKind::kStatement, false},
    {token::kExit, CompileExit, StatementKind::kStatement, true},
    {token::kGoto, CompileGoto, StatementKind::kStatement, true},
    {token::kGosub, CompileGosub, StatementKind::kStatement, true},
    {token::kReturn, CompileReturn, StatementKind::kStatement, true},
    {token::kSub, CompileSub, StatementKind::kStatement, false},
    {token::kDim, CompileDim, StatementKind::kStatement, false},
    {token::kPrint, CompilePrint, StatementKind::kStatement, true},
    {token::kInput, CompileInput, StatementKind::kStatement, true},
    {token::kLocate, CompileLocate, StatementKind::kStatement, true},
};

// Null means the code is not a core statement and may still be a built-in one.
const CoreStatement* FindCore(TokenCode code) {
  const auto* found = std::find_if(std::begin(kCoreStatements), std::end(kCoreStatements),
                                   [code](const CoreStatement& row) { return row.code == code; });
  return found == std::end(kCoreStatements) ? nullptr : found;
}

}  // namespace

StatementKind ClassifyStatement(TokenCode code, Dispatcher dispatcher) {
  const bool thenElse = dispatcher == Dispatcher::kThenElse;
  if (language::IsVariableOrArray(code)) return StatementKind::kStatement;  // assignment
  if (const CoreStatement* row = FindCore(code)) {
    // The refusal is final, and the built-in statements are not asked: FOR after THEN gives kNone,
    // while GOTO goes on to its row's kind.
    if (thenElse && !row->mayFollowThen) return StatementKind::kNone;
    return row->kind;
  }
  if (IsBuiltinStatement(code) && (!thenElse || BuiltinMayFollowThen(code))) {
    return StatementKind::kStatement;
  }
  return StatementKind::kNone;
}

void CompileStatement(CompileSession& session, Dispatcher dispatcher) {
  const TokenCode code = session.token();
  if (language::IsVariableOrArray(code)) return CompileAssignment(session);
  if (code == token::kEnd) return CompileEnd(session, dispatcher);
  if (const CoreStatement* row = FindCore(code)) return row->handler(session);
  // Whatever is left is taken for a built-in statement untested, which relies on the earlier
  // ClassifyStatement.
  CompileBuiltinStatement(session);
}

void DispatchThenElse(CompileSession& session) {
  if (ClassifyStatement(session.token(), Dispatcher::kThenElse) == StatementKind::kNone) {
    session.ReportSyntaxError();
    return;
  }
  CompileStatement(session, Dispatcher::kThenElse);
}

}  // namespace zepbc::compiler
