/*
 * Follows each text change of a line edit, keeping a working number beside the text and, while
 * correcting is on, replacing text that breaks the rule.
 */
#include "ide/dialogs/barcode/correcting_field.h"

namespace zepbc::ide {

CorrectingField::CorrectingField(QLineEdit* edit, CorrectionRule rule) : edit_(edit), rule_(rule) {
  // The handler holds this object's address, so the object must stay where it was constructed for
  // as long as the edit can send changes.
  QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this](const QString& text) { changed(text); });
}

void CorrectingField::setNumber(int value) {
  // Set before the text because setText() sends no textChanged when the text stays the same, and
  // changed() would then not run.
  workingValue_ = value;
  edit_->setText(QString::number(value));
}

int CorrectingField::number() const { return ParseFieldNumber(edit_->text().toStdString()).value_or(0); }

void CorrectingField::changed(const QString& text) {
  if (!correcting_) {
    workingValue_ = number();
    return;
  }
  const FieldCorrection correction = CorrectField(rule_, text.toStdString());
  workingValue_ = correction.value;
  // Rewriting the text comes back here once more with text that needs no correction.
  if (correction.replacement) edit_->setText(QString::fromStdString(*correction.replacement));
}

}  // namespace zepbc::ide
