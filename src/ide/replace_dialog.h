#pragma once

// The modeless replace dialog: "Find what", "Replace with", Match whole word only, Match
// case, and Find Next, Replace, Replace All and Cancel.

#include <QDialog>

#include "ide/source_editor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zepbc::ide {

class ReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  ReplaceDialog(const QString& findText, QWidget* owner);

  QString findText() const;
  QString replaceText() const;
  FindOptions options() const;

 signals:
  void findNextRequested();
  void replaceRequested();
  void replaceAllRequested();

 private:
  QLineEdit* findEdit_ = nullptr;
  QLineEdit* replaceEdit_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
};

}  // namespace zepbc::ide
