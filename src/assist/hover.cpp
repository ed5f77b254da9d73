/*
 * Builds the hover text for the token at a position. HoverAt splits the line into pieces, picks
 * the one at the column and asks first whether it is used as a label, then goes by its kind.
 * Keywords are answered from call forms, with a fixed list of core words behind them. Variables
 * and labels need the whole document: a first compiler pass supplies array bounds, and the outline
 * supplies the line of a definition. Nothing is kept between calls.
 */
#include <algorithm>
#include <array>
#include <string>

#include "assist/call_forms.h"
#include "assist/language_service.h"
#include "assist/line_context.h"
#include "assist/program_analysis.h"
#include "compiler/builtins/compound_forms.h"

namespace zepbc::assist {

namespace token = language::token;
using detail::Piece;
using detail::PieceKind;

namespace {

// What the statements and words of the core language are, in one line each.
struct CoreWord {
  language::TokenCode code;
  std::string_view text;
};
// KeywordText comes to this list only when a word has no call forms, and takes the first entry
// with the same token code.
constexpr std::array kCoreWords = {
    CoreWord{token::kIf, "IF condition THEN ... [ELSE IF ...] [ELSE ...] END IF, or IF condition THEN statement [ELSE statement]: statement"},
    CoreWord{token::kElse, "ELSE / ELSE IF condition THEN: a branch of IF"},
    CoreWord{token::kEnd, "END: statement; END IF and END SUB close their structure"},
    CoreWord{token::kFor, "FOR variable = number TO number [STEP number] ... NEXT: statement"},
    CoreWord{token::kNext, "NEXT [variable]: closes the innermost FOR"},
    CoreWord{token::kWhile, "WHILE condition ... WEND: statement"},
    CoreWord{token::kWend, "WEND: closes the innermost WHILE"},
    CoreWord{token::kGoto, "GOTO label: statement"},
    CoreWord{token::kGosub, "GOSUB label: statement"},
    CoreWord{token::kReturn, "RETURN [label]: statement"},
    CoreWord{token::kExit, "EXIT: leaves the innermost FOR or WHILE loop"},
    CoreWord{token::kSub, "SUB name ... END SUB: a subroutine, called with GOSUB name"},
    CoreWord{token::kDim, "DIM array(upper[, upper]), ...: statement"},
    CoreWord{token::kPrint, "PRINT [item {, | ;} ...]: statement"},
    CoreWord{token::kInput, "INPUT variable: statement"},
    CoreWord{token::kLocate, "LOCATE number, number: statement"},
    CoreWord{token::kThen, "THEN: keyword of IF"},
    CoreWord{token::kTo, "TO: keyword of FOR"},
    CoreWord{token::kStep, "STEP: keyword of FOR"},
    CoreWord{token::kOn, "ON number GOTO|GOSUB label, ...: statement; ON event GOSUB label: event handler"},
    CoreWord{token::kAnd, "AND: operator"},
    CoreWord{token::kOr, "OR: operator"},
    CoreWord{token::kNot, "NOT: operator"},
    CoreWord{token::kXor, "XOR: operator"},
    CoreWord{token::kMod, "MOD: operator"},
};

struct TypeWords {
  std::string_view scalar;
  std::string_view array;
};
// Indexed by the numeric value of VariableType, so the rows must stay in that enum's order.
// Raising the type count without adding a row still compiles, but leaves that type's words empty.
constexpr std::array<TypeWords, language::kVariableTypeCount> kTypeWords = {{
    {"integer variable", "integer array"},
    {"long variable", "long array"},
    {"real variable", "real array"},
    {"string variable", "string array"},
}};

// The character after a name decides its type: a name with "&" is long, and a name without a
// suffix is an integer.
language::VariableType TypeOf(char suffix) {
  switch (suffix) {
    case '&': return language::VariableType::kLong;
    case '!': return language::VariableType::kReal;
    case '$': return language::VariableType::kString;
    default: return language::VariableType::kInteger;  // "%" or none
  }
}

// Gives one line per form, as "label: role (documentation)". An empty list gives an empty string,
// which KeywordText takes to mean that the word has no form in that role.
std::string FormsText(const std::vector<SignatureInformation>& forms, std::string_view role) {
  std::string text;
  for (const SignatureInformation& form : forms) {
    if (!text.empty()) text += "\n";
    text += form.label + ": " + std::string(role) + " (" + form.documentation + ")";
  }
  return text;
}

std::string KeywordText(const std::vector<Piece>& pieces, std::size_t index, language::TargetTerminal target) {
  const Piece& piece = pieces[index];
  // The second word of a compound statement is explained together with the word before it. Reading
  // index - 1 relies on IsCompoundWord being true only where a piece precedes.
  if (detail::IsCompoundWord(pieces, index)) {
    const Piece& statement = pieces[index - 1];
    return FormsText(detail::CompoundCallForms(statement.code, statement.text, piece.code, piece.text), "statement");
  }
  const std::string name(piece.Bare().empty() ? std::string_view(piece.text) : piece.Bare());
  // The forms are looked up without a closing "$", so X$ is asked for as X.
  const std::string bare = name.ends_with('$') ? name.substr(0, name.size() - 1) : name;
  auto statement = FormsText(detail::CallForms(piece.code, bare, detail::CallRole::kStatement, target), "statement");
  auto function = FormsText(detail::CallForms(piece.code, bare, detail::CallRole::kFunction, target), "function");
  // Both roles are shown, the one that fits the word's place first. After the swap `statement` may
  // hold the function text; the role words are already inside the strings, so they stay right.
  if (!detail::StartsStatement(pieces, index)) std::swap(statement, function);
  std::string text = statement;
  if (!function.empty()) text += (text.empty() ? "" : "\n") + function;
  if (!text.empty()) return text;
  for (const CoreWord& word : kCoreWords) {
    if (word.code == piece.code) return std::string(word.text);
  }
  // A keyword with neither forms nor an entry in the list still gets an answer.
  return piece.text + ": keyword";
}

// Two dimensions with bounds 1 to 10 and 1 to 5 give "(1 TO 10, 1 TO 5)"; the second pair is read
// only when dims is above 1.
std::string Bounds(const language::VariableRecord& record) {
  std::string text = "(" + std::to_string(record.lower1) + " TO " + std::to_string(record.upper1);
  if (record.dims > 1) text += ", " + std::to_string(record.lower2) + " TO " + std::to_string(record.upper2);
  return text + ")";
}

std::string VariableText(const Document& document, const Piece& piece) {
  // The bounds are known only from the compiler's variable table, so the whole document goes
  // through pass 1. The session is held in a local because the table and record used below belong
  // to it.
  const auto session = detail::RunPass1ForTables(document.text, document.target);
  const language::VariableType type = TypeOf(piece.suffix);
  const language::VariableTable& table = session->tables().Variables(type);
  const TypeWords& words = kTypeWords[static_cast<std::size_t>(type)];
  const auto index = table.Find(piece.Bare());
  // A name the table does not list leaves the record null and is described as a plain variable,
  // the same as one with no dimensions.
  const language::VariableRecord* record = index ? table.Record(*index) : nullptr;
  if (record != nullptr && record->dims > 0) return piece.text + Bounds(*record) + ": " + std::string(words.array);
  return piece.text + ": " + std::string(words.scalar);
}

// "label NAME, defined on line N" (1-based, as the listing counts), or that it is not.
std::string LabelText(const Document& document, Position position, const Piece& piece) {
  const std::string what = piece.kind == PieceKind::kNumber ? "line label " : "label ";
  const auto definition = Definition(document, position);
  if (definition.empty()) return what + piece.text + ": not defined";
  // Definition yields only ranges, so the outline is searched for the label with the same name
  // range to learn its kind and line.
  for (const detail::LabelDefinition& label : detail::OutlineOf(detail::SplitLines(document.text), document.target).labels) {
    if (label.nameRange != definition.front()) continue;
    const std::string kind = label.kind == SymbolKind::kSub ? "SUB " : what;
    return kind + piece.text + ", defined on line " + std::to_string(label.line + 1);
  }
  // Reached when the outline has no label at the range Definition gave; the text then names no
  // line.
  return what + piece.text;
}

bool IsLabelUse(const std::vector<Piece>& pieces, std::size_t index) {
  const auto uses = detail::LabelUses(pieces);
  // Uses are compared by piece index, not by text, so the same word elsewhere on the line does not
  // count.
  return std::any_of(uses.begin(), uses.end(), [index](const detail::LabelUse& use) { return use.piece == index; });
}

}  // namespace

std::optional<Hover> HoverAt(const Document& document, Position position) {
  const detail::LineContext context = detail::ReadLine(document, position);
  const auto index = detail::PieceAt(context.pieces, context.column);
  if (!index) return std::nullopt;
  const Piece& piece = context.pieces[*index];
  const Range range{{context.lineIndex, piece.start}, {context.lineIndex, piece.end}};
  // The piece's start stands in for the cursor, so a label gets the same answer wherever in the
  // word the cursor is.
  const Position at{context.lineIndex, piece.start};
  // This test must come before the switch: a name used as a label would otherwise be described as
  // a variable, and a number used as one would get no hover.
  if (IsLabelUse(context.pieces, *index)) return Hover{range, LabelText(document, at, piece)};
  switch (piece.kind) {
    case PieceKind::kKeyword:
      return Hover{range, KeywordText(context.pieces, *index, document.target)};
    case PieceKind::kName:
      return Hover{range, VariableText(document, piece)};
    default:
      return std::nullopt;
  }
}

}  // namespace zepbc::assist
