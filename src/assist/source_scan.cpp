/*
 * Turns the lines of a BASIC buffer into pieces and derives from them the labels, structures and
 * folds an editor shows. SplitLines cuts the text, ScanLine reads one line into pieces, and
 * LabelUses and StructureOf interpret the pieces of that line without knowing its neighbours.
 * OutlineOf runs these steps over the buffer and lets FoldsOf pair opening and closing statements
 * across lines. Nothing is kept between calls, so a line can be read again by itself after an
 * edit.
 */
#include "assist/source_scan.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "compiler/char_classes.h"
#include "language/keyword_table.h"

namespace zepbc::assist::detail {

namespace token = language::token;
using compiler::ClassOf;

namespace {

constexpr char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reading past the end gives a line feed, so the word and digit loops have no length test. They
// rely on a line feed being neither an identifier character nor a digit; otherwise ReadWord would
// index beyond the line.
std::uint8_t ByteAt(std::string_view line, std::size_t i) {
  return i < line.size() ? static_cast<std::uint8_t>(line[i]) : 0x0A;
}

constexpr std::string_view kTypeSuffixes = "%&!$";

// Reads pieces off one line; each Read* starts at the piece's first byte.
class LineScanner {
 public:
  LineScanner(std::string_view line, language::TargetTerminal target) : line_(line), target_(target) {}

  // The class of the first byte picks the reader. Each branch has to move pos_ forward, or the
  // loop would not end.
  std::vector<Piece> Run() {
    while (pos_ < line_.size()) {
      const std::uint8_t byte = ByteAt(line_, pos_);
      switch (ClassOf(byte)) {
        case compiler::kBlank:
          ++pos_;
          break;
        case compiler::kLetter:
          ReadWord();
          break;
        case compiler::kDigit:
          ReadNumber();
          break;
        case compiler::kOperatorChar:
          ReadOperator();
          break;
        case compiler::kPunctuation:
          ReadPunctuation(static_cast<char>(byte));
          break;
        default:
          ++pos_;  // the lexer's invalid token: nothing to offer or describe
          break;
      }
    }
    return std::move(pieces_);
  }

 private:
  // The end column is taken from pos_, so a reader has to consume its bytes before calling this.
  void Add(PieceKind kind, std::size_t start, std::string text, language::TokenCode code = 0,
           char suffix = 0) {
    pieces_.push_back({kind, static_cast<std::int32_t>(start), static_cast<std::int32_t>(pos_),
                       std::move(text), code, suffix});
  }

  // The whole stretch of identifier characters is collected before the table is asked, so a
  // keyword at the front of a longer name is not split off.
  void ReadWord() {
    const std::size_t start = pos_;
    std::string upper;
    while (compiler::IsIdentifierChar(ByteAt(line_, pos_))) upper.push_back(Upper(line_[pos_++]));
    if (const language::KeywordRow* row = language::FindKeyword(upper, target_)) {
      if (row->code == token::kRem) return ReadComment(start);
      // The "$" joins the keyword only where its row says so; otherwise it is left for Run to
      // classify.
      if (row->dollar == language::kDollar && ByteAt(line_, pos_) == '$') {
        ++pos_;
        upper.push_back('$');
      }
      return Add(PieceKind::kKeyword, start, std::move(upper), row->code);
    }
    char suffix = 0;
    // The suffix goes into the text as well as the field: a$ gives the text A$ and the suffix $,
    // so A and A$ remain different names.
    if (pos_ < line_.size() && kTypeSuffixes.find(line_[pos_]) != std::string_view::npos) {
      suffix = line_[pos_++];
      upper.push_back(suffix);
    }
    Add(PieceKind::kName, start, std::move(upper), 0, suffix);
  }

  void ReadNumber() {
    const std::size_t start = pos_;
    while (ClassOf(ByteAt(line_, pos_)) == compiler::kDigit) ++pos_;
    if (ByteAt(line_, pos_) == '.') {
      ++pos_;
      while (ClassOf(ByteAt(line_, pos_)) == compiler::kDigit) ++pos_;
    }
    Add(PieceKind::kNumber, start, std::string(line_.substr(start, pos_ - start)));
  }

  void ReadOperator() {
    const std::size_t start = pos_;
    const char first = line_[pos_++];
    // As in the lexer, blanks may stand inside "<>", "<=", ">=" and "><".
    std::size_t next = pos_;
    while (ClassOf(ByteAt(line_, next)) == compiler::kBlank && next < line_.size()) ++next;
    const char second = next < line_.size() ? line_[next] : 0;
    std::string text(1, first);
    // "< =" gives one symbol with the text "<=" whose columns include the blank. When the second
    // character does not pair, pos_ stays right behind the first, so that character is read as a
    // piece of its own.
    if ((first == '<' && (second == '>' || second == '=')) || (first == '>' && (second == '<' || second == '='))) {
      text.push_back(second);
      pos_ = next + 1;
    }
    Add(PieceKind::kSymbol, start, std::move(text));
  }

  void ReadPunctuation(char first) {
    const std::size_t start = pos_++;
    if (first == '\'') return ReadComment(start);
    // The range covers the quotes but the text stays empty, so words inside a constant are not
    // taken for names or keywords. Without a closing quote the constant runs to the end of the
    // line.
    if (first == '"') {
      while (pos_ < line_.size() && line_[pos_] != '"') ++pos_;
      if (pos_ < line_.size()) ++pos_;
      return Add(PieceKind::kString, start, {});
    }
    Add(PieceKind::kSymbol, start, std::string(1, first));
  }

  void ReadComment(std::size_t start) {
    pos_ = line_.size();
    Add(PieceKind::kComment, start, {});
  }

  std::string_view line_;
  language::TargetTerminal target_;
  std::size_t pos_ = 0;
  std::vector<Piece> pieces_;
};

bool IsLabelName(const Piece& piece) { return piece.kind == PieceKind::kName && piece.suffix == 0; }
bool IsLabelWord(const Piece& piece) { return IsLabelName(piece) || piece.kind == PieceKind::kNumber; }

// A name directly followed by ":" defines a label (outside a GOTO's or GOSUB's label).
bool DefinesLabel(const std::vector<Piece>& pieces, std::size_t i) {
  // Comparing the columns keeps out a name with a blank before the colon: "A:" defines a label, "A
  // :" does not.
  return IsLabelName(pieces[i]) && i + 1 < pieces.size() && pieces[i + 1].IsSymbol(":") &&
         pieces[i + 1].start == pieces[i].end;
}

bool JumpsToLabel(const Piece& piece) {
  return piece.IsKeyword(token::kGoto) || piece.IsKeyword(token::kGosub) || piece.IsKeyword(token::kReturn);
}

}  // namespace

std::string_view Piece::Bare() const {
  std::string_view name = text;
  if (suffix != 0 && !name.empty()) name.remove_suffix(1);
  return name;
}

// The lines are views into the caller's text, which has to outlive them. There is one line more
// than there are breaks: empty text gives one empty line, and text ending in a break gives an
// empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(begin, i - begin));
    // CR LF counts as one break; otherwise the LF would add an empty line and shift the numbers of
    // the lines after it.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  lines.push_back(text.substr(begin));
  return lines;
}

std::vector<Piece> ScanLine(std::string_view line, language::TargetTerminal target) {
  return LineScanner(line, target).Run();
}

// For "10 A: B: PRINT" the number takes one piece and the labels two each, so the result is 5.
std::size_t StatementStart(const std::vector<Piece>& pieces) {
  std::size_t i = 0;
  if (!pieces.empty() && pieces[0].kind == PieceKind::kNumber) i = 1;
  while (i < pieces.size() && DefinesLabel(pieces, i)) i += 2;
  return i;
}

std::vector<LabelUse> LabelUses(const std::vector<Piece>& pieces) {
  std::vector<LabelUse> uses;
  if (pieces.empty()) return uses;
  const bool lineLabel = pieces[0].kind == PieceKind::kNumber;
  if (lineLabel) uses.push_back({0, true});
  const std::size_t start = StatementStart(pieces);
  for (std::size_t i = lineLabel ? 1 : 0; i < start; i += 2) uses.push_back({i, true});
  const bool onStatement = start < pieces.size() && pieces[start].IsKeyword(token::kOn);
  for (std::size_t i = start; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.IsKeyword(token::kSub) && i + 1 < pieces.size() && IsLabelName(pieces[i + 1])) {
      // Stepping past the name keeps "SUB A:" from recording A a second time because of its colon.
      uses.push_back({++i, true});
    } else if (JumpsToLabel(piece)) {
      // ON ... GOTO/GOSUB names a list of labels; the others name one.
      for (std::size_t j = i + 1; j < pieces.size() && IsLabelWord(pieces[j]); j += 2) {
        uses.push_back({j, false});
        // Moving i along stops the outer loop from reading the name again: in "GOTO A:" the colon
        // would otherwise make A a definition. In "ON X GOTO A, B" the step of two passes the
        // comma, so both A and B are recorded.
        i = j;
        if (!onStatement || j + 1 >= pieces.size() || !pieces[j + 1].IsSymbol(",")) break;
      }
    } else if (DefinesLabel(pieces, i)) {
      uses.push_back({i, true});
    }
  }
  return uses;
}

namespace {

// Tells a block IF from a one-line IF. The first THEN decides, and a comment behind it still
// counts as the end of the line.
bool ThenEndsLine(const std::vector<Piece>& pieces, std::size_t from) {
  for (std::size_t i = from; i < pieces.size(); ++i) {
    if (!pieces[i].IsKeyword(token::kThen)) continue;
    return i + 1 == pieces.size() || pieces[i + 1].kind == PieceKind::kComment;
  }
  return false;
}

// The structure statement a line starts with, if any.
std::optional<StructureEvent> StructureOf(const std::vector<Piece>& pieces, std::int32_t line) {
  const std::size_t s = StatementStart(pieces);
  if (s >= pieces.size() || pieces[s].kind != PieceKind::kKeyword) return std::nullopt;
  const Piece& first = pieces[s];
  const Piece* second = s + 1 < pieces.size() ? &pieces[s + 1] : nullptr;
  const auto event = [line](StructureEdge edge, FoldingKind kind) { return StructureEvent{line, edge, kind}; };
  switch (first.code) {
    case token::kFor: return event(StructureEdge::kOpen, FoldingKind::kFor);
    case token::kNext: return event(StructureEdge::kClose, FoldingKind::kFor);
    case token::kWhile: return event(StructureEdge::kOpen, FoldingKind::kWhile);
    case token::kWend: return event(StructureEdge::kClose, FoldingKind::kWhile);
    case token::kSub: return event(StructureEdge::kOpen, FoldingKind::kSub);
    case token::kIf:
      if (ThenEndsLine(pieces, s)) return event(StructureEdge::kOpen, FoldingKind::kIf);
      return std::nullopt;
    case token::kEnd:
      if (second != nullptr && second->IsKeyword(token::kIf)) return event(StructureEdge::kClose, FoldingKind::kIf);
      if (second != nullptr && second->IsKeyword(token::kSub)) return event(StructureEdge::kClose, FoldingKind::kSub);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

LineOutline OutlineOfLine(const std::vector<Piece>& pieces, std::int32_t index) {
  LineOutline outline;
  for (const LabelUse& use : LabelUses(pieces)) {
    if (!use.definition) continue;
    const Piece& piece = pieces[use.piece];
    SymbolKind kind = SymbolKind::kLabel;
    if (piece.kind == PieceKind::kNumber) kind = SymbolKind::kLineLabel;
    if (use.piece > 0 && pieces[use.piece - 1].IsKeyword(token::kSub)) kind = SymbolKind::kSub;
    outline.labels.push_back({piece.text, kind, index, {{index, piece.start}, {index, piece.end}}});
  }
  outline.structure = StructureOf(pieces, index);
  return outline;
}

std::vector<FoldingRange> FoldsOf(const std::vector<StructureEvent>& events) {
  // Has to cover the values of FoldingKind, since they index the array below.
  constexpr std::size_t kKinds = 4;
  std::array<std::vector<std::int32_t>, kKinds> open;  // the opening lines, per kind
  std::vector<FoldingRange> folds;
  for (const StructureEvent& event : events) {
    std::vector<std::int32_t>& stack = open[static_cast<std::size_t>(event.kind)];
    if (event.edge == StructureEdge::kOpen) {
      stack.push_back(event.line);
    } else if (!stack.empty()) {
      folds.push_back({stack.back(), event.line, event.kind});
      stack.pop_back();
    }
  }
  // Folds are added as they close, inner ones before outer ones of the same kind, so they need
  // sorting by start.
  std::stable_sort(folds.begin(), folds.end(), [](const FoldingRange& a, const FoldingRange& b) {
    return a.startLine != b.startLine ? a.startLine < b.startLine : a.endLine > b.endLine;
  });
  return folds;
}

Outline OutlineOf(const std::vector<std::string_view>& lines, language::TargetTerminal target) {
  Outline outline;
  std::vector<StructureEvent> events;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    LineOutline line = OutlineOfLine(ScanLine(lines[index], target), static_cast<std::int32_t>(index));
    std::move(line.labels.begin(), line.labels.end(), std::back_inserter(outline.labels));
    if (line.structure) events.push_back(*line.structure);
  }
  outline.folds = FoldsOf(events);
  return outline;
}

std::optional<std::size_t> PieceAt(const std::vector<Piece>& pieces, std::int32_t column) {
  std::optional<std::size_t> touching;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].start <= column && column < pieces[i].end) return i;
    // Kept as a second choice, because the next piece may start at this column: in "A:" column 1
    // gives the colon, while in a line holding just "A" it gives the name.
    if (pieces[i].end == column) touching = i;
  }
  return touching;
}

}  // namespace zepbc::assist::detail
