// The front end's hot paths one by one, each on the shape of input a real compile gives it:
// keyword lookup, the lexer over a whole program, symbol lookup, appending postfix entries,
// making the work copy and reading it line by line.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "codegen/postfix.h"
#include "compiler/lexer.h"
#include "compiler/source_reader.h"
#include "compiler/work_files.h"
#include "language/keyword_table.h"
#include "language/symbol_tables.h"

namespace {

namespace language = zepbc::language;
namespace compiler = zepbc::compiler;
using language::TargetTerminal;

// Text of `lines` lines in the mix programs have: keywords (IF, ON and OR among them),
// names with and without suffixes, numbers, strings, operators.
std::string ProgramText(int lines) {
  static constexpr std::string_view kLines[] = {
      "TOTAL& = TOTAL& + COUNT% * 3 - (PRICE% \\ 2) MOD 7\r\n",
      "IF TOTAL& > 1000 OR COUNT% < 5 THEN GOSUB REPORT\r\n",
      "ON COUNT% GOTO FIRST, SECOND, THIRD\r\n",
      "NAME$ = LEFT$(\"ITEM \" + STR$(COUNT%), 8)\r\n",
      "FOR INDEX = 1 TO 20 STEP 2\r\n",
      "PRINT NAME$; \" \"; TOTAL&, LEN(NAME$)\r\n",
      "WHILE COUNT% < 10 AND NOT DONE\r\n",
      "LOCATE 1, 2 : BEEP\r\n",
  };
  std::string text;
  for (int i = 0; i < lines; ++i) text += kLines[static_cast<std::size_t>(i) % std::size(kLines)];
  return text;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void BM_FindKeyword(benchmark::State& state) {
  // What the lexer asks for: keywords of every length and names that are none.
  static constexpr std::string_view kWords[] = {"IF",    "ON",     "OR",      "PRINT", "TOTAL",   "COUNT",
                                                "THEN",  "GOSUB",  "LOCATE",  "LEFT",  "INDEX",   "WHILE",
                                                "STR",   "NAME",   "AND",     "NOT",   "SET_TRIG2KEY", "REPORT"};
  for (auto _ : state) {
    for (std::string_view word : kWords) benchmark::DoNotOptimize(language::FindKeyword(word, TargetTerminal::kBirch));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kWords)));
}
BENCHMARK(BM_FindKeyword);

// Lexer diagnostics that only count: the benchmark program has no errors.
class CountingDiagnostics final : public compiler::LexerDiagnostics {
 public:
  void ReportLexError(std::string_view) override { ++errors; }
  void ReportPass2Error(std::string_view) override { ++errors; }
  int errors = 0;
};

void BM_LexProgram(benchmark::State& state) {
  const std::string text = ProgramText(10'000);
  std::int64_t tokens = 0;
  for (auto _ : state) {
    compiler::MemoryWorkCopy source(Bytes(text));
    language::CompilerState compilerState;
    language::SymbolTables tables;
    compiler::SourceReader reader;
    CountingDiagnostics diagnostics;
    compiler::Lexer lexer(compilerState, tables, reader, diagnostics);
    reader.Open(&source);
    lexer.StartPass();
    for (;;) {
      const language::Token next = lexer.NextToken();
      compilerState.currentToken = next.code;
      ++tokens;
      if (next.code == language::token::kEndOfFile) break;
    }
    if (diagnostics.errors != 0) state.SkipWithError("the benchmark program has lexer errors");
  }
  state.SetItemsProcessed(tokens);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LexProgram)->Unit(benchmark::kMicrosecond);

void BM_VariableFind(benchmark::State& state) {
  language::VariableTable table;
  std::vector<std::string> names;
  for (int i = 0; i < language::kVariableLimit; ++i) {
    names.push_back((i % 3 == 0 ? "QUANTITY_ON_HAND_" : "V") + std::to_string(i));
    table.Add(names.back(), 0);
  }
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(table.Find(name));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_VariableFind);

void BM_EntryListAppend(benchmark::State& state) {
  zepbc::codegen::EntryList list;
  for (auto _ : state) {
    list.count = 0;
    for (int i = 0; i < zepbc::codegen::kStatementItemLimit; ++i) list.Append({i, i, 0, 0});
    benchmark::DoNotOptimize(list.entries.data());
  }
  state.SetItemsProcessed(state.iterations() * zepbc::codegen::kStatementItemLimit);
}
BENCHMARK(BM_EntryListAppend);

void BM_MakeWorkCopy(benchmark::State& state) {
  const std::vector<std::uint8_t> text = Bytes(ProgramText(100'000));
  for (auto _ : state) benchmark::DoNotOptimize(compiler::MakeWorkCopy(text).data());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MakeWorkCopy)->Unit(benchmark::kMicrosecond);

void BM_SourceReaderLines(benchmark::State& state) {
  const std::string text = ProgramText(100'000);
  for (auto _ : state) {
    compiler::MemoryWorkCopy source(Bytes(text));
    compiler::SourceReader reader;
    reader.Open(&source);
    // The reader marks the end of the file by two 0xFF bytes at a line's end.
    for (;;) {
      const std::uint8_t* line = reader.Line();
      std::size_t at = 0;
      while (line[at] != '\n' && !(line[at] == 0xFF && line[at + 1] == 0xFF)) ++at;
      if (line[at] != '\n') break;
      reader.NextLine();
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SourceReaderLines)->Unit(benchmark::kMicrosecond);

}  // namespace
