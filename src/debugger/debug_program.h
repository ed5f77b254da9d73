#pragma once

// A program ready to be debugged: its object program, the names of its variables and its
// source text by line, from one compile in memory as `zepbc run` makes it; or an object
// program alone (.zep), whose variables have only slots.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "codegen/object_reader.h"
#include "compiler/compile_driver.h"
#include "language/target_terminal.h"
#include "simulator/variables.h"

namespace zepbc::debugger {

struct DebugProgram {
  codegen::ObjectProgram program;
  std::vector<simulator::NamedVariable> variables;  // empty for an object program alone
  std::vector<std::string> sourceLines;             // the text by line (index 0 is line 1)
  language::TargetTerminal target = language::kDefaultTargetTerminal;
  bool hasSource = false;  // compiled here: names and source text are known
};

// Why a program could not be debugged: compile errors with their listing, or the limits.
struct ProgramFailure {
  std::string message;  // the listing (or the limitation report) as `zepbc compile` shows it
  compiler::CompileOutcome outcome = compiler::CompileOutcome::kPass1Errors;
};

// Compiles a program's bytes (as read from its .bas file) for the target.
base::Result<DebugProgram, ProgramFailure> CompileForDebug(const std::vector<std::uint8_t>& sourceBytes,
                                                           language::TargetTerminal target);
// An object program's bytes (.zep).
base::Result<DebugProgram, ProgramFailure> ObjectProgramForDebug(const std::vector<std::uint8_t>& bytes,
                                                                 language::TargetTerminal target);

}  // namespace zepbc::debugger
