#pragma once

// A line edit holding a number that corrects itself while it is typed, by one of the rules
// of field_corrections.h. While correcting is off (the dialog filling in stored values) the
// text is taken as it is.

#include <QLineEdit>

#include "configure/field_corrections.h"
#include "ide/dialogs/configure_names.h"

namespace zepbc::ide {

class CorrectingField {
 public:
  CorrectingField(QLineEdit* edit, CorrectionRule rule);

  QLineEdit* edit() const { return edit_; }
  void setRule(CorrectionRule rule) { rule_ = rule; }
  void setCorrecting(bool correcting) { correcting_ = correcting; }
  void setNumber(int value);
  // The number the text holds (0 for anything else).
  int number() const;
  // The value the last change stood for: what a cleared or mistyped field counts as.
  int workingValue() const { return workingValue_; }

 private:
  void changed(const QString& text);

  QLineEdit* edit_;
  CorrectionRule rule_;
  bool correcting_ = false;
  int workingValue_ = 0;
};

}  // namespace zepbc::ide
