#pragma once

// OK and Cancel of a settings dialog: "OK" (id 1, the default button) accepts, "Cancel"
// (id 2) rejects, like Escape and the close box.

#include <QDialog>
#include <QDialogButtonBox>

namespace zepbc::ide {

QDialogButtonBox* CreateOkCancel(QDialog* dialog);

// The whole layout of a dialog with one labelled field: "label  field", then OK and Cancel.
void LayOutSingleField(QDialog* dialog, const QString& label, QWidget* field);

}  // namespace zepbc::ide
