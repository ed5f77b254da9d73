#include "ide/dialogs/config/rfid_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <string_view>

#include "configure/config_dialogs.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"
#include "ide/widgets/number_edit.h"

namespace zepbc::ide {
namespace {

using namespace rfid_dialog;
constexpr const auto& kFields = kRfidFields;

// A group: "Type of TAG :", its six boxes in two columns, then its number edits.
QGroupBox* NewGroup(const BoundControls& controls, std::string_view title, int firstBox,
                    std::initializer_list<int> numberEdits, QWidget* parent) {
  auto* group = new QGroupBox(LatinText(title), parent);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("Type of TAG :"), group), 0, 0, 1, 2);
  for (int i = 0; i < kTagTypes; ++i) grid->addWidget(controls.control(firstBox + i), 1 + i / 2, i % 2);
  int row = 1 + kTagTypes / 2;
  for (int id : numberEdits) {
    grid->addWidget(controls.labelFor(id), row, 0);
    grid->addWidget(controls.control(id), row++, 1);
  }
  grid->setRowStretch(row, 1);  // the shorter group keeps its rows at the top
  return group;
}

}  // namespace


RfidDialog::RfidDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), controls_(kFields, this) {
  setObjectName(LatinText(kRfidDialogName.objectName));
  setWindowTitle(LatinText(kRfidDialogName.title));
  controls_.load(ToImage(settings_.rfid));

  auto* groups = new QHBoxLayout;
  groups->addWidget(NewGroup(controls_, kReadingTitle, kFirstReadBox, {kReadStart, kReadMaxLength}, this));
  groups->addWidget(NewGroup(controls_, kWritingTitle, kFirstWriteBox, {kWriteStart}, this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(CreateOkCancel(this));

  auto* maxLength = controls_.control<NumberEdit>(kReadMaxLength);
  maxLength->setFocus();
  maxLength->selectAll();
}

void RfidDialog::accept() {
  // Starting from the stored values carries over whatever no control covers, such as the two upper
  // bits of the tag bytes.
  RfidImage image = ToImage(settings_.rfid);
  controls_.store(image);
  FromImage(image, settings_.rfid);
  // Marked like every other settings dialog, so the change is saved or asked about.
  settings_.settingsModified = true;
  QDialog::accept();
}

}  // namespace zepbc::ide
