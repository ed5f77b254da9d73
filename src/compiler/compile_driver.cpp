/*
 * Runs a compile as far as its results allow: the syntax check stops after pass 1, and the full
 * compile enters pass 2 only within the limits and without errors.
 */
#include "compiler/compile_driver.h"

namespace zepbc::compiler {

using language::CompilePass;

SyntaxCheckResult RunSyntaxCheck(CompileSession& session, WorkCopySource& workCopy,
                                 ErrorListingSink& listing) {
  session.RunPass(CompilePass::kPass1, &workCopy, &listing, CompileSession::Pass1Use::kAlone);
  return {session.state().pass1Ok, StatisticsOf(session)};
}

CompileResult RunCompile(CompileSession& session, WorkCopySource& workCopy, ErrorListingSink& listing) {
  CompileResult result;
  session.RunPass(CompilePass::kPass1, &workCopy, &listing);
  result.statistics = StatisticsOf(session);
  if (!result.statistics.WithinLimits()) {
    result.outcome = CompileOutcome::kLimitsExceeded;
    return result;
  }
  if (!session.state().pass1Ok) {
    result.outcome = CompileOutcome::kPass1Errors;
    return result;
  }
  session.RunPass(CompilePass::kPass2, &workCopy, &listing);
  // An empty ObjectProgram() counts as a failure too, even with no error flagged, so kBuilt comes
  // only with a program.
  if (session.state().pass2Failed || !session.ObjectProgram()) {
    result.outcome = CompileOutcome::kPass2Errors;
    return result;
  }
  result.outcome = CompileOutcome::kBuilt;
  // A copy; the session keeps its own.
  result.objectProgram = session.ObjectProgram();
  return result;
}

}  // namespace zepbc::compiler
