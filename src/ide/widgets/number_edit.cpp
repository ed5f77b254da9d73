/*
 * Reads digit strings and corrects the edit in place: a text change runs correct, which either
 * rewrites the text, and so runs again, or emits numberChanged for a number in range.
 */
#include "ide/widgets/number_edit.h"

#include <QSignalBlocker>
#include <limits>

namespace zepbc::ide {

std::optional<unsigned> ParseUnsigned(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  constexpr unsigned kLargest = std::numeric_limits<unsigned>::max();
  unsigned value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    const unsigned digit = static_cast<unsigned>(c.unicode() - u'0');
    // Tests value * 10 + digit > kLargest without wrapping: for 4294967296 and a 32-bit unsigned,
    // the last digit 6 gives (4294967295 - 6) / 10 = 429496728, which 429496729 exceeds, so it
    // saturates and stays there.
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return value;
}

NumberEdit::NumberEdit(unsigned maximum, int maxDigits, QWidget* parent)
    : QLineEdit(parent), maximum_(maximum) {
  setMaxLength(maxDigits);
  // Room for the digits and the frame, not the stretch of a text field.
  setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * (maxDigits + 3));
  connect(this, &QLineEdit::textChanged, this, &NumberEdit::correct);
}

void NumberEdit::showNumber(unsigned value) {
  const QSignalBlocker quiet(this);
  setText(QString::number(value));
}

void NumberEdit::correct(const QString& text) {
  const std::optional<unsigned> value = ParseUnsigned(text);
  if (!value) {
    setText(QStringLiteral("0"));  // re-enters with "0"
  } else if (*value > maximum_) {
    setText(QString::number(maximum_));  // re-enters with the maximum
  } else {
    emit numberChanged(*value);
  }
}

}  // namespace zepbc::ide
