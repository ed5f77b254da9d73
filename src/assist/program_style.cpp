/*
 * Works out a program's writing style by counting lines and words and letting the majority decide.
 * StyleOfLine turns one scanned line into counts and spellings, StyleCounts sums them, and
 * StyleFrom makes the choices from the sums. StyleOf does this for a whole text and adds the
 * spellings itself, as the counts do not carry them.
 */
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
    // Only A to Z change; other bytes stay as they are, whatever the locale.
    for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

void StyleCounts::Add(const StyleCounts& other) {
  tabLines += other.tabLines;
  for (const auto& [spaces, lines] : other.spaceIndents) spaceIndents[spaces] += lines;
  lowerKeywords += other.lowerKeywords;
  upperKeywords += other.upperKeywords;
  suffixedIntegers += other.suffixedIntegers;
  unsuffixedIntegers += other.unsuffixedIntegers;
}

// Undoes an earlier Add of the same counts; subtracting lines that were never added would skew the
// majorities.
void StyleCounts::Remove(const StyleCounts& other) {
  tabLines -= other.tabLines;
  for (const auto& [spaces, lines] : other.spaceIndents) {
    const auto entry = spaceIndents.find(spaces);
    if (entry == spaceIndents.end()) continue;
    entry->second -= lines;
    // A width no line uses any more has to go, because StyleFrom takes the smallest key. With one
    // line at 2 spaces and three at 4, removing the first must change the level from 2 to 4.
    if (entry->second <= 0) spaceIndents.erase(entry);
  }
  lowerKeywords -= other.lowerKeywords;
  upperKeywords -= other.upperKeywords;
  suffixedIntegers -= other.suffixedIntegers;
  unsuffixedIntegers -= other.unsuffixedIntegers;
}

LineStyle StyleOfLine(std::string_view line, const std::vector<Piece>& pieces) {
  LineStyle style;
  StyleCounts& counts = style.counts;
  const std::optional<std::string_view> indentation = Indentation(line);
  if (indentation && !indentation->empty()) {
    if ((*indentation)[0] == '\t') {
      ++counts.tabLines;
    } else {
      // Counts the spaces before the first tab: two spaces and a tab give 2. Without a tab, find
      // returns npos and the whole indentation counts.
      ++counts.spaceIndents[std::min(indentation->find('\t'), indentation->size())];
    }
  }
  // Labels are marked first, since a label's name would otherwise count as an integer variable
  // without "%".
  std::vector<bool> isLabel(pieces.size(), false);
  for (const LabelUse& use : LabelUses(pieces)) isLabel[use.piece] = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // Cut from the line itself to keep the case as typed, so `pieces` must come from scanning this
    // very line.
    const std::string_view written =
        line.substr(static_cast<std::size_t>(piece.start), static_cast<std::size_t>(piece.end - piece.start));
    if (piece.kind == PieceKind::kKeyword) {
      // One lower-case letter is enough: "Print" counts as lower case.
      ++(HasLowerCase(written) ? counts.lowerKeywords : counts.upperKeywords);
      continue;
    }
    if (piece.kind != PieceKind::kName || isLabel[i]) continue;
    // A name without a type character is an integer variable.
    if (piece.suffix == 0 || piece.suffix == '%') ++(piece.suffix == 0 ? counts.unsuffixedIntegers : counts.suffixedIntegers);
    style.spellings.emplace_back(piece.suffix == 0 ? piece.text + '%' : piece.text, std::string(written));
  }
  return style;
}

// One level: tabs when more indented lines start with a tab than with a space, else the
// fewest spaces any line is indented by.
ProgramStyle StyleFrom(const StyleCounts& counts) {
  ProgramStyle style;
  std::int64_t spaceLines = 0;
  for (const auto& [spaces, lines] : counts.spaceIndents) spaceLines += lines;
  // A tie goes to spaces. The map is ordered, so its first key is the smallest width; with no
  // indented lines the default of two spaces stands.
  if (counts.tabLines > spaceLines) {
    style.indentation = "\t";
  } else if (!counts.spaceIndents.empty()) {
    style.indentation = std::string(counts.spaceIndents.begin()->first, ' ');
  }
  // Equal counts, including none at all, leave this and the next choice false.
  style.lowerCaseKeywords = counts.lowerKeywords > counts.upperKeywords;
  style.suffixedIntegers = counts.suffixedIntegers > counts.unsuffixedIntegers;
  return style;
}

ProgramStyle StyleOf(const std::vector<std::string_view>& lines, language::TargetTerminal target) {
  StyleCounts counts;
  std::map<std::string, std::string> spellings;
  for (std::string_view line : lines) {
    LineStyle style = StyleOfLine(line, ScanLine(line, target));
    counts.Add(style.counts);
    for (auto& [name, written] : style.spellings) spellings.emplace(std::move(name), std::move(written));
  }
  ProgramStyle style = StyleFrom(counts);
  style.spellings = std::move(spellings);
  return style;
}

}  // namespace zepbc::assist::detail
