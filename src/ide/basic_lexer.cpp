#include "ide/basic_lexer.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zepbc::ide {

namespace {

struct StyleLook {
  BasicStyle style;
  const char* description;
  QRgb colour;
  bool bold;
  bool italic;
};

constexpr StyleLook kStyleLooks[] = {
    {BasicStyle::Default, "Default", 0x000000, false, false},
    {BasicStyle::Keyword, "Keyword", 0x00007f, true, false},
    {BasicStyle::Comment, "Comment", 0x007f00, false, true},
    {BasicStyle::String, "String", 0x7f007f, false, false},
    {BasicStyle::Number, "Number", 0x007f7f, false, false},
    {BasicStyle::Label, "Label", 0x7f3f00, true, false},
};

const StyleLook* FindLook(int style) {
  for (const StyleLook& look : kStyleLooks) {
    if (static_cast<int>(look.style) == style) return &look;
  }
  return nullptr;
}

}  // namespace

BasicLexer::BasicLexer(KeywordTest isKeyword, QObject* parent)
    : QsciLexerCustom(parent), isKeyword_(std::move(isKeyword)) {}

const char* BasicLexer::language() const { return "BASIC"; }

QString BasicLexer::description(int style) const {
  const StyleLook* look = FindLook(style);
  return look == nullptr ? QString() : QString::fromLatin1(look->description);
}

QColor BasicLexer::defaultColor(int style) const {
  const StyleLook* look = FindLook(style);
  return look == nullptr ? QsciLexerCustom::defaultColor(style) : QColor(look->colour);
}

QFont BasicLexer::defaultFont(int style) const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (const StyleLook* look = FindLook(style)) {
    font.setBold(look->bold);
    font.setItalic(look->italic);
  }
  return font;
}

bool BasicLexer::isKeyword(std::string_view upperCaseWord) const {
  return isKeyword_ && isKeyword_(upperCaseWord);
}

namespace {

// Where styling may start again on a line that is styled up to `endStyled`: after the last
// blank before it that the scan passed between tokens (its style is the default one; blanks
// in strings and comments have theirs), with the scan's state there. The text before that
// blank is unchanged and no token looks past a blank, so its colours still hold. Without such
// a blank nearby, the line's start.
struct Restart {
  long position;
  LineScanState state;
};

Restart FindRestart(QsciScintilla& editor, long lineStart, long endStyled) {
  constexpr long kSearchWindow = 1024;
  constexpr std::size_t kLongestReferrer = 6;  // RETURN
  auto charAt = [&editor](long position) {
    return static_cast<char>(editor.SendScintilla(QsciScintilla::SCI_GETCHARAT, position));
  };
  auto styleAt = [&editor](long position) {
    return static_cast<int>(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position));
  };
  const Restart lineStartRestart{lineStart, {}};
  const long floor = std::max(lineStart, endStyled - kSearchWindow);
  long blank = endStyled - 1;
  while (blank >= floor && !(IsBlank(charAt(blank)) && styleAt(blank) == static_cast<int>(BasicStyle::Default))) {
    --blank;
  }
  if (blank < floor) return lineStartRestart;
  // The token before the blanks decides whether a label is expected.
  long token = blank - 1;
  while (token >= floor && IsBlank(charAt(token))) --token;
  if (token < lineStart) return {blank + 1, {}};
  if (token < floor) return lineStartRestart;
  LineScanState state{false, false};
  if (styleAt(token) == static_cast<int>(BasicStyle::Keyword)) {
    std::string word;
    for (long p = token; p >= lineStart && styleAt(p) == static_cast<int>(BasicStyle::Keyword) &&
                         word.size() <= kLongestReferrer;
         --p) {
      const char c = charAt(p);
      word.insert(word.begin(), c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    state.labelExpected = detail::IsLabelReferrer(word);
  }
  return {blank + 1, state};
}

}  // namespace

void BasicLexer::styleText(int start, int end) {
  QsciScintilla* editor = this->editor();
  if (editor == nullptr) return;
  // Whole lines, except that the first one starts again at the edit where its colours allow:
  // typing in a very long line then does not restyle all of it.
  const long firstLine = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long lastLine = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
  const long endStyled = editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
  auto keywordTest = [this](std::string_view word) { return isKeyword(word); };
  for (long line = firstLine; line <= lastLine; ++line) {
    const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long withEnd = line + 1 < editor->lines()
                             ? editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                             : lineEnd;
    Restart from{lineStart, {}};
    if (line == firstLine && endStyled > lineStart && endStyled <= lineEnd) {
      from = FindRestart(*editor, lineStart, endStyled);
    }
    // The range is written with a terminating NUL, hence the extra byte.
    std::vector<char> text(static_cast<std::size_t>(lineEnd - from.position) + 1, '\0');
    if (lineEnd > from.position) {
      editor->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from.position, lineEnd, text.data());
    }
    startStyling(static_cast<int>(from.position));
    int styled = 0;
    for (const StyledRun& run :
         StyleBasicLine(std::string_view(text.data(), text.size() - 1), keywordTest, from.state)) {
      setStyling(run.length, static_cast<int>(run.style));
      styled += run.length;
    }
    const int rest = static_cast<int>(withEnd - from.position) - styled;
    if (rest > 0) setStyling(rest, static_cast<int>(BasicStyle::Default));
  }
}

}  // namespace zepbc::ide
