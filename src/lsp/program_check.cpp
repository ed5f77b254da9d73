/*
 * Runs the compiler over a program held in memory and turns what it reports into zero-based
 * diagnostics. It also chooses the target terminal a document is compiled for, from its settings
 * file or the client's preference. Each check builds its own session, work copy and listing, so no
 * state passes from one check to the next.
 */
#include "lsp/program_check.h"

#include <algorithm>

#include "compiler/compile_driver.h"
#include "settings/settings_file.h"

namespace zepbc::lsp {

namespace {

std::vector<ProgramDiagnostic> FromRecords(const compiler::Diagnostics& records) {
  std::vector<ProgramDiagnostic> diagnostics;
  for (const compiler::Diagnostic& record : records) {
    ProgramDiagnostic diagnostic{static_cast<std::size_t>(std::max(record.line, 1) - 1), std::nullopt, record.message};
    if (record.columns && record.columns->first > 0) {
      const auto first = static_cast<std::size_t>(record.columns->first - 1);
      // Columns 3 and 6 become 2 and 5. An end of 2 with a first of 3 gives the empty range 2 to 2
      // instead of a reversed one.
      diagnostic.columns = {first, std::max(first, static_cast<std::size_t>(record.columns->end - 1))};
    }
    diagnostics.push_back(std::move(diagnostic));
  }
  return diagnostics;
}

}  // namespace

std::vector<ProgramDiagnostic> CheckProgram(std::span<const std::uint8_t> programBytes,
                                            language::TargetTerminal target) {
  compiler::CompileSession session(target);
  compiler::MemoryWorkCopy source(compiler::MakeWorkCopy(programBytes));
  compiler::MemoryErrorListing listing;
  const compiler::CompileResult result = compiler::RunCompile(session, source, listing);
  switch (result.outcome) {
    case compiler::CompileOutcome::kLimitsExceeded:
      return {{0, std::nullopt, compiler::ReportAsUtf8(compiler::LimitationReport(result.statistics))}};
    case compiler::CompileOutcome::kPass1Errors:
    case compiler::CompileOutcome::kPass2Errors:
      return FromRecords(session.diagnostics());
    case compiler::CompileOutcome::kBuilt:
      break;
  }
  return {};
}

DocumentTarget TargetOfDocument(const std::optional<std::filesystem::path>& file,
                                std::optional<language::TargetTerminal> clientTarget) {
  DocumentTarget chosen{clientTarget.value_or(language::kDefaultTargetTerminal), std::nullopt};
  if (!file) return chosen;
  const settings::ProgramTarget found = settings::ReadProgramTarget(*file);
  // On an error the fallback chosen above stays in place, so the document can still be compiled.
  if (found.error) {
    chosen.settingsError = *found.error;
  } else if (found.target) {
    chosen.target = static_cast<language::TargetTerminal>(*found.target);
  }
  return chosen;
}

}  // namespace zepbc::lsp
