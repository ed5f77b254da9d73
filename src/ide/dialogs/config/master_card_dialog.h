#pragma once

// "MasterDlg": the master card ID of fixed terminals, at most 20 characters; a longer text
// is cut back while it is typed or pasted.

#include <QDialog>
#include <QLineEdit>

#include "settings/project_settings.h"

namespace zepbc::ide {

class MasterCardDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MasterCardDialog(settings::ProjectSettings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  void cutToFieldSize(const QString& text);

  settings::ProjectSettings& settings_;
  QLineEdit* edit_;
};

}  // namespace zepbc::ide
