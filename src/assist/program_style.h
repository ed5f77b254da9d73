#pragma once

// How a program is written, so that what completion inserts looks like the rest of it: the
// indentation of one level, the case of its keywords, whether its integer variables carry
// their "%", and how it spells each of its variables.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assist/source_scan.h"
#include "language/target_terminal.h"

namespace zepbc::assist::detail {

struct ProgramStyle {
  std::string indentation = "  ";  // one level; two spaces when no line is indented
  bool lowerCaseKeywords = false;  // most keywords are written in lower case
  bool suffixedIntegers = false;   // integer variables are written with "%" more often than without
  // A variable's first spelling in the text, by its name as the compiler knows it: upper
  // case with its type character ("TOTAL%" for TOTAL, total% and TOTAL%).
  std::map<std::string, std::string> spellings;

  // The program's spelling of the variable `name` (upper case, with its type character), or
  // `name` when the text does not use it.
  std::string SpellingOf(const std::string& name) const;
  // A keyword (upper case) in the program's case.
  std::string Keyword(std::string_view keyword) const;
};

ProgramStyle StyleOf(const std::vector<std::string_view>& lines, language::TargetTerminal target);

// What lines add to a program's style, counted so that lines can be taken out again.
struct StyleCounts {
  std::int64_t tabLines = 0;                          // indented lines starting with a tab
  std::map<std::size_t, std::int64_t> spaceIndents;   // the others, by their leading spaces
  std::int64_t lowerKeywords = 0;
  std::int64_t upperKeywords = 0;
  std::int64_t suffixedIntegers = 0;
  std::int64_t unsuffixedIntegers = 0;

  void Add(const StyleCounts& other);
  void Remove(const StyleCounts& other);
};

// One line's part of the style: its counts and its variables' spellings, in text order (each
// name as the compiler knows it, then as written).
struct LineStyle {
  StyleCounts counts;
  std::vector<std::pair<std::string, std::string>> spellings;
};
LineStyle StyleOfLine(std::string_view line, const std::vector<Piece>& pieces);

// The style the counts give, without spellings.
ProgramStyle StyleFrom(const StyleCounts& counts);

}  // namespace zepbc::assist::detail
