#include "ide/dialogs/config/target_dialog.h"

#include "configure/config_dialogs.h"
#include "ide/widgets/control_binding.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {

TargetDialog::TargetDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), list_(new ChoiceList(this)) {
  setObjectName(LatinText(configure::kTargetDialogName.objectName));
  setWindowTitle(LatinText(configure::kTargetDialogName.title));
  list_->setObjectName(ControlName(configure::kTargetListId));
  for (const language::TerminalModel& model : language::kTerminalModels) list_->addItem(LatinText(model.name), model.code);
  list_->showValue(settings_.targetTerminal);

  LayOutSingleField(this, LatinText(configure::kTargetListLabel), list_);
}

void TargetDialog::accept() {
  settings::ApplyTargetChoice(settings_, settings::TargetTerminal(list_->value()));
  QDialog::accept();
}

}  // namespace zepbc::ide
