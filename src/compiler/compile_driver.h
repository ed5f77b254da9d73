#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/compile_report.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"

namespace zepbc::compiler {

// Syntax Checking: pass 1 only. The listing holds the errors; without errors the caller
// shows StatisticsReport(statistics).
struct SyntaxCheckResult {
  bool ok = false;  // pass 1 found no error
  ProgramStatistics statistics;
};
SyntaxCheckResult RunSyntaxCheck(CompileSession& session, WorkCopySource& workCopy,
                                 ErrorListingSink& listing);

// Compile: pass 1, the limits (tested before the errors), pass 2.
enum class CompileOutcome {
  kLimitsExceeded,  // show LimitationReport(statistics); the listing is not shown
  kPass1Errors,     // show the listing (pass 1's)
  kPass2Errors,     // show the listing (recreated for pass 2: its label errors only)
  kBuilt,           // objectProgram holds the program
};
struct CompileResult {
  CompileOutcome outcome = CompileOutcome::kPass1Errors;
  ProgramStatistics statistics;
  std::optional<std::vector<std::uint8_t>> objectProgram;
};
CompileResult RunCompile(CompileSession& session, WorkCopySource& workCopy, ErrorListingSink& listing);

}  // namespace zepbc::compiler
