#include "ide/user_interaction.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zepbc::ide {

QMessageBox::StandardButton QtUserInteraction::showMessage(const MessageRequest& request) {
  QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.owner);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace {

QString RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(request.owner, request.caption);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // Our own dialog matches the filters without regard to case (*.bas finds X.BAS).
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

QString QtUserInteraction::openFileName(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtUserInteraction::saveFileName(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptSave);
}

int QtUserInteraction::execDialog(QDialog& dialog) { return dialog.exec(); }

bool QtUserInteraction::choosePrintOptions(QPrinter& printer, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
  dialog.setMinMax(0, 65535);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zepbc::ide
