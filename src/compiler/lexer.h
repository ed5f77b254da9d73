#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/diagnostics.h"
#include "compiler/source_reader.h"
#include "language/compiler_state.h"
#include "language/symbol_tables.h"
#include "language/token_codes.h"

namespace zepbc::compiler {

// How the lexer reports the errors it finds while it reads a token.
class LexerDiagnostics {
 public:
  // An error that abandons the rest of the line ("Label duplicated", "Number too large."):
  // the token being read is still returned, and the next one is the line's end.
  virtual void ReportLexError(std::string_view message) = 0;
  // A pass-2 label error; the statement goes on.
  virtual void ReportPass2Error(std::string_view message) = 0;

 protected:
  ~LexerDiagnostics() = default;
};

// Turns the reader's current line into tokens, one per NextToken call. It recognises
// keywords, numbers, string constants, operators and punctuation itself, and asks the
// symbol tables for identifiers.
class Lexer {
 public:
  Lexer(language::CompilerState& state, language::SymbolTables& tables, SourceReader& reader,
        LexerDiagnostics& diagnostics)
      : state_(state), tables_(tables), reader_(reader), diagnostics_(diagnostics) {}

  // Points the lexer at the reader's first line; string constants count from 0 again.
  void StartPass();

  language::Token NextToken();

  // Abandons the rest of the current line: the next token is its end.
  void SkipToLineEnd();

  // The columns of the token being read, or of the last one read (a line's end: the
  // position of its terminator). Nothing for a line that did not fit the line buffer.
  std::optional<ColumnRange> TokenColumns() const;

 private:
  language::Token Finish(language::TokenCode code, std::int32_t value);
  language::Token LineFeed();
  language::Token Word(std::uint8_t first);
  language::Token Keyword(language::TokenCode code);
  language::Token Name();
  language::Token Variable(language::VariableType type);
  language::Token LabelReference();
  language::Token LabelDefinition();
  language::Token Number(std::uint8_t first);
  language::Token Operator(std::uint8_t first);
  language::Token Punctuation(std::uint8_t first);
  language::Token Comment();
  language::Token StringConstant();
  bool LabelRuleApplies() const;
  std::int32_t ColumnAt(const std::uint8_t* at) const;
  void MarkLineEndColumns();

  language::CompilerState& state_;
  language::SymbolTables& tables_;
  SourceReader& reader_;
  LexerDiagnostics& diagnostics_;

  const std::uint8_t* cursor_ = nullptr;
  bool lineStart_ = true;
  language::TokenCode lastCode_ = language::token::kEndOfFile;
  std::int32_t lastValue_ = 0;
  std::string text_;
  std::int32_t stringCount_ = 0;
  // The current token's columns; 0 while none is known (tokenEnd_: still being read).
  std::int32_t tokenFirst_ = 0;
  std::int32_t tokenEnd_ = 0;  // string constants of this pass (pass 2 repeats pass 1's indices)
};

}  // namespace zepbc::compiler
