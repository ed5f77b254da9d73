#pragma once

// The seam between the IDE and the modal things a user answers: message boxes, file-name
// dialogs, the print dialog and every other modal dialog. The frame is given one of these;
// the application passes QtUserInteraction, tests pass one that answers by script.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QPrinter;
class QWidget;

namespace zepbc::ide {

struct MessageRequest {
  QWidget* owner = nullptr;  // null: no owner window
  QMessageBox::Icon icon = QMessageBox::Warning;
  QString caption;
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

struct FileDialogRequest {
  QWidget* owner = nullptr;
  QString caption;
  // "Basic files (*.bas)", ...; the first is preselected. Each is shown as written and matches
  // the patterns in its last parentheses; "label\tpatterns" shows the label alone and matches
  // the patterns after the tab.
  QStringList filters;
  QString initialPath;       // the name the dialog starts with
  QString defaultSuffix;     // appended when the user types a name without extension
};

class UserInteraction {
 public:
  virtual ~UserInteraction() = default;
  // The button the user chose (QMessageBox::Ok for a plain message).
  virtual QMessageBox::StandardButton showMessage(const MessageRequest& request) = 0;
  // An existing file to open, or an empty string when cancelled.
  virtual QString openFileName(const FileDialogRequest& request) = 0;
  // A file name to save to (overwriting confirmed), or an empty string when cancelled.
  virtual QString saveFileName(const FileDialogRequest& request) = 0;
  // Runs a modal dialog; returns QDialog::Accepted or QDialog::Rejected.
  virtual int execDialog(QDialog& dialog) = 0;
  // The print dialog on `printer`; false when cancelled.
  virtual bool choosePrintOptions(QPrinter& printer, QWidget* owner) = 0;
};

// The filter Qt is given for a filter text: the text itself, shown as it is, then its patterns,
// where "*.*" also takes names without a dot (every file, as the text means; Qt's "*.*" alone
// would need a dot in the name).
QString QtNameFilter(const QString& shown);
// Sets up the file dialog of `request` (filters, start name, default extension).
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool forSaving);

// The real dialogs.
class QtUserInteraction final : public UserInteraction {
 public:
  QMessageBox::StandardButton showMessage(const MessageRequest& request) override;
  QString openFileName(const FileDialogRequest& request) override;
  QString saveFileName(const FileDialogRequest& request) override;
  int execDialog(QDialog& dialog) override;
  bool choosePrintOptions(QPrinter& printer, QWidget* owner) override;
};

}  // namespace zepbc::ide
