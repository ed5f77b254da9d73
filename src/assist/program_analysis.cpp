/*
 * Runs the compiler over an editor's text held in memory. Each function makes its own work copy of
 * the text; the pass 1 variants hand the caller a new session to own, differing in what they set
 * before the pass, and RunPass2 carries on with a session that RunPass1 returned.
 */
#include "assist/program_analysis.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "compiler/work_files.h"

namespace zepbc::assist::detail {

namespace {

compiler::MemoryWorkCopy WorkCopyOf(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return compiler::MemoryWorkCopy(compiler::MakeWorkCopy(std::span(bytes, text.size())));
}

}  // namespace

std::unique_ptr<compiler::CompileSession> RunPass1(std::string_view text, language::TargetTerminal target) {
  auto session = std::make_unique<compiler::CompileSession>(target);
  compiler::MemoryWorkCopy workCopy = WorkCopyOf(text);
  session->RunPass(language::CompilePass::kPass1, &workCopy, nullptr);
  return session;
}

std::unique_ptr<compiler::CompileSession> RunPass1ForTables(std::string_view text, language::TargetTerminal target) {
  auto session = std::make_unique<compiler::CompileSession>(target);
  // Has to come before RunPass, which is when errors would be recorded.
  session->SetDiagnosticsKept(false);
  compiler::MemoryWorkCopy workCopy = WorkCopyOf(text);
  session->RunPass(language::CompilePass::kPass1, &workCopy, nullptr, compiler::CompileSession::Pass1Use::kAlone);
  return session;
}

std::unique_ptr<compiler::CompileSession> RunPass1OfPart(std::string_view text, language::TargetTerminal target,
                                                         compiler::CompileSession::Pass1Seed seed) {
  auto session = std::make_unique<compiler::CompileSession>(target);
  // The names must be in place before the pass reads its first line. Diagnostics stay on here,
  // unlike in RunPass1ForTables.
  session->SetPass1Seed(std::move(seed));
  compiler::MemoryWorkCopy workCopy = WorkCopyOf(text);
  session->RunPass(language::CompilePass::kPass1, &workCopy, nullptr, compiler::CompileSession::Pass1Use::kAlone);
  return session;
}

// `text` must be the text pass 1 read, since the session still holds that pass's tokens and
// tables.
void RunPass2(compiler::CompileSession& session, std::string_view text) {
  compiler::MemoryWorkCopy workCopy = WorkCopyOf(text);
  session.RunPass(language::CompilePass::kPass2, &workCopy, nullptr);
}

}  // namespace zepbc::assist::detail
