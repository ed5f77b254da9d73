/*
 * Makes a DebugProgram from bytes in one of two ways: by compiling source text in memory, or by
 * reading a finished object program. Only the first fills in variable names and source lines and
 * sets hasSource; the second leaves them at their defaults. Either way a failure carries a message
 * to show.
 */
#include "debugger/debug_program.h"

#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"

namespace zepbc::debugger {

namespace {

// The text by line: LF, CR LF or a lone CR ends a line, as the editor counts them.
std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
  // Starting with one line means empty input gives one empty line, and "A\n" gives "A" and "".
  std::vector<std::string> lines(1);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = static_cast<char>(bytes[at]);
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise count as a second line end.
      if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

base::Result<DebugProgram, ProgramFailure> CompileForDebug(const std::vector<std::uint8_t>& sourceBytes,
                                                           language::TargetTerminal target) {
  simulator::ProgramToRun built =
      simulator::CompileForRun(compiler::MakeWorkCopy(std::span<const std::uint8_t>(sourceBytes)), target);
  switch (built.compile.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      return ProgramFailure{compiler::ReportAsUtf8(compiler::LimitationReport(built.compile.statistics)),
                            built.compile.outcome};
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      return ProgramFailure{built.listing, built.compile.outcome};
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  // Only kBuilt gets past the switch, but built.program can still be empty, and it is dereferenced
  // just below.
  if (!built.program) return ProgramFailure{"The object program could not be read.", built.compile.outcome};
  DebugProgram program;
  program.program = std::move(*built.program);
  program.variables = std::move(built.variables);
  // Split from the bytes passed in, not from the work copy given to the compiler.
  program.sourceLines = SplitLines(sourceBytes);
  program.target = target;
  program.hasSource = true;
  return program;
}

base::Result<DebugProgram, ProgramFailure> ObjectProgramForDebug(const std::vector<std::uint8_t>& bytes,
                                                                 language::TargetTerminal target) {
  base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(bytes);
  // No compile took place here; kPass1Errors is just the default outcome of ProgramFailure, and
  // the message tells the reason.
  if (!read.ok()) return ProgramFailure{read.message(), compiler::CompileOutcome::kPass1Errors};
  DebugProgram program;
  program.program = std::move(read).value();
  program.target = target;
  return program;
}

}  // namespace zepbc::debugger
