#pragma once

// Syntax colouring for the BASIC dialect. The keyword list is the compiler's own keyword
// table, so the editor never colours a word the compiler does not reserve.

#include <Qsci/qscilexercustom.h>

#include "ide/basic_lexer_line.h"

#include <set>
#include <string>
#include <string_view>
#include <span>

namespace zepbc::ide {

class BasicLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  explicit BasicLexer(std::span<const std::string_view> keywords, QObject* parent = nullptr);

  const char* language() const override;
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  bool isKeyword(std::string_view upperCaseWord) const;

 private:
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace zepbc::ide
