#pragma once

// The line scanner behind BasicLexer, kept apart so tests can check runs without a widget.
// It follows the compiler's lexer where colours matter: identifiers are letters (with "_") and digits,
// case-insensitive; "'" and the word REM start a comment; strings run to the next quote or
// the line end; a name directly followed by ":" defines a label, as does a number at the
// start of a line; a name or number after GOTO, GOSUB or RETURN refers to one.

#include <string>
#include <string_view>
#include <vector>

namespace zepbc::ide {

enum class BasicStyle : int { Default = 0, Keyword, Comment, String, Number, Label };

// What the scanner knows at a blank between tokens; a scan may start there with it.
struct LineScanState {
  bool lineStart = true;       // nothing but blanks seen yet
  bool labelExpected = false;  // the previous token was GOTO, GOSUB or RETURN
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One coloured run of a line.
struct StyledRun {
  int start = 0;
  int length = 0;
  BasicStyle style = BasicStyle::Default;
};

namespace detail {

inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c); }
inline bool IsLabelReferrer(std::string_view word) {
  return word == "GOTO" || word == "GOSUB" || word == "RETURN";
}

}  // namespace detail

// Splits one line (without its line end), or the rest of a line after a blank with the
// state the scan had there, into coloured runs that cover it; `isKeyword` answers whether an
// upper-case word is reserved. No token looks past the blank that ends it, so a scan from a
// blank colours the rest exactly as a scan of the whole line does.
template <typename KeywordTest>
std::vector<StyledRun> StyleBasicLine(std::string_view line, const KeywordTest& isKeyword,
                                      LineScanState state = {}) {
  std::vector<StyledRun> runs;
  const int size = static_cast<int>(line.size());
  auto add = [&runs](int start, int end, BasicStyle style) {
    if (end > start) runs.push_back({start, end - start, style});
  };
  bool labelExpected = state.labelExpected;
  bool lineStart = state.lineStart;
  int i = 0;
  while (i < size) {
    const char c = line[static_cast<std::size_t>(i)];
    const int start = i;
    if (c == '\'') {
      add(start, size, BasicStyle::Comment);
      break;
    }
    if (c == '"') {
      ++i;
      while (i < size && line[static_cast<std::size_t>(i)] != '"') ++i;
      if (i < size) ++i;
      add(start, i, BasicStyle::String);
      labelExpected = false;
    } else if (detail::IsDigit(c)) {
      while (i < size && detail::IsDigit(line[static_cast<std::size_t>(i)])) ++i;
      const bool integer = i >= size || line[static_cast<std::size_t>(i)] != '.';
      if (!integer) {
        ++i;
        while (i < size && detail::IsDigit(line[static_cast<std::size_t>(i)])) ++i;
      }
      add(start, i, integer && (lineStart || labelExpected) ? BasicStyle::Label : BasicStyle::Number);
      labelExpected = false;
    } else if (detail::IsLetter(c)) {
      std::string word;
      while (i < size && detail::IsWordChar(line[static_cast<std::size_t>(i)])) {
        const char w = line[static_cast<std::size_t>(i)];
        word.push_back(w >= 'a' && w <= 'z' ? static_cast<char>(w - 'a' + 'A') : w);
        ++i;
      }
      if (word == "REM") {
        add(start, size, BasicStyle::Comment);
        break;
      }
      const bool keyword = isKeyword(std::string_view(word));
      const bool definesLabel = !keyword && i < size && line[static_cast<std::size_t>(i)] == ':';
      if (definesLabel) ++i;
      BasicStyle style = BasicStyle::Default;
      if (keyword) style = BasicStyle::Keyword;
      else if (definesLabel || labelExpected) style = BasicStyle::Label;
      add(start, i, style);
      labelExpected = keyword && detail::IsLabelReferrer(word);
    } else {
      ++i;
      add(start, i, BasicStyle::Default);
      if (!IsBlank(c)) labelExpected = false;
    }
    if (!IsBlank(c)) lineStart = false;
  }
  return runs;
}

}  // namespace zepbc::ide
