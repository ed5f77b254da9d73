#pragma once

// The modeless find dialog: "Find what", Match whole word only, Match case, Find Next and
// Cancel. Searching goes forward only, so it offers no direction.

#include <QDialog>

#include "ide/source_editor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zepbc::ide {

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  // The find text a dialog can hold.
  static constexpr int kFindTextCapacity = 127;

  FindDialog(const QString& findText, QWidget* owner);

  QString findText() const;
  FindOptions options() const;

 signals:
  void findNextRequested();

 private:
  QLineEdit* findEdit_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QPushButton* findNext_ = nullptr;
};

}  // namespace zepbc::ide
