#pragma once

// OK and Cancel at the foot of a dialog, with the control ids 1 and 2 as object names.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zepbc::ide {

inline QDialogButtonBox* AddOkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("id2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace zepbc::ide
