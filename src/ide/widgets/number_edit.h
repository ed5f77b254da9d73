#pragma once

// A line edit for an unsigned decimal number that corrects what is typed instead of
// reporting errors: the settings dialogs never show an error for a wrong number.

#include <QLineEdit>
#include <optional>

namespace zepbc::ide {

// Reads text as an unsigned decimal number. Empty text and text with anything but the
// digits 0-9 are no number; a digit string too long for `unsigned` saturates, so it
// still counts as "above the maximum" rather than wrapping to a small value.
std::optional<unsigned> ParseUnsigned(const QString& text);

// Whenever its text changes (typed, pasted or set), text that is no number becomes "0"
// and a number above the maximum becomes the maximum. The corrected text changes the
// text again, so numberChanged reports every value the edit ends up holding, also the
// corrected ones.
class NumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  NumberEdit(unsigned maximum, int maxDigits, QWidget* parent = nullptr);

  unsigned maximum() const { return maximum_; }
  // The value shown; 0 only transiently, while a correction is under way.
  unsigned number() const { return ParseUnsigned(text()).value_or(0); }
  // Shows a stored value as it is, without correcting it or reporting it: looking at
  // stored data is not typing, and must not change it.
  void showNumber(unsigned value);

 signals:
  void numberChanged(unsigned value);

 private:
  void correct(const QString& text);

  unsigned maximum_;
};

}  // namespace zepbc::ide
