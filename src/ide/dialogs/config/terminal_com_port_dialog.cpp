/*
 * Edits one COM port of the terminal through a byte image: the constructor loads the port's image
 * into four lists, and accept overlays the lists on a fresh image and converts that back into the
 * port.
 */
#include "ide/dialogs/config/terminal_com_port_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <array>

#include "configure/config_images.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {
namespace {

constexpr int kBaudList = 301;
constexpr std::array kComPortFields{
    IndexListField(kBaudList, "&Baud rate :", 0, settings::kBaudTextsModern),  // refilled for the target
    IndexListField(302, "&Data bits :", 1, settings::kDataBitsTexts),
    IndexListField(303, "&Parity :", 2, settings::kParityTexts),
    IndexListField(304, "&Flow control :", 3, settings::kFlowControlTexts),
};
// Checks at compile time that no row reaches past the image.
static_assert(FieldsFit(kComPortFields, ComPortImage{}.size()));

}  // namespace

// kind.port is a member pointer, so port_ refers into settings itself, which must outlive the
// dialog.
TerminalComPortDialog::TerminalComPortDialog(settings::ProjectSettings& settings, const TerminalComPortDialogKind& kind,
                                             QWidget* parent)
    : QDialog(parent), settings_(settings), port_(settings.*kind.port), controls_(kComPortFields, this) {
  setObjectName(LatinText(kind.templateName));
  setWindowTitle(LatinText(kind.title));
  // The baud texts depend on the target, so they are replaced before load selects the stored
  // index.
  controls_.control<ChoiceList>(kBaudList)->setIndexTexts(settings::BaudTexts(settings_.targetTerminal));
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
