/*
 * Lists the terminal models by name with their codes as values and preselects the stored target.
 * The settings stay untouched until accept turns the selected code back into a TargetTerminal and
 * hands it to ApplyTargetChoice, before the base class closes the dialog.
 */
#include "ide/dialogs/config/target_dialog.h"

#include "ide/widgets/control_binding.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {

TargetDialog::TargetDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), list_(new ChoiceList(this)) {
  setObjectName(QStringLiteral("TargetDlg"));
  setWindowTitle(QStringLiteral("Target Tamsel Terminal"));
  list_->setObjectName(ControlName(301));
  for (const language::TerminalModel& model : language::kTerminalModels) list_->addItem(LatinText(model.name), model.code);
  list_->showValue(settings_.targetTerminal);

  LayOutSingleField(this, QStringLiteral("&Target terminal :"), list_);
}

void TargetDialog::accept() {
  settings::ApplyTargetChoice(settings_, settings::TargetTerminal(list_->value()));
  QDialog::accept();
}

}  // namespace zepbc::ide
