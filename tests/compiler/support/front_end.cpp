/*
 * Gives the compiler tests a short way from program text to results, either of a whole syntax
 * check or of the lexer alone. Text is first made into a work copy, and the syntax check then runs
 * in a fresh session whose outcome is gathered into one record. The token path sets up no session:
 * it wires state, tables, reader and lexer together itself and drives them in a loop, standing in
 * for the parser.
 */
#include "front_end.h"

#include "compiler/compile_driver.h"
#include "compiler/lexer.h"
#include "compiler/messages.h"
#include "compiler/source_reader.h"
#include "compiler/work_files.h"

namespace zepbc::compiler::testing {

std::vector<std::uint8_t> WorkCopyOf(std::string_view text) {
  // Empty text still yields the two bytes CR LF, so even an empty program has one line.
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return MakeWorkCopy(bytes);
}

CheckRun CheckRaw(std::vector<std::uint8_t> bytes, language::TargetTerminal target) {
  CheckRun run;
  // The run owns the session, so a test can still read its symbol tables after the source and
  // listing here are gone.
  run.session = std::make_unique<CompileSession>(target);
  MemoryWorkCopy source(std::move(bytes));
  MemoryErrorListing listing;
  const SyntaxCheckResult result = RunSyntaxCheck(*run.session, source, listing);
  run.listing = listing.Text();
  run.ok = result.ok;
  run.statistics = result.statistics;
  return run;
}

CheckRun Check(std::string_view text, language::TargetTerminal target) {
  return CheckRaw(WorkCopyOf(text), target);
}

namespace {

// Lexer errors are only counted here; their effect on the token stream is what is tested.
class CountingDiagnostics final : public LexerDiagnostics {
 public:
  void ReportLexError(std::string_view) override { ++errors; }
  void ReportPass2Error(std::string_view) override { ++errors; }
  int errors = 0;
};

}  // namespace

std::vector<language::Token> Tokenize(std::string_view text, language::TargetTerminal target) {
  language::CompilerState state;
  state.target = target;
  language::SymbolTables tables;
  SourceReader reader;
  CountingDiagnostics diagnostics;
  Lexer lexer(state, tables, reader, diagnostics);
  MemoryWorkCopy source(WorkCopyOf(text));
  reader.Open(&source);
  lexer.StartPass();
  std::vector<language::Token> tokens;
  for (;;) {
    const language::Token token = lexer.NextToken();
    tokens.push_back(token);
    // The lexer reads some names by the token before them, so code and value must be in the state
    // before the next NextToken call.
    state.currentToken = token.code;
    state.currentValue = token.value;
    if (token.code == language::token::kEndOfFile) break;
  }
  return tokens;
}

std::string Entry(int line, std::string_view message) { return ListingEntry(line, message); }

}  // namespace zepbc::compiler::testing
