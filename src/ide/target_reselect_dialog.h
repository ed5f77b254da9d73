#pragma once

// "TARGET_NEW_DLG": asks for the target of a program whose settings file names an older model.

#include <QDialog>

#include "settings/project_settings.h"

class QComboBox;

namespace zepbc::ide {

class TargetReselectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TargetReselectDialog(QWidget* owner);
  settings::TargetTerminal chosenTarget() const;
  QComboBox* targetList() const { return targets_; }

 private:
  QComboBox* targets_ = nullptr;
};

}  // namespace zepbc::ide
