/*
 * Offers the terminal models of language::kTerminalModels in a drop-down list, under a wrapped
 * explanation and above the OK and Cancel buttons, and hands back the picked one as a
 * TargetTerminal.
 */
#include "ide/target_reselect_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/widgets/dialog_buttons.h"
#include "ide/qt_text.h"
#include "settings/program_files.h"

namespace zepbc::ide {

TargetReselectDialog::TargetReselectDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(Latin1(settings::kTargetNewDialogName));
  setWindowTitle(Latin1(settings::kTargetNewDialogTitle));
  auto* text = new QLabel(Latin1(settings::kTargetNewDialogText), this);
  text->setWordWrap(true);
  targets_ = new QComboBox(this);
  targets_->setObjectName("targetList");
  for (const language::TerminalModel& model : language::kTerminalModels) {
    // The model's code travels as the item's data, so chosenTarget() reads it back without relying
    // on the item's position or wording. A reordered table changes only what is preselected.
    targets_->addItem(Latin1(model.name), int{model.code});
  }
  targets_->setCurrentIndex(0);
  auto* form = new QFormLayout;
  form->addRow(Latin1(settings::kTargetNewDialogLabel), targets_);
  QDialogButtonBox* buttons = CreateOkCancel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

settings::TargetTerminal TargetReselectDialog::chosenTarget() const {
  return settings::TargetTerminal(targets_->currentData().toInt());
}

}  // namespace zepbc::ide
