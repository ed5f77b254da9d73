#include "compiler/builtins/builtins.h"

#include "compiler/builtins/call_parsing.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/builtins/special_forms.h"
#include "compiler/builtins/statement_catalogue.h"
#include "compiler/compile_session.h"

namespace zepbc::compiler::builtins {

namespace {

bool CompileFunctionRow(CompileSession& session, const FunctionRow& row) {
  switch (row.shape) {
    case CallShape::kInstr:
      return CompileInstr(session);
    case CallShape::kStringOfCharacters:
      return CompileStringOfCharacters(session);
    case CallShape::kTargetDependent:
      return CompileCall(session, FormForTarget(row.args, row.cedarArgs, session.target()), row.code);
    default:
      return CompileCall(session, row.args, row.code);
  }
}

}  // namespace

void CompileBuiltinStatement(CompileSession& session) {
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
    case CallShape::kMidStatement:
      // The function's call, which leaves its ")" current: the line then ends in an error.
      CompileCall(session, row->args, row->code);
      return;
    case CallShape::kCompound:
      CompileCompoundStatement(session, row->code);
      return;
    default:
      CompileStatementCall(session, row->args, row->callCode);
      return;
  }
}

bool CompileBuiltinFunction(CompileSession& session) {
  const FunctionRow* row = FindFunction(session.token());
  if (row == nullptr) {
    session.ReportSyntaxError();
    return false;
  }
  return CompileFunctionRow(session, *row);
}

}  // namespace zepbc::compiler::builtins
