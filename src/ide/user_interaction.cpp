/*
 * Answers each request by building a Qt dialog on the stack, running it modally and returning the
 * user's choice once it closes. Opening and saving share RunFileDialog, which differs only by the
 * forSaving flag and leaves the setup to ConfigureFileDialog; that in turn passes each filter text
 * through QtNameFilter.
 */
#include "ide/user_interaction.h"

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ide/dialog_caption.h"

namespace zepbc::ide {

QMessageBox::StandardButton QtUserInteraction::showMessage(const MessageRequest& request) {
  QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.owner);
  FitToCaption(box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtNameFilter(const QString& shown) {
  // "Basic\t*.bas" becomes "Basic (*.bas)"; with the filter details hidden, only the label shows.
  if (const qsizetype tab = shown.indexOf('\t'); tab >= 0) return shown.first(tab) + " (" + shown.sliced(tab + 1) + ")";
  const qsizetype open = shown.lastIndexOf('(');
  if (open < 0 || !shown.endsWith(')')) return shown;
  // The length leaves out both parentheses: in "Basic files (*.bas)" open is 12 and the size 19,
  // so 5 characters from 13 give "*.bas", and the result is "Basic files (*.bas) (*.bas)".
  QStringList patterns = shown.sliced(open + 1, shown.size() - open - 2).split(' ', Qt::SkipEmptyParts);
  if (patterns.contains("*.*") && !patterns.contains("*")) patterns << "*";
  // Qt takes the patterns from the last parentheses and, hiding the filter details, shows
  // what stands before them: the text as given.
  return shown + " (" + patterns.join(' ') + ")";
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool forSaving) {
  dialog.setWindowTitle(request.caption);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile accepts a name that does not exist yet, which saving needs; opening demands an
  // existing file.
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Our own dialog matches the filters without regard to case (*.bas finds X.BAS).
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  QStringList filters;
  for (const QString& filter : request.filters) filters << QtNameFilter(filter);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
}

namespace {

QString RunFileDialog(const FileDialogRequest& request, bool forSaving) {
  QFileDialog dialog(request.owner);
  ConfigureFileDialog(dialog, request, forSaving);
  // Cancelling and an empty selection both return an empty string, so callers need only one test.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

QString QtUserInteraction::openFileName(const FileDialogRequest& request) { return RunFileDialog(request, false); }

QString QtUserInteraction::saveFileName(const FileDialogRequest& request) { return RunFileDialog(request, true); }

int QtUserInteraction::execDialog(QDialog& dialog) {
  FitToCaption(dialog);
  return dialog.exec();
}

bool QtUserInteraction::choosePrintOptions(QPrinter& printer, QWidget* owner) {
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
  // Sets the bounds for the page numbers the user can enter as a range.
  dialog.setMinMax(0, 65535);
  // The dialog works on the caller's printer, so accepted choices are found there and only the
  // verdict is returned.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zepbc::ide
