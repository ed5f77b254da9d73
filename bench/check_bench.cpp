// Syntax Checking (pass 1) of generated programs: lines per second, and how the cost grows
// with the program (pass 1 keeps counting beyond the limits, so 100,000 lines run whole).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/compile_driver.h"
#include "compiler/work_files.h"

namespace {

using zepbc::compiler::CompileSession;

// A program of `lines` source lines mixing the core statements: blocks, loops, labels,
// assignments, PRINT and string constants. Every ten lines form one balanced unit.
std::vector<std::uint8_t> GeneratedProgram(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 24);
  for (int unit = 0; unit * 10 < lines; ++unit) {
    const std::string n = std::to_string(unit % 50);
    text += "L" + std::to_string(unit) + ":\r\n";
    text += "FOR I = 1 TO 10 STEP 2\r\n";
    text += "  A" + n + " = A" + n + " + I * (B - 3) / 2\r\n";
    text += "  IF A" + n + " > 100 AND B <> 2 THEN\r\n";
    text += "    PRINT \"big\"; A" + n + ", B\r\n";
    text += "  ELSE IF B = 1 THEN\r\n";
    text += "    S$ = \"one\" + T$\r\n";
    text += "  END IF\r\n";
    text += "NEXT I\r\n";
    text += "IF B = 0 THEN GOTO L" + std::to_string(unit) + " ELSE B = B - 1\r\n";
  }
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
