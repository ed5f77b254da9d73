#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/source_reader.h"
#include "language/compiler_state.h"
#include "language/name_hash.h"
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

// What the lexer read in pass 1, kept so that pass 2 replays it instead of reading and
// lexing the program again. Each lexeme is the bytes' share of a token; what depends on
// the pass or on the parser's state (a name's table, a number as a label, a minus sign's
// arity, a string's index) is decided again when the lexeme is replayed, by the same code
// that decides it while reading.
class LexemeTape {
 public:
  enum class Kind : std::uint8_t {
    kFixed,            // the token as read: punctuation, operators, keywords, line ends
    kExtendedKeyword,  // a keyword that marks the line's extended code
    kName,             // an identifier that is no keyword; `value` locates its text
    kNumber,           // an integer constant; `value` is the number
    kMinus,            // "-": binary or unary by the token before it
    kString,           // a string constant; pass 2 numbers them in order
  };
  // How a name ended: its type suffix, a ":" taken with it, or neither.
  enum class NameEnd : std::uint8_t { kNone, kInteger, kLong, kReal, kString, kColon };

  // The token's columns on its line as reading found them (0: none), for the messages of
  // pass 2; a line holds at most 512 bytes.
  struct Columns {
    std::int16_t first = 0;
    std::int16_t end = 0;
  };
  struct Lexeme {
    Kind kind = Kind::kFixed;
    NameEnd nameEnd = NameEnd::kNone;
    std::int16_t code = 0;  // kFixed, kExtendedKeyword
    std::int32_t value = 0;
    Columns columns;
  };

  void Clear() {
    blocks_.clear();
    size_ = 0;
    names_.clear();
  }
  void Add(Kind kind, const language::Token& token, Columns columns) {
    Push({kind, NameEnd::kNone, static_cast<std::int16_t>(token.code), token.value, columns});
  }
  // A name is added as it is read; its columns are known once its token is finished.
  void AddName(std::string_view name, NameEnd end);
  void SetLastColumns(Columns columns) { At(size_ - 1).columns = columns; }
  std::size_t size() const { return size_; }
  const Lexeme& operator[](std::size_t index) const { return (*blocks_[index / kBlockLexemes])[index % kBlockLexemes]; }
  std::string_view NameOf(const Lexeme& lexeme) const;

 private:
  // The lexemes in blocks that never move: the tape grows without copying what it holds, so
  // it never takes more memory than it keeps plus one block (a doubling vector would hold
  // its old and new buffers at once while it grows).
  static constexpr std::size_t kBlockLexemes = 2048;
  using Block = std::array<Lexeme, kBlockLexemes>;

  void Push(const Lexeme& lexeme) {
    if (size_ % kBlockLexemes == 0) blocks_.push_back(std::make_unique<Block>());
    At(size_++) = lexeme;
  }
  Lexeme& At(std::size_t index) { return (*blocks_[index / kBlockLexemes])[index % kBlockLexemes]; }

  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
  std::string names_;  // every name's text, each followed by a NUL (names never hold one)
};

// Where the lexer's tokens come from in a pass.
enum class LexerSource {
  kRead,          // the reader's lines
  kReadAndKeep,   // the reader's lines, kept on the tape for a replay
  kReplay,        // the tape kept by the last pass
};

// Turns the reader's current line into tokens, one per NextToken call. It recognises
// keywords, numbers, string constants, operators and punctuation itself, and asks the
// symbol tables for identifiers.
class Lexer {
 public:
  Lexer(language::CompilerState& state, language::SymbolTables& tables, SourceReader& reader,
        LexerDiagnostics& diagnostics)
      : state_(state), tables_(tables), reader_(reader), diagnostics_(diagnostics) {}

  // Points the lexer at the reader's first line, or at the tape's first lexeme; string
  // constants count from 0 again.
  void StartPass(LexerSource source = LexerSource::kRead);
  // The tape of the last pass that kept one.
  const LexemeTape& tape() const { return tape_; }
  // Gives the tape's memory back when it will not be replayed.
  void ReleaseTape() { tape_ = LexemeTape(); }

  language::Token NextToken();

  // Abandons the rest of the current line: the next token is its end.
  void SkipToLineEnd();

  // The columns of the token being read, or of the last one read (a line's end: the
  // position of its terminator). Nothing for a line that did not fit the line buffer.
  std::optional<ColumnRange> TokenColumns() const;

 private:
  language::Token ReadToken();
  language::Token ReplayToken();
  language::Token Finish(language::TokenCode code, std::int32_t value);
  language::Token LineFeed();
  language::Token Word(std::uint8_t first);
  language::Token Keyword(language::TokenCode code);
  language::Token Name();
  language::Token NameToken(LexemeTape::NameEnd end, language::HashedName name);
  language::Token Variable(language::VariableType type, language::HashedName name);
  language::Token LabelReference(language::HashedName name);
  language::Token LabelDefinition(language::HashedName name);
  language::Token Number(std::uint8_t first);
  language::Token IntegerToken(std::int32_t number);
  language::Token MinusToken();
  language::Token StringToken(std::string_view text);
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
  // The word being read, upper case; a word never outgrows its line.
  std::array<char, SourceReader::kLineCapacity> wordText_{};
  language::HashedName word_{std::string_view()};
  std::int32_t stringCount_ = 0;  // string constants of this pass (pass 2 repeats pass 1's indices)
  // The current token's columns; 0 while none is known (tokenEnd_: still being read).
  std::int32_t tokenFirst_ = 0;
  std::int32_t tokenEnd_ = 0;

  LexerSource source_ = LexerSource::kRead;
  LexemeTape tape_;
  std::size_t replayAt_ = 0;
  // How the token being read is replayed; set by the functions that read it.
  LexemeTape::Kind replayKind_ = LexemeTape::Kind::kFixed;
};

}  // namespace zepbc::compiler
