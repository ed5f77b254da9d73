// Compiling a program of 1,000 parsing lines (the compiler's limit): both passes and the
// object program built in memory, nothing written to disk.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/compile_driver.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"
#include "language/symbol_tables.h"

namespace {

using zepbc::language::kParsingLineLimit;

// A mix of the statements programs are made of: assignments with expressions, arrays,
// function calls, PRINT lists, single-line and block IFs, loops. A FOR takes two parsing
// lines; the STOP at the end takes the last one.
std::string ThousandLineProgram() {
  const std::vector<std::pair<const char*, int>> block = {
      {"TOTAL& = TOTAL& + COUNT% * 3 - (PRICE% \\ 2) MOD 7\r\n", 1},
      {"NAME$ = LEFT$(\"ITEM \" + STR$(COUNT%), 8)\r\n", 1},
      {"IF TOTAL& > 1000 AND COUNT% < 5 THEN GOSUB REPORT\r\n", 2},
      {"FOR I% = 1 TO 20 STEP 2\r\n", 2},
      {"TABLE%(I%) = ABS(I% - 10) ^ 2\r\n", 1},
      {"NEXT I%\r\n", 1},
      {"WHILE COUNT% < 10\r\n", 1},
      {"COUNT% = COUNT% + 1\r\n", 1},
      {"WEND\r\n", 1},
      {"LOCATE 1, 2\r\n", 1},
      {"PRINT NAME$; \" \"; TOTAL&, LEN(NAME$)\r\n", 1},
      {"IF COUNT% = 1 THEN\r\n", 1},
      {"PRICE% = -PRICE%\r\n", 1},
      {"ELSE IF COUNT% = 2 THEN\r\n", 2},
      {"PRICE% = PRICE% * 2\r\n", 1},
      {"ELSE\r\n", 1},
      {"PRICE% = 0\r\n", 1},
      {"END IF\r\n", 1},
  };
  std::string text = "DIM TABLE%(20), GRID$(3, 4)\r\nGOTO MAIN\r\nREPORT:\r\nPRINT \"REPORT\"\r\nRETURN\r\nMAIN:\r\n";
  int parsingLines = 6;
  int blockLines = 0;
  for (const auto& [line, lines] : block) blockLines += lines;
  // Whole blocks, so that every loop and IF is closed, then simple lines up to the limit
  // (the last parsing line is the final STOP).
  while (parsingLines + blockLines <= kParsingLineLimit - 1) {
    for (const auto& [line, lines] : block) text += line;
    parsingLines += blockLines;
  }
  for (; parsingLines < kParsingLineLimit - 1; ++parsingLines) text += "COUNT% = 0\r\n";
  return text;
}

void BM_CompileThousandParsingLines(benchmark::State& state) {
  const std::string text = ThousandLineProgram();
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  std::size_t objectSize = 0;
  for (auto _ : state) {
    zepbc::compiler::CompileSession session(zepbc::language::TargetTerminal::kBirch);
    zepbc::compiler::MemoryWorkCopy source(bytes);
    zepbc::compiler::MemoryErrorListing listing;
    const zepbc::compiler::CompileResult result = zepbc::compiler::RunCompile(session, source, listing);
    if (result.outcome != zepbc::compiler::CompileOutcome::kBuilt || !result.objectProgram) {
      state.SkipWithError(("the benchmark program did not compile: " + listing.Text()).c_str());
      break;
    }
    if (result.statistics.parsingLines != kParsingLineLimit) {
      state.SkipWithError("the benchmark program does not have 1,000 parsing lines");
      break;
    }
    objectSize = result.objectProgram->size();
    benchmark::DoNotOptimize(result.objectProgram->data());
  }
  state.counters["objectBytes"] = static_cast<double>(objectSize);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_CompileThousandParsingLines)->Unit(benchmark::kMicrosecond);

}  // namespace
