// The language service on a program at the parsing-line limit: what the editor pays on each
// pause (diagnostics) and on each completion request at the program's last line.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "assist/language_service.h"
#include "compiler/compile_driver.h"
#include "compiler/work_files.h"
#include "generated_program.h"

namespace {

using zepbc::language::TargetTerminal;

// Counts by running a full syntax check instead of counting newlines, because one source line can
// take several parsing lines. Session, work copy and listing are new on each call, so no trial
// affects the next.
std::int32_t ParsingLines(const std::string& text) {
  zepbc::compiler::CompileSession session(TargetTerminal::kBirch);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  zepbc::compiler::MemoryWorkCopy workCopy(zepbc::compiler::MakeWorkCopy(std::span(bytes, text.size())));
  zepbc::compiler::MemoryErrorListing listing;
  return zepbc::compiler::RunSyntaxCheck(session, workCopy, listing).statistics.parsingLines;
}

// As many units as fit, filled up with assignments to exactly 1000 parsing lines (the
// final STOP's included), ending in the line being typed.
const std::string& MaximalProgram() {
  // Built once, on the first call, and then shared by the benchmarks. Each trial checks the whole
  // text again, so repeating this per benchmark would be costly.
  static const std::string program = [] {
    constexpr std::string_view kTyped = "X = A";
    std::string text;
    for (int unit = 0;; ++unit) {
      const std::string next = text + zepbc::bench::GeneratedUnit(unit);
      // The typed line is part of every trial, so the limit applies to the finished text. A unit
      // that overshoots is dropped whole, which keeps its loops and IFs closed.
      if (ParsingLines(next + std::string(kTyped)) > zepbc::language::kParsingLineLimit) break;
      text = next;
    }
    while (ParsingLines(text + std::string(kTyped)) < zepbc::language::kParsingLineLimit) text += "B = B + 1\r\n";
    return text + std::string(kTyped);
  }();
  return program;
}

zepbc::assist::Position LastLineEnd(const std::string& text) {
  std::int32_t line = 0;
  for (char c : text) line += c == '\n' ? 1 : 0;
  const auto column = static_cast<std::int32_t>(text.size() - text.rfind('\n') - 1);
  return {line, column};
}

void BM_AssistDiagnostics(benchmark::State& state) {
  const std::string& program = MaximalProgram();
  for (auto _ : state) {
    const auto diagnostics = zepbc::assist::Diagnose({program, TargetTerminal::kBirch});
    if (!diagnostics.empty()) state.SkipWithError(diagnostics.front().message.c_str());
    benchmark::DoNotOptimize(diagnostics.data());
  }
  // Runs after the timed loop, so this extra check adds nothing to the measured time.
  state.counters["parsing_lines"] = ParsingLines(program);
}

void BM_AssistCompletionAtLastLine(benchmark::State& state) {
  const std::string& program = MaximalProgram();
  const zepbc::assist::Position end = LastLineEnd(program);
  std::size_t items = 0;
  for (auto _ : state) {
    const auto list = zepbc::assist::Complete({program, TargetTerminal::kBirch}, end);
    items = list.items.size();
    benchmark::DoNotOptimize(list.items.data());
  }
  if (items == 0) state.SkipWithError("no completion offered");
  state.counters["items"] = static_cast<double>(items);
}

void BM_AssistSignatureAtLastLine(benchmark::State& state) {
  // Leaves the call open after its first comma, so the last line is "X = A + LEFT$(S$, " and the
  // cursor stands at column 18, where the second argument would begin.
  const std::string program = MaximalProgram() + " + LEFT$(S$, ";
  const zepbc::assist::Position end = LastLineEnd(program);
  for (auto _ : state) {
    const auto help = zepbc::assist::Signatures({program, TargetTerminal::kBirch}, end);
    if (!help) state.SkipWithError("no signature");
    benchmark::DoNotOptimize(help);
  }
}

BENCHMARK(BM_AssistDiagnostics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssistCompletionAtLastLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssistSignatureAtLastLine)->Unit(benchmark::kMicrosecond);

}  // namespace
