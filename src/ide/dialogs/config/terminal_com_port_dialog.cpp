#include "ide/dialogs/config/terminal_com_port_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <array>

#include "configure/config_dialogs.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {
TerminalComPortDialog::TerminalComPortDialog(settings::ProjectSettings& settings, const TerminalComPortDialogKind& kind,
                                             QWidget* parent)
    : QDialog(parent), settings_(settings), port_(settings.*kind.port), controls_(kComPortFields, this) {
  setObjectName(LatinText(kind.name.objectName));
  setWindowTitle(LatinText(kind.name.title));
  controls_.control<ChoiceList>(kBaudListId)->setIndexTexts(settings::BaudTexts(settings_.targetTerminal));
  controls_.load(ToImage(port_));

  auto* form = new QFormLayout;
  for (const ControlBinding& field : kComPortFields)
    form->addRow(controls_.labelFor(field.id), controls_.control(field.id));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(CreateOkCancel(this));
}

void TerminalComPortDialog::accept() {
  ComPortImage image = ToImage(port_);
  controls_.store(image);
  FromImage(image, port_);
  settings_.settingsModified = true;
  QDialog::accept();
}

}  // namespace zepbc::ide
