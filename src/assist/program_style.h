#pragma once

// How a program is written, so that what completion inserts looks like the rest of it: the
// indentation of one level, the case of its keywords, whether its integer variables carry
// their "%", and how it spells each of its variables.

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace zepbc::assist::detail
