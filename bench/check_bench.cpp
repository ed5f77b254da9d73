// Syntax Checking (pass 1) of generated programs: lines per second, and how the cost grows
// with the program (pass 1 keeps counting beyond the limits, so 100,000 lines run whole).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/compile_driver.h"
#include "generated_program.h"
#include "compiler/work_files.h"

namespace {

using zepbc::compiler::CompileSession;

// A program of `lines` source lines, ten to a unit.
std::vector<std::uint8_t> GeneratedProgram(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 24);
  for (int unit = 0; unit * 10 < lines; ++unit) text += zepbc::bench::GeneratedUnit(unit);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void BM_SyntaxCheck(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  zepbc::compiler::MemoryWorkCopy source(GeneratedProgram(lines));
  zepbc::compiler::MemoryErrorListing listing;
  CompileSession session(zepbc::language::TargetTerminal::kBirch);
  for (auto _ : state) {
    const zepbc::compiler::SyntaxCheckResult result =
        zepbc::compiler::RunSyntaxCheck(session, source, listing);
    if (!result.ok) state.SkipWithError(listing.Text().substr(0, 200).c_str());
    benchmark::DoNotOptimize(result.statistics.parsingLines);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["lines"] = lines;
}

BENCHMARK(BM_SyntaxCheck)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
