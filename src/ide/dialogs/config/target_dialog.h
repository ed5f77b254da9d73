#pragma once

// "TargetDlg": picks the target terminal model. OK applies the choice with everything a
// target choice resets, also when the model stays the same.

#include <QDialog>

#include "ide/widgets/choice_list.h"
#include "settings/project_settings.h"

namespace zepbc::ide {

class TargetDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TargetDialog(settings::ProjectSettings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  settings::ProjectSettings& settings_;
  ChoiceList* list_;
};

}  // namespace zepbc::ide
