#pragma once

// A BASIC program compiled in memory to be run: both passes, as Compile does, and the names
// of its variables from the same compile.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codegen/object_reader.h"
#include "compiler/compile_driver.h"
#include "compiler/diagnostics.h"
#include "language/target_terminal.h"
#include "simulator/variables.h"

namespace zepbc::simulator {

struct ProgramToRun {
  compiler::CompileResult compile;     // outcome, statistics and the object program's bytes
  std::string listing;                 // the error listing when it did not build
  compiler::Diagnostics diagnostics;   // the same errors as records
  std::optional<codegen::ObjectProgram> program;
  std::vector<NamedVariable> variables;
};

// `workCopy` is the work copy as Compile reads it (compiler::MakeWorkCopy of the text).
ProgramToRun CompileForRun(std::vector<std::uint8_t> workCopy, language::TargetTerminal target);

}  // namespace zepbc::simulator
