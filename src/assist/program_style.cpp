#include "assist/program_style.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "assist/source_scan.h"

namespace zepbc::assist::detail {

namespace {

// The leading blanks of a non-blank line, or nothing for a line without text.
std::optional<std::string_view> Indentation(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  return line.substr(0, first);
}

// One level: tabs when more indented lines start with a tab than with a space, else the
// fewest spaces any line is indented by.
std::string IndentationUnit(const std::vector<std::string_view>& lines) {
  int tabLines = 0;
  int spaceLines = 0;
  std::size_t fewestSpaces = 0;
  for (std::string_view line : lines) {
    const std::optional<std::string_view> indentation = Indentation(line);
    if (!indentation || indentation->empty()) continue;
    if ((*indentation)[0] == '\t') {
      ++tabLines;
      continue;
    }
    ++spaceLines;
    const std::size_t spaces = std::min(indentation->find('\t'), indentation->size());
    if (fewestSpaces == 0 || spaces < fewestSpaces) fewestSpaces = spaces;
  }
  if (tabLines > spaceLines) return "\t";
  return fewestSpaces == 0 ? ProgramStyle{}.indentation : std::string(fewestSpaces, ' ');
}

bool HasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::string ProgramStyle::SpellingOf(const std::string& name) const {
  const auto found = spellings.find(name);
  return found == spellings.end() ? name : found->second;
}

std::string ProgramStyle::Keyword(std::string_view keyword) const {
  std::string text(keyword);
  if (lowerCaseKeywords) {
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

ProgramStyle StyleOf(const std::vector<std::string_view>& lines, language::TargetTerminal target) {
  ProgramStyle style;
  style.indentation = IndentationUnit(lines);
  int lowerKeywords = 0;
  int upperKeywords = 0;
  int suffixed = 0;
  int unsuffixed = 0;
  for (std::string_view line : lines) {
    const std::vector<Piece> pieces = ScanLine(line, target);
    std::vector<bool> isLabel(pieces.size(), false);
    for (const LabelUse& use : LabelUses(pieces)) isLabel[use.piece] = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& piece = pieces[i];
      const std::string_view written =
          line.substr(static_cast<std::size_t>(piece.start), static_cast<std::size_t>(piece.end - piece.start));
      if (piece.kind == PieceKind::kKeyword) {
        ++(HasLowerCase(written) ? lowerKeywords : upperKeywords);
        continue;
      }
      if (piece.kind != PieceKind::kName || isLabel[i]) continue;
      // A name without a type character is an integer variable.
      if (piece.suffix == 0 || piece.suffix == '%') ++(piece.suffix == 0 ? unsuffixed : suffixed);
      const std::string name = piece.suffix == 0 ? piece.text + '%' : piece.text;
      style.spellings.emplace(name, std::string(written));
    }
  }
  style.lowerCaseKeywords = lowerKeywords > upperKeywords;
  style.suffixedIntegers = suffixed > unsuffixed;
  return style;
}

}  // namespace zepbc::assist::detail
