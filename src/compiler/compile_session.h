#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/emitter.h"
#include "compiler/diagnostics.h"
#include "compiler/expression_parser.h"
#include "compiler/lexer.h"
#include "compiler/source_reader.h"
#include "compiler/work_files.h"
#include "language/compiler_state.h"
#include "language/pending_items.h"
#include "language/symbol_tables.h"
#include "language/target_terminal.h"

namespace zepbc::compiler {

// One compile of one program: the compiler state, every table, the reader, the lexer, the
// parser and the emitter. Nothing is shared between sessions, so several compiles can run
// in one process.
class CompileSession final : private LexerDiagnostics {
 public:
  explicit CompileSession(language::TargetTerminal target);
  CompileSession(const CompileSession&) = delete;
  CompileSession& operator=(const CompileSession&) = delete;

  // Whether pass 2 replays the tokens pass 1 read (the default) or reads the work copy
  // again; both give the same listing and object program.
  enum class Pass2Input { kReplay, kReread };
  void SetPass2Input(Pass2Input input) { pass2Input_ = input; }
  // Whether a pass 1 is followed by pass 2 (it then keeps its tokens for the replay) or is
  // a Syntax Checking of its own.
  enum class Pass1Use { kThenPass2, kAlone };
  // Whether the errors are kept in diagnostics() (the default) or only flagged and listed: a
  // caller that reads only the tables need not hold a record per line in error.
  void SetDiagnosticsKept(bool kept) { diagnosticsKept_ = kept; }
  // Fills pass 1's tables before it reads: a caller that reads a part of a program alone
  // gives it the names the text before the part defines. Pass 2 does not use it.
  using Pass1Seed = std::function<void(language::SymbolTables&)>;
  void SetPass1Seed(Pass1Seed seed) { pass1Seed_ = std::move(seed); }

  // Runs one pass over the work copy, writing errors to the listing (either may be null:
  // no work copy is an empty program, no listing means entries are not written but the
  // flags are still set). Pass 1 starts from empty tables; pass 2 must follow an error-free
  // pass 1 within the limits and builds the object program. Pass 2 replays pass 1's tokens
  // when pass 1 kept them and found no error, else it reads the work copy again.
  void RunPass(language::CompilePass pass, WorkCopySource* workCopy, ErrorListingSink* listing,
               Pass1Use use = Pass1Use::kThenPass2);
  // True when the last pass 2 replayed pass 1's tokens instead of reading the work copy.
  bool Pass2Replayed() const { return pass2Replayed_; }

  // The errors of the last pass, in listing order; recorded also when there is no listing
  // (unless SetDiagnosticsKept(false)).
  const Diagnostics& diagnostics() const { return diagnostics_; }

  // The object program pass 2 built, or nothing.
  const std::optional<std::vector<std::uint8_t>>& ObjectProgram() const { return objectProgram_; }

  language::CompilerState& state() { return state_; }
  const language::CompilerState& state() const { return state_; }
  language::SymbolTables& tables() { return tables_; }
  const language::SymbolTables& tables() const { return tables_; }
  language::PendingItemList& items() { return items_; }
  codegen::Emitter& emitter() { return emitter_; }
  ExpressionParser& parser() { return parser_; }
  language::TargetTerminal target() const { return state_.target; }

  language::TokenCode token() const { return state_.currentToken; }
  std::int32_t value() const { return state_.currentValue; }

  // True while the statement after THEN of a single-line IF with ELSE is compiled: ELSE
  // then ends that statement like the line's end.
  bool InThenPart() const { return thenPart_; }
  void SetThenPart(bool thenPart) { thenPart_ = thenPart; }
  // The current token ends the statement: the line's end, or ELSE after THEN.
  bool AtStatementEnd() const;

  // The current line names the parsing line after it as a jump target (a single-line IF):
  // it is closed by a line end even when the text ends on it without one.
  void RequireLineEnd() { lineEndRequired_ = true; }

  // Reads the next token into the current one; at the end of a line or of the file it stays
  // there (only the pass driver moves on to the next line).
  void Advance();

  // Errors found while parsing: one listing entry per source line at most; the rest of the
  // line is skipped and the line's items are dropped.
  void ReportSyntaxError();
  void ReportError(std::string_view message);
  // Label errors only pass 2 can see: written, but the statement goes on.
  void ReportPass2Error(std::string_view message) override;

  // Asks the emitter to flush the items of `code`, a call with `argByte` (the number of
  // arguments the call gave) or codegen::kNoCall; reports "Statement too complex." when the
  // emitter's lists overflowed.
  bool StatementFlush(language::TokenCode code, std::optional<std::uint8_t> argByte);
  // Reports "Statement too complex." when the last structure operation overflowed.
  void CheckEmitterCapacity();

 private:
  friend class PassDriver;

  void ReportLexError(std::string_view message) override;
  // Writes one entry for the current line unless the line already has one.
  void WriteEntry(std::string_view message);
  // Records the error and writes its listing text.
  void Record(Diagnostic diagnostic);
  void MarkFailed();
  // The pass driver's step to the next line's first token.
  void NextLineToken();
  // The end-of-program lines for structures still open after pass 1.
  void AppendOpenStructures();

  language::CompilerState state_;
  language::SymbolTables tables_;
  language::PendingItemList items_;
  SourceReader reader_;
  Lexer lexer_;
  ExpressionParser parser_;
  codegen::Emitter emitter_;
  ErrorListingSink* listing_ = nullptr;
  Diagnostics diagnostics_;
  bool listingCreated_ = false;
  std::int32_t lastEntryLine_ = 0;  // source line of the last listing entry (0: none)
  bool thenPart_ = false;           // the THEN statement of a single-line IF is compiled
  bool lineEndRequired_ = false;    // the current line's jumps reach past it
  std::optional<std::vector<std::uint8_t>> objectProgram_;
  Pass2Input pass2Input_ = Pass2Input::kReplay;
  bool tapeKept_ = false;  // the last pass 1 kept its tokens
  bool diagnosticsKept_ = true;
  Pass1Seed pass1Seed_;
  bool pass2Replayed_ = false;
};

// Keeps the nesting depth raised by one while a handler parses its arguments.
class NestingScope {
 public:
  explicit NestingScope(CompileSession& session) : state_(session.state()) { ++state_.nestingDepth; }
  ~NestingScope() { --state_.nestingDepth; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  language::CompilerState& state_;
};

}  // namespace zepbc::compiler
