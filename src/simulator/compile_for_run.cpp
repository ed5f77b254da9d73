/*
 * Runs one compile over an in-memory work copy and gathers its listing, diagnostics, decoded
 * program and variable names into one result.
 */
#include "simulator/compile_for_run.h"

#include "compiler/compile_session.h"
#include "compiler/work_files.h"

namespace zepbc::simulator {

ProgramToRun CompileForRun(std::vector<std::uint8_t> workCopy, language::TargetTerminal target) {
  compiler::CompileSession session(target);
  // Copied before the move below empties workCopy; the variable spelling at the end still needs
  // the text.
  const std::string text(workCopy.begin(), workCopy.end());
  compiler::MemoryWorkCopy source(std::move(workCopy));
  compiler::MemoryErrorListing listing;
  ProgramToRun result;
  result.compile = compiler::RunCompile(session, source, listing);
  result.listing = listing.Text();
  result.diagnostics = session.diagnostics();
  if (result.compile.outcome == compiler::CompileOutcome::kBuilt && result.compile.objectProgram) {
    base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(*result.compile.objectProgram);
    // When the bytes cannot be read back, program stays empty although the outcome is still
    // kBuilt.
    if (read.ok()) result.program = std::move(read).value();
    result.variables = NamedVariables(session.tables());
    SpellIntegersAsWritten(result.variables, text);
  }
  return result;
}

}  // namespace zepbc::simulator
