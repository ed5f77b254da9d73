/*
 * Looks up the session's current token in the statement or function catalogue and hands the row to
 * the handler its shape calls for. A token without a row is a syntax error. Functions report
 * success through a bool, whereas statements return nothing and leave errors to the session. A
 * compile-time check over both catalogues backs the switches, so the shapes they reject cannot
 * occur in a row.
 */
#include "compiler/builtins/builtins.h"

#include "compiler/builtins/call_parsing.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/special_forms.h"
#include "compiler/builtins/statement_catalogue.h"
#include "compiler/compile_session.h"

namespace zepbc::compiler::builtins {

namespace {

// Every shape is handled by name, with no default: a new shape is a build error (-Wswitch)
// until its handler is written, never a plain call by accident.
bool CompileFunctionRow(CompileSession& session, const FunctionRow& row) {
  switch (row.shape) {
    case CallShape::kPlain:
      return CompileCall(session, row.args, row.code);
    case CallShape::kInstr:
      return CompileInstr(session);
    case CallShape::kStringOfCharacters:
      return CompileStringOfCharacters(session);
    case CallShape::kTargetDependent:
      return CompileCall(session, FormForTarget(row.args, row.cedarArgs, session.target()), row.code);
    case CallShape::kUpdateRecord:
    case CallShape::kAssignment:
    case CallShape::kMidStatement:
    case CallShape::kCompound:
      break;  // statement shapes: no function row has one
  }
  // Keeps a result for the shapes that break out of the switch; the static_assert below rules them
  // out for function rows.
  session.ReportSyntaxError();
  return false;
}

// kPlain and kTargetDependent are in neither this set nor the next, so rows of both catalogues may
// use them.
constexpr bool IsStatementOnly(CallShape shape) {
  return shape == CallShape::kUpdateRecord || shape == CallShape::kAssignment || shape == CallShape::kMidStatement ||
         shape == CallShape::kCompound;
}
constexpr bool IsFunctionOnly(CallShape shape) {
  return shape == CallShape::kInstr || shape == CallShape::kStringOfCharacters;
}

// Evaluated while compiling, so a misplaced shape stops the build and costs nothing at run time.
constexpr bool RowsUseTheirOwnShapes() {
  for (const FunctionRow& row : kFunctionCatalogue) {
    if (IsStatementOnly(row.shape)) return false;
  }
  for (const StatementRow& row : kStatementCatalogue) {
    if (IsFunctionOnly(row.shape)) return false;
  }
  return true;
}
static_assert(RowsUseTheirOwnShapes(), "a catalogue row has a shape of the other catalogue");

}  // namespace

void CompileBuiltinStatement(CompileSession& session) {
  // The lookup uses the current token, so the statement's keyword must not have been passed yet.
  const StatementRow* row = FindStatement(session.token());
  if (row == nullptr) {
    session.ReportSyntaxError();
    return;
  }
  switch (row->shape) {
    case CallShape::kTargetDependent:
      CompileStatementCall(session, FormForTarget(row->args, row->cedarArgs, session.target()),
                           row->callCode);
      return;
    case CallShape::kUpdateRecord:
      CompileUpdateRecord(session);
      return;
    case CallShape::kAssignment:
      CompileDateTimeAssignment(session, row->callCode);
      return;
    // Uses CompileCall, not CompileStatementCall, and passes the row's code, not its callCode. The
    // bool it returns is dropped.
    case CallShape::kMidStatement:
      // The function's call, which leaves its ")" current: the line then ends in an error.
      CompileCall(session, row->args, row->code);
      return;
    // Passes the keyword's own code, because the call to make is known only once the next word is
    // read.
    case CallShape::kCompound:
      CompileCompoundStatement(session, row->code);
      return;
    case CallShape::kPlain:
      CompileStatementCall(session, row->args, row->callCode);
      return;
    case CallShape::kInstr:
    case CallShape::kStringOfCharacters:
      break;  // function shapes: no statement row has one
  }
  session.ReportSyntaxError();
}

bool CompileBuiltinFunction(CompileSession& session) {
  // The pointer is tested before CompileFunctionRow takes the row by reference.
  const FunctionRow* row = FindFunction(session.token());
  if (row == nullptr) {
    session.ReportSyntaxError();
    return false;
  }
  return CompileFunctionRow(session, *row);
}

}  // namespace zepbc::compiler::builtins
