/*
 * Gives a dialog its buttons and, for one with a single field, its whole layout; LayOutSingleField
 * ends with CreateOkCancel, so such a dialog also closes through the connections made there.
 */
#include "ide/widgets/dialog_buttons.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/widgets/control_binding.h"

namespace zepbc::ide {

QDialogButtonBox* CreateOkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setObjectName(ControlName(1));
  cancel->setObjectName(ControlName(2));
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void LayOutSingleField(QDialog* dialog, const QString& label, QWidget* field) {
  auto* form = new QFormLayout;
  auto* fieldLabel = new QLabel(label, dialog);
  // With a buddy set, a mnemonic marked by & in the label moves the focus to the field.
  fieldLabel->setBuddy(field);
  form->addRow(fieldLabel, field);
  // Constructing it on the dialog installs it as the dialog's layout.
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(form);
  layout->addWidget(CreateOkCancel(dialog));
}

}  // namespace zepbc::ide
