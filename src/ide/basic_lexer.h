#pragma once

// Syntax colouring for the BASIC dialect. Whether a word is a keyword is asked of the
// compiler's own keyword table, so the editor never colours a word the compiler does not
// reserve for the program's target.

#include <Qsci/qscilexercustom.h>

#include "ide/basic_lexer_line.h"

#include <functional>
#include <string_view>

namespace zepbc::ide {

class BasicLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  // `isKeyword` answers for an upper-case word.
  using KeywordTest = std::function<bool(std::string_view)>;
  explicit BasicLexer(KeywordTest isKeyword, QObject* parent = nullptr);

  const char* language() const override;
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  bool isKeyword(std::string_view upperCaseWord) const;

 private:
  KeywordTest isKeyword_;
};

}  // namespace zepbc::ide
