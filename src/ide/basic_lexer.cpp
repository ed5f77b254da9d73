#include "ide/basic_lexer.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <Qsci/qsciscintilla.h>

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

void BasicLexer::styleText(int start, int end) {
  QsciScintilla* editor = this->editor();
  if (editor == nullptr) return;
  // Restyle whole lines: a quote or a comment changes everything after it on its line.
  const long firstLine = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long lastLine = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
  auto keywordTest = [this](std::string_view word) { return isKeyword(word); };
  for (long line = firstLine; line <= lastLine; ++line) {
    const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long withEnd = line + 1 < editor->lines()
                             ? editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
                             : lineEnd;
    // The range is written with a terminating NUL, hence the extra byte.
    std::vector<char> text(static_cast<std::size_t>(lineEnd - lineStart) + 1, '\0');
    if (lineEnd > lineStart) {
      editor->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, lineStart, lineEnd, text.data());
    }
    startStyling(static_cast<int>(lineStart));
    int styled = 0;
    for (const StyledRun& run : StyleBasicLine(std::string_view(text.data(), text.size() - 1), keywordTest)) {
      setStyling(run.length, static_cast<int>(run.style));
      styled += run.length;
    }
    const int rest = static_cast<int>(withEnd - lineStart) - styled;
    if (rest > 0) setStyling(rest, static_cast<int>(BasicStyle::Default));
  }
}

}  // namespace zepbc::ide
