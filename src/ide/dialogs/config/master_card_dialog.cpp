#include "ide/dialogs/config/master_card_dialog.h"

#include "configure/config_dialogs.h"
#include "ide/widgets/control_binding.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {
namespace {

constexpr qsizetype kMaxCharacters = settings::MasterCardId::kTextSize;

}  // namespace

MasterCardDialog::MasterCardDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), edit_(new QLineEdit(this)) {
  setObjectName(LatinText(configure::kMasterCardDialogName.objectName));
  setWindowTitle(LatinText(configure::kMasterCardDialogName.title));
  edit_->setObjectName(ControlName(configure::kMasterCardEditId));
  edit_->setText(LatinText(settings_.masterCardId.Text()));
  connect(edit_, &QLineEdit::textChanged, this, &MasterCardDialog::cutToFieldSize);

  LayOutSingleField(this, LatinText(configure::kMasterCardLabel), edit_);
}

void MasterCardDialog::cutToFieldSize(const QString& text) {
  // Setting the text emits textChanged again, but the second call finds the text at the limit and
  // stops there. A pasted text of 25 characters keeps its first 20.
  if (text.size() > kMaxCharacters) edit_->setText(text.left(kMaxCharacters));
}

void MasterCardDialog::accept() {
  // Latin-1 gives one byte per character, so the limit in characters is also the limit in bytes.
  settings_.masterCardId.SetText(edit_->text().left(kMaxCharacters).toLatin1().toStdString());
  settings_.settingsModified = true;
  QDialog::accept();
}

}  // namespace zepbc::ide
