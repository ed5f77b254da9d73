#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "assist/call_forms.h"
#include "assist/document_index.h"
#include "assist/language_service.h"
#include "assist/line_context.h"
#include "assist/program_style.h"
#include "compiler/builtins/compound_forms.h"
#include "compiler/builtins/function_catalogue.h"
#include "compiler/statements.h"
#include "language/keyword_table.h"

namespace zepbc::assist {

namespace token = language::token;
namespace builtins = compiler::builtins;
using detail::Piece;
using detail::PieceKind;

namespace {

// Structures offered as a whole at a statement's start. A tab stands for one level of the
// program's indentation; the text outside the places takes the program's keyword case.
struct StructureSnippet {
  // Shown in the list and matched against the typed word, so "wh" finds "WHILE ... WEND".
  std::string_view label;
  // "${1:text}" is a place to fill in with its default text, and "$0" is where the caret ends up.
  std::string_view text;
};
constexpr std::array kStructureSnippets = {
    StructureSnippet{"FOR ... NEXT", "FOR ${1:I%} = ${2:1} TO ${3:10}\n\t$0\nNEXT"},
    StructureSnippet{"IF ... END IF", "IF ${1:condition} THEN\n\t$0\nEND IF"},
    StructureSnippet{"WHILE ... WEND", "WHILE ${1:condition}\n\t$0\nWEND"},
    StructureSnippet{"SUB ... END SUB", "SUB ${1:NAME}\n\t$0\nEND SUB"},
};

// Words of a statement's form that an expression may be followed by.
struct FormWord {
  language::TokenCode statement;  // the statement the word belongs to
  std::string_view word;
};
// A word is offered when its statement's keyword is the first piece of the current statement. The
// ELSE row serves ELSE IF, which begins with ELSE.
constexpr std::array kFormWords = {
    FormWord{token::kIf, "THEN"},   FormWord{token::kFor, "TO"},     FormWord{token::kFor, "STEP"},
    FormWord{token::kOn, "GOTO"},   FormWord{token::kOn, "GOSUB"},   FormWord{token::kElse, "THEN"},
};
constexpr std::array<std::string_view, 5> kOperatorWords = {"AND", "OR", "NOT", "XOR", "MOD"};

// The suffix and the word of each variable type, by VariableType.
struct TypeName {
  // The variable tables hold names without the suffix; it is added back for the label.
  char suffix;
  std::string_view scalar;
  std::string_view array;
};
constexpr std::array<TypeName, language::kVariableTypeCount> kTypeNames = {{
    {'%', "integer variable", "integer array"},
    {'&', "long variable", "long array"},
    {'!', "real variable", "real array"},
    {'$', "string variable", "string array"},
}};

enum class Expected : std::uint8_t { kNumber, kString };

// Changes the letters a to z and leaves other bytes alone, so the result does not depend on the
// locale.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper;
}

// A structure's text as the program would write it: its indentation for the tab, its keyword
// case outside the places, and its habit for the "%" of an integer variable in a place.
std::string StyledSnippet(std::string_view text, const detail::ProgramStyle& style) {
  std::string styled;
  bool inPlace = false;
  for (char c : text) {
    if (c == '{') inPlace = true;
    if (c == '}') inPlace = false;
    if (c == '\t') {
      styled += style.indentation;
    } else if (inPlace) {
      if (c != '%' || style.suffixedIntegers) styled.push_back(c);
    } else {
      styled += style.Keyword(std::string_view(&c, 1));
    }
  }
  return styled;
}

class CompletionBuilder {
 public:
  // Without an index, the labels are read from the text when they are asked for.
  CompletionBuilder(const Document& document, Position position, const DocumentIndex* index)
      : document_(document), index_(index), context_(detail::ReadLine(document, position)) {}

  CompletionList Run() {
    const std::int32_t line = context_.lineIndex;
    // Inside a string or comment the list is empty and its range has no width.
    if (!FindWord()) return {{{line, context_.column}, {line, context_.column}}, {}};
    // The range ends at the caret, not at the end of the word: with the caret after "PRI" in
    // "PRINT", just "PRI" is replaced.
    list_.replace = {{line, wordStart_}, {line, context_.column}};
    const std::size_t start = detail::StatementStart(before_);
    // Nothing of the current statement stands before the word. Variables are offered too, since an
    // assignment starts with one.
    if (start == before_.size()) {
      Statements(compiler::Dispatcher::kLine);
      Snippets();
      Variables();
    } else if (AfterThenOrElse()) {
      Statements(compiler::Dispatcher::kThenElse);
      Variables();
    } else if (LabelExpected(start)) {
      Labels();
    } else if (CompoundStatementBefore(start)) {
      CompoundWords(before_.back());
      // ON is followed either by an event word or by a number for GOTO and GOSUB, so it gets both
      // sets.
      if (before_.back().IsKeyword(token::kOn)) Expression(start);
    } else {
      Expression(start);
    }
    return std::move(list_);
  }

 private:
  // The word the position ends, and the pieces before it; false inside a string or comment.
  bool FindWord() {
    const std::int32_t column = context_.column;
    const std::string_view line = context_.line;
    wordStart_ = column;
    for (const Piece& piece : context_.pieces) {
      if (piece.start >= column) break;
      if (piece.kind == PieceKind::kComment) return false;
      if (piece.kind == PieceKind::kString && (column < piece.end || !IsClosedString(line, piece))) return false;
      // A number is a word too: a line-number label is typed as digits ("GOSUB 9").
      if (piece.end >= column &&
          (piece.kind == PieceKind::kKeyword || piece.kind == PieceKind::kName || piece.kind == PieceKind::kNumber)) {
        wordStart_ = piece.start;
        break;
      }
      before_.push_back(piece);
    }
    prefix_ = Upper(line.substr(static_cast<std::size_t>(wordStart_), static_cast<std::size_t>(column - wordStart_)));
    return true;
  }

  // The length test rules out a lone quote, whose one character would otherwise pass for the
  // closing one.
  static bool IsClosedString(std::string_view line, const Piece& piece) {
    return piece.end - piece.start > 1 && line[static_cast<std::size_t>(piece.end - 1)] == '"';
  }

  bool AfterThenOrElse() const {
    return !before_.empty() && (before_.back().IsKeyword(token::kThen) || before_.back().IsKeyword(token::kElse));
  }

  // After ON X GOTO A, the last piece is a comma, which says nothing by itself; it asks for a
  // label because the statement begins with ON and a GOTO or GOSUB came before.
  bool LabelExpected(std::size_t start) const {
    if (before_.empty()) return false;
    const Piece& last = before_.back();
    if (last.IsKeyword(token::kGoto) || last.IsKeyword(token::kGosub) || last.IsKeyword(token::kReturn)) return true;
    // The further labels of ON ... GOTO/GOSUB.
    if (!last.IsSymbol(",") || start >= before_.size() || !before_[start].IsKeyword(token::kOn)) return false;
    return std::any_of(before_.begin(), before_.end(),
                       [](const Piece& p) { return p.IsKeyword(token::kGoto) || p.IsKeyword(token::kGosub); });
  }

  // True when the statement so far is a single keyword that has rows in the compound table; one
  // more piece and the second word is no longer due. The size test comes first and also ensures
  // that back() has a piece to return.
  bool CompoundStatementBefore(std::size_t start) const {
    if (before_.size() != start + 1 || before_.back().kind != PieceKind::kKeyword) return false;
    const language::TokenCode code = before_.back().code;
    return std::any_of(std::begin(builtins::kCompoundForms), std::end(builtins::kCompoundForms),
                       [code](const builtins::CompoundForm& form) { return form.statement == code; });
  }

  bool Matches(std::string_view label) const { return Upper(label).starts_with(prefix_); }

  // The prefix is tested before the label is recorded, so offered_ holds just what is in the list.
  // The label alone identifies an item: if two kinds share one, the first offered stays.
  void Add(CompletionItem item) {
    if (!Matches(item.label) || !offered_.insert(item.label).second) return;
    list_.items.push_back(std::move(item));
  }

  // One line has to do for the item's detail, so a call with several forms shows the first; words
  // without catalogue forms get the fallback.
  std::string FirstForm(language::TokenCode code, std::string_view name, detail::CallRole role,
                        std::string_view fallback) const {
    const auto forms = detail::CallForms(code, name, role, document_.target);
    return forms.empty() ? std::string(fallback) : forms.front().label;
  }

  void Statements(compiler::Dispatcher dispatcher) {
    for (const language::KeywordRow& row : language::kKeywordTable) {
      if (language::FindKeyword(row.name, document_.target) != &row) continue;  // not on this target
      if (compiler::ClassifyStatement(row.code, dispatcher) == compiler::StatementKind::kNone) continue;
      const std::string detail = FirstForm(row.code, row.name, detail::CallRole::kStatement, "statement");
      const std::string word = Style().Keyword(row.name);
      Add({word, CompletionKind::kStatement, detail, word, false});
    }
  }

  void Snippets() {
    for (const StructureSnippet& snippet : kStructureSnippets) {
      Add({std::string(snippet.label), CompletionKind::kSnippet, "structure", StyledSnippet(snippet.text, Style()),
           true});
    }
  }

  void Functions(builtins::ResultKind result) {
    for (const language::KeywordRow& row : language::kKeywordTable) {
      if (language::FindKeyword(row.name, document_.target) != &row) continue;
      const builtins::FunctionRow* function = builtins::FindFunction(row.code);
      if (function == nullptr || function->result != result) continue;
      const std::string name = Style().Keyword(detail::FunctionDisplayName(row.code, row.name));
      const std::string detail = FirstForm(row.code, row.name, detail::CallRole::kFunction, "function");
      Add({name, CompletionKind::kFunction, detail, name, false});
    }
  }

  // The program's variables; with `strings`, only the string (true) or the numeric (false) ones.
  // The program's variables; with `strings`, only the string (true) or the numeric (false)
  // ones. Pass 1 reads the buffer with the word being typed blanked out, so that it does not
  // take the word for a variable of its own.
  void Variables(std::optional<bool> strings = std::nullopt) {
    for (const DocumentIndex::Variable& variable :
         Index().VariablesWithout(document_, context_.lineIndex, wordStart_, context_.column)) {
      if (strings && *strings != (variable.type == language::VariableType::kString)) continue;
      const TypeName& names = kTypeNames[static_cast<std::size_t>(variable.type)];
      // As the program spells it: TOTAL stays TOTAL, not TOTAL%.
      const std::string label = SpellingOf(variable.name + names.suffix);
      Add({label, CompletionKind::kVariable, std::string(variable.isArray ? names.array : names.scalar),
           variable.isArray ? label + "(" : label, false});
    }
  }

  void Labels() {
    for (const detail::LabelDefinition& label : Index().Labels()) {
      const std::string detail = label.kind == SymbolKind::kLineLabel ? "line label" :
                                 label.kind == SymbolKind::kSub     ? "SUB" : "label";
      Add({label.name, CompletionKind::kLabel, detail + ", line " + std::to_string(label.line + 1), label.name,
           false});
    }
  }

  void CompoundWords(const Piece& statement) {
    for (const builtins::CompoundForm& form : builtins::kCompoundForms) {
      if (form.statement != statement.code) continue;
      const auto forms = detail::CompoundCallForms(form.statement, statement.text, form.word, form.wordName);
      const std::string word = Style().Keyword(form.wordName);
      Add({word, CompletionKind::kKeyword, forms.empty() ? "" : forms.front().label, word, false});
    }
  }

  // Decides which kind of operand is listed first; the other kind is still offered after it. An
  // open call is asked first, then the variable at the statement's start, then the nearest
  // operand.
  Expected ExpectedKind(std::size_t start) const {
    if (const auto call = detail::OpenCallAt(context_.pieces, wordStart_)) {
      const Piece& keyword = context_.pieces[call->keyword];
      // A few keywords are both statement and function, with different arguments, so the place of
      // the keyword picks the role.
      const auto role = detail::StartsStatement(context_.pieces, call->keyword) ? detail::CallRole::kStatement
                                                                                 : detail::CallRole::kFunction;
      const auto forms = detail::CallForms(keyword.code, keyword.Bare(), role, document_.target);
      if (!forms.empty()) {
        const auto& parameters = forms.front().parameters;
        const auto index = static_cast<std::size_t>(detail::ParameterFor(forms.front(), call->argument));
        // The first form alone decides. Searching for "string" also finds "[string]", and an
        // argument beyond the parameters counts as a number.
        if (index < parameters.size() && parameters[index].label.find("string") != std::string::npos) {
          return Expected::kString;
        }
        return Expected::kNumber;
      }
    }
    // An assignment to a string variable, or an operand after a string one.
    if (start < before_.size() && before_[start].suffix == '$') return Expected::kString;
    // Walks back over symbols to the nearest other piece, which settles it: in IF A$ = the sign is
    // skipped and A$ asks for a string. The decrement sits in the condition so that the unsigned
    // index stops at start without wrapping.
    for (std::size_t i = before_.size(); i-- > start;) {
      const Piece& piece = before_[i];
      if (piece.kind == PieceKind::kSymbol) continue;
      if (piece.kind == PieceKind::kString || piece.suffix == '$') return Expected::kString;
      if (piece.kind == PieceKind::kKeyword && piece.text.ends_with('$')) return Expected::kString;
      break;
    }
    return Expected::kNumber;
  }

  void Expression(std::size_t start) {
    const Expected expected = ExpectedKind(start);
    // The program's own names first, the expected kind before the other.
    const bool strings = expected == Expected::kString;
    Variables(strings);
    Functions(strings ? builtins::ResultKind::kString : builtins::ResultKind::kNumber);
    Variables(!strings);
    Functions(strings ? builtins::ResultKind::kNumber : builtins::ResultKind::kString);
    FormWords(start);
    for (std::string_view word : kOperatorWords) {
      const std::string text = Style().Keyword(word);
      Add({text, CompletionKind::kKeyword, "operator", text, false});
    }
  }

  void FormWords(std::size_t start) {
    if (start >= before_.size() || before_[start].kind != PieceKind::kKeyword) return;
    for (const FormWord& word : kFormWords) {
      if (before_[start].code != word.statement) continue;
      const std::string text = Style().Keyword(word.word);
      Add({text, CompletionKind::kKeyword, "keyword", text, false});
    }
  }

  const DocumentIndex& Index() {
    if (index_ == nullptr) index_ = &ownIndex_.emplace(document_);
    return *index_;
  }

  // The word's line with the word blanked out, and what it adds to the style.
  const detail::LineStyle& LineWithoutWord() {
    if (!lineWithoutWord_) {
      std::string line(context_.line);
      for (std::int32_t c = wordStart_; c < context_.column; ++c) line[static_cast<std::size_t>(c)] = ' ';
      lineWithoutWord_ = detail::StyleOfLine(line, detail::ScanLine(line, document_.target));
    }
    return *lineWithoutWord_;
  }

  // How the program is written without the word: the index's counts with the word's line
  // taken as it is without the word.
  const detail::ProgramStyle& Style() {
    if (!style_) {
      detail::StyleCounts counts = Index().StyleCounts();
      counts.Remove(detail::StyleOfLine(context_.line, context_.pieces).counts);
      counts.Add(LineWithoutWord().counts);
      style_ = detail::StyleFrom(counts);
    }
    return *style_;
  }

  // The first spelling of a variable in the text without the word: before the word's line,
  // on it, or after it.
  std::string SpellingOf(const std::string& name) {
    const std::int32_t line = context_.lineIndex;
    const auto first = Index().FirstSpelling(document_, name);
    if (first && first->line < line) return first->written;
    for (const auto& [spelled, written] : LineWithoutWord().spellings) {
      if (spelled == name) return written;
    }
    if (first && first->line > line) return first->written;
    // Only the word itself wrote it so on its line: the next line that does.
    if (first) {
      if (const auto later = Index().FirstSpelling(document_, name, line + 1)) return later->written;
    }
    return name;
  }

  const Document& document_;
  const DocumentIndex* index_;
  std::optional<DocumentIndex> ownIndex_;
  detail::LineContext context_;
  std::optional<detail::LineStyle> lineWithoutWord_;
  std::optional<detail::ProgramStyle> style_;
  // Holds pieces of the whole line, earlier statements included; the start index passed around
  // marks where the current one begins.
  std::vector<Piece> before_;
  // Equals the caret's column when no word has been started.
  std::int32_t wordStart_ = 0;
  std::string prefix_;
  std::set<std::string> offered_;
  CompletionList list_;
};

}  // namespace

CompletionList Complete(const Document& document, Position position) {
  // The lines found once, for the index made when it is needed.
  const detail::DocumentLines lines(document);
  Document withLines = document;
  withLines.lineStarts = lines.Starts();
  return CompletionBuilder(withLines, position, nullptr).Run();
}

CompletionList Complete(const Document& document, Position position, const DocumentIndex& index) {
  return CompletionBuilder(document, position, &index).Run();
}

PlainSnippet PlainInsertText(std::string_view snippet) {
  PlainSnippet plain;
  std::optional<std::size_t> firstPlace;  // where "$1" stands
  std::optional<std::size_t> finalCaret;  // where "$0" stands
  for (std::size_t i = 0; i < snippet.size(); ++i) {
    const char c = snippet[i];
    if (c == '\\' && i + 1 < snippet.size()) {
      plain.text.push_back(snippet[++i]);
      continue;
    }
    std::size_t j = i + 1;
    const bool braced = j < snippet.size() && snippet[j] == '{';
    if (braced) ++j;
    const std::size_t digits = j;
    std::size_t number = 0;
    while (j < snippet.size() && snippet[j] >= '0' && snippet[j] <= '9') {
      number = number * 10 + static_cast<std::size_t>(snippet[j++] - '0');
    }
    if (c != '$' || j == digits) {
      plain.text.push_back(c);
      continue;
    }
    if (number == 0 && !finalCaret) finalCaret = plain.text.size();
    if (number == 1 && !firstPlace) firstPlace = plain.text.size();
    const std::size_t placeStart = plain.text.size();
    if (braced) {
      // "${1:text}" shows its text; "${1}" nothing.
      const std::size_t close = snippet.find('}', j);
      if (close == std::string_view::npos) break;
      if (snippet[j] == ':') plain.text += snippet.substr(j + 1, close - j - 1);
      j = close + 1;
    }
    if (number != 0) plain.places.push_back({number, placeStart, plain.text.size() - placeStart});
    i = j - 1;
  }
  plain.caret = firstPlace.value_or(finalCaret.value_or(plain.text.size()));
  plain.finalCaret = finalCaret.value_or(plain.text.size());
  std::stable_sort(plain.places.begin(), plain.places.end(),
                   [](const SnippetPlace& a, const SnippetPlace& b) { return a.number < b.number; });
  return plain;
}

}  // namespace zepbc::assist
