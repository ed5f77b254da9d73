/*
 * The RFID settings are shown as check boxes and numbers, each tied by one table to a bit or byte
 * of the settings' byte image. The constructor loads that image into the controls and arranges
 * them in a reading and a writing group. The settings stay untouched until accept stores the
 * controls into a fresh image and converts it back, so Cancel needs no undo.
 */
#include "ide/dialogs/config/rfid_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <string_view>

#include "configure/config_images.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/number_edit.h"

namespace zepbc::ide {
namespace {

constexpr int kTagTypes = 6;
constexpr int kFirstReadBox = 101;
constexpr int kFirstWriteBox = kFirstReadBox + kTagTypes;
constexpr int kReadStart = 601;
constexpr int kWriteStart = 602;
constexpr int kReadMaxLength = 603;
// Each number is one stored byte; it is corrected to 255 while typed.
constexpr unsigned kByteMaximum = 255;

// The reading group spells the second type in lower case.
constexpr std::string_view kReadTagTexts[] = {"ISO 15693", "tagit", "Icode", "ISO 14443A", "SR 176", "ISO 14443B"};
// The table below indexes both text lists with the same tag number, so they must have equal
// length.
static_assert(std::size(kReadTagTexts) == std::size(settings::kTagTypeNames));

// Byte 0 holds the reading bits and byte 1 the writing bits, with the same bit number for a tag
// type in both. Type 3 gets boxes 104 and 110, each on bit 3 of its byte. The three numbers follow
// in bytes 2 to 4.
constexpr auto kFields = [] {
  std::array<ControlBinding, 2 * kTagTypes + 3> rows{};
  for (int i = 0; i < kTagTypes; ++i) {
    const auto bit = static_cast<std::uint8_t>(i);
    rows[bit] = CheckBoxField(kFirstReadBox + i, kReadTagTexts[bit], 0, bit);
    rows[kTagTypes + bit] = CheckBoxField(kFirstWriteBox + i, settings::kTagTypeNames[bit], 1, bit);
  }
  rows[2 * kTagTypes] = NumberField(kReadStart, "Start Byte :", 2, kByteMaximum, 3);
  rows[2 * kTagTypes + 1] = NumberField(kWriteStart, "Start Byte :", 3, kByteMaximum, 3);
  rows[2 * kTagTypes + 2] = NumberField(kReadMaxLength, "Max. Len :", 4, kByteMaximum, 3);
  return rows;
}();
static_assert(FieldsFit(kFields, RfidImage{}.size()));

// A group: "Type of TAG :", its six boxes in two columns, then its number edits.
QGroupBox* NewGroup(const BoundControls& controls, const char* title, int firstBox,
                    std::initializer_list<int> numberEdits, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("Type of TAG :"), group), 0, 0, 1, 2);
  // Adding a control to the grid makes the group its parent in place of the dialog; it is still
  // looked up by id through the bound controls. Box 3 lands in row 2, column 1.
  for (int i = 0; i < kTagTypes; ++i) grid->addWidget(controls.control(firstBox + i), 1 + i / 2, i % 2);
  // Six boxes in two columns fill rows 1 to 3, so the numbers start in row 4.
  int row = 1 + kTagTypes / 2;
  for (int id : numberEdits) {
    grid->addWidget(controls.labelFor(id), row, 0);
    grid->addWidget(controls.control(id), row++, 1);
  }
  grid->setRowStretch(row, 1);  // the shorter group keeps its rows at the top
  return group;
}

}  // namespace

// The view refers to a constant with static storage, so callers may keep it.
std::span<const ControlBinding> RfidFields() { return kFields; }

RfidDialog::RfidDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), controls_(kFields, this) {
  setObjectName(QStringLiteral("RFIDREADERDLG"));
  setWindowTitle(QStringLiteral("RFID Reader"));
  // Loading comes before selectAll below, which has to select the stored number rather than an
  // empty edit.
  controls_.load(ToImage(settings_.rfid));

  auto* groups = new QHBoxLayout;
  groups->addWidget(NewGroup(controls_, "RFID Reading", kFirstReadBox, {kReadStart, kReadMaxLength}, this));
  groups->addWidget(NewGroup(controls_, "RFID Writing", kFirstWriteBox, {kWriteStart}, this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(CreateOkCancel(this));

  // The maximum length starts focused and selected, so typing replaces it at once.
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
