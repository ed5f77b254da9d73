#pragma once

// Help while writing a program: what an editor (the IDE, or a language server speaking to
// another editor) asks about one buffer. Every answer is computed from the text in memory,
// the target model and a position; nothing is written to disk. The results are plain values
// so that a protocol layer can map them field by field.
//
// Positions are 0-based: a line number and a byte column in the 8-bit program text. Lines
// end as the compiler's work copy ends them (CR LF, a lone LF or a lone CR), so line N here
// is source line N + 1 of the compiler's listing. An end column is one past the last byte.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/target_terminal.h"

namespace zepbc::assist {

struct Position {
  std::int32_t line = 0;    // 0-based
  std::int32_t column = 0;  // 0-based byte column

  friend bool operator==(const Position&, const Position&) = default;
  friend auto operator<=>(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;  // exclusive

  friend bool operator==(const Range&, const Range&) = default;
};

// The buffer a question is about.
struct Document {
  std::string_view text;  // the program's bytes, as the editor holds them
  language::TargetTerminal target = language::kDefaultTargetTerminal;
  // Where each line of `text` starts, when its owner keeps them (the first is 0); empty: the
  // service finds the lines by reading the text.
  std::span<const std::size_t> lineStarts = {};
};

class DocumentIndex;  // document_index.h: what the service keeps of a buffer between edits

// ---- Diagnostics -----------------------------------------------------------------------

enum class Severity : std::uint8_t { kError = 1, kWarning = 2, kInformation = 3, kHint = 4 };

// Which part of the compiler found it: Syntax Checking (pass 1) lists the first, only
// Compile (pass 2) the second.
enum class DiagnosticSource : std::uint8_t { kPass1, kPass2, kLimits };

struct Diagnostic {
  // The token where parsing stopped when the compiler knows it; otherwise the whole line
  // (for an open structure: the line of the statement left open).
  Range range;
  Severity severity = Severity::kError;
  std::string message;  // the compiler's message, letter for letter
  DiagnosticSource source = DiagnosticSource::kPass1;
};

// Every error Syntax Checking and Compile would list for the buffer, in text order.
std::vector<Diagnostic> Diagnose(const Document& document);

// ---- Completion ------------------------------------------------------------------------

enum class CompletionKind : std::uint8_t {
  kStatement,  // a statement keyword
  kFunction,   // a built-in function
  kKeyword,    // a word of a statement's form (THEN, TO, the word after ENABLE, ...)
  kVariable,   // a variable of the program, with its type suffix
  kLabel,      // a named label or a line-number label
  kSnippet,    // a structure: FOR ... NEXT, IF ... END IF, WHILE ... WEND, SUB ... END SUB
};

struct CompletionItem {
  std::string label;       // what the list shows
  CompletionKind kind = CompletionKind::kKeyword;
  std::string detail;      // a short description ("string function", "integer variable")
  std::string insertText;  // what replaces the word being typed
  // insertText is a snippet: "$1", "${1:name}" mark the places to fill in, "$0" the final
  // caret, "\$" a literal dollar; "\n" separates lines. PlainInsertText turns it into text.
  bool isSnippet = false;
};

struct CompletionList {
  Range replace;  // the word being typed (empty at a word's start)
  std::vector<CompletionItem> items;
};

// What may be typed at `position`, by context; only words that start with what is already
// typed of the word (case-insensitively).
CompletionList Complete(const Document& document, Position position);
// The same, with the labels from `index`, which holds the document's lines.
CompletionList Complete(const Document& document, Position position, const DocumentIndex& index);

// A snippet's text with its markers removed and where the caret goes (the first place to
// fill in, else the final caret, else the end), as a byte offset into `text`.
struct SnippetPlace {
  std::size_t number = 0;  // "$1" is 1; "$0", the final caret, is not a place
  std::size_t offset = 0;  // where its text starts in the plain text
  std::size_t length = 0;  // its text's length ("${1:I}" 1, "$1" 0)
};
struct PlainSnippet {
  std::string text;
  std::size_t caret = 0;
  std::vector<SnippetPlace> places;  // in the order the caret visits them (by number)
  std::size_t finalCaret = 0;        // "$0", else the end
};
PlainSnippet PlainInsertText(std::string_view snippet);

// ---- Signature help --------------------------------------------------------------------

struct ParameterInformation {
  std::string label;  // "N" numeric or "S" string expression, with its place in the call
  // The parameter's byte range within its signature's label.
  std::size_t labelStart = 0;
  std::size_t labelEnd = 0;
};

struct SignatureInformation {
  std::string label;          // "LEFT(S, N) -> string"
  std::string documentation;  // how many arguments may be given, which target the form is for
  std::vector<ParameterInformation> parameters;
};

struct SignatureHelp {
  std::vector<SignatureInformation> signatures;
  std::int32_t activeSignature = 0;
  std::int32_t activeParameter = 0;  // the argument under the cursor
};

// The argument forms of the built-in call the cursor is in, or nothing outside a call.
std::optional<SignatureHelp> Signatures(const Document& document, Position position);

// ---- Hover -----------------------------------------------------------------------------

struct Hover {
  Range range;  // the word described
  std::string text;
};

// What the word at `position` is, or nothing for no word.
std::optional<Hover> HoverAt(const Document& document, Position position);

// ---- Symbols and navigation ------------------------------------------------------------

enum class SymbolKind : std::uint8_t { kLabel, kLineLabel, kSub };

struct Symbol {
  std::string name;      // a label or SUB as written (upper case), a line-number label's digits
  SymbolKind kind = SymbolKind::kLabel;
  Range range;           // the lines it covers: its line, or a SUB to its END SUB
  Range selectionRange;  // its name in the defining line
};

// The labels, line-number labels and SUBs of the buffer, in text order.
std::vector<Symbol> Symbols(const Document& document);
std::vector<Symbol> Symbols(const Document& document, const DocumentIndex& index);

// Where the label (or line-number label) named at `position` is defined; empty when the
// word is no label or the label is not defined.
std::vector<Range> Definition(const Document& document, Position position);

// Every use of the label named at `position` (with its definition when asked).
std::vector<Range> References(const Document& document, Position position, bool includeDefinition);

// ---- Folding ---------------------------------------------------------------------------

enum class FoldingKind : std::uint8_t { kIf, kFor, kWhile, kSub };

struct FoldingRange {
  std::int32_t startLine = 0;  // the structure's opening line
  std::int32_t endLine = 0;    // its closing line (END IF, NEXT, WEND, END SUB)
  FoldingKind kind = FoldingKind::kIf;
};

// The multi-line structures of the buffer, outermost first at equal starts.
std::vector<FoldingRange> FoldingRanges(const Document& document);
std::vector<FoldingRange> FoldingRanges(const DocumentIndex& index);

}  // namespace zepbc::assist
