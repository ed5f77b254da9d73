/*
 * Shows the barcode settings as a reader type list and a grid of check boxes with their
 * configuration buttons, and opens the dialogs behind those buttons. The check states live in
 * grid_, loaded from the settings block; a click goes to grid_ first and showGrid() then puts its
 * state back on the widgets. Changes that take effect at once go straight to the settings block
 * and through markModified(), whose signal also gives RunBarcodeSettingsDialog() its result. The
 * grid is stored only in accept(), so Cancel drops the ticks but keeps the rest.
 */
#include "ide/dialogs/barcode/barcode_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/dialogs/barcode/coupon_dialogs.h"
#include "ide/dialogs/barcode/parameter_dialog.h"
#include "ide/dialogs/barcode/widget_names.h"
#include "ide/user_interaction.h"
#include "ide/widgets/dialog_buttons.h"

namespace zepbc::ide {
namespace {

constexpr int kReaderTypeGroupId = 201;
constexpr int kReaderTypeLabelId = 202;
constexpr int kReaderTypeListId = 301;
constexpr int kResetId = 593;
constexpr int kScannerId = 1004;
constexpr int kGridGroupId = 205;

// Item 0 of the reader type list is the 1D reader, item 1 the 2D reader.
barcode::ReaderType ReaderTypeOfItem(int item) { return item == 0 ? barcode::kReader1DLaser : barcode::kReader2D; }

// The reverse of ReaderTypeOfItem(), except that every type using the 2D block shares item 1. Any
// other type gives -1, which leaves the combo box with no selection.
int ItemOfReaderType(barcode::ReaderType type) {
  if (type == barcode::kReader1DLaser) return 0;
  return barcode::Uses2DBlock(type) ? 1 : -1;
}

}  // namespace

BarcodeDialog::BarcodeDialog(settings::ProjectSettings& settings, UserInteraction& user, QWidget* parent)
    : QDialog(parent), settings_(settings), user_(user) {
  setObjectName(Latin1(barcode_dialog::kName.objectName));
  setWindowTitle(Latin1(barcode_dialog::kName.title));
  // The layout must exist before the build functions run, as they add their groups through
  // layout(). Filling comes last because it needs the widgets they create.
  auto* column = new QVBoxLayout(this);
  buildReaderType();
  buildGrid();
  column->addWidget(CreateOkCancel(this));
  // The reader type is fixed on a model with the 1D reader only.
  readerTypes_->setEnabled(settings::TerminalModelOf(settings_.targetTerminal).has2DReader);
  fillReaderTypes();
  reload();
}

void BarcodeDialog::buildReaderType() {
  auto* group = Named(new QGroupBox(Latin1(barcode_dialog::kReaderTypeGroup), this), kReaderTypeGroupId);
  auto* line = new QHBoxLayout(group);
  line->addWidget(Named(new QLabel(Latin1(barcode_dialog::kReaderTypeLabel), group), kReaderTypeLabelId));
  readerTypes_ = Named(new QComboBox(group), kReaderTypeListId);
  line->addWidget(readerTypes_);
  auto* reset = Named(new QPushButton(Latin1(barcode_dialog::kResetText), group), kResetId);
  line->addWidget(reset);
  scanner_ = Named(new QPushButton(QStringLiteral("Barcode  Scanner  Settings..."), group), kScannerId);
  line->addWidget(scanner_);
  line->addStretch();
  layout()->addWidget(group);

  // `activated` fires only when the user picks an item, so fillReaderTypes() can set the index
  // without switching the reader.
  connect(readerTypes_, &QComboBox::activated, this, &BarcodeDialog::readerTypePicked);
  connect(reset, &QPushButton::clicked, this, &BarcodeDialog::resetClicked);
  connect(scanner_, &QPushButton::clicked, this, &BarcodeDialog::scannerClicked);
}

void BarcodeDialog::buildGrid() {
  auto* group = Named(new QGroupBox(Latin1(barcode_dialog::kGridGroup), this), kGridGroupId);
  auto* grid = new QGridLayout(group);
  // Slots run down each column before the next begins, and each slot column takes two grid
  // columns, one for the check box and one for its button. Slot kSlotsPerColumn therefore lands in
  // row 0, grid column 2.
  for (int i = 0; i < kSlotCount; ++i) {
    const int row = i % kSlotsPerColumn;
    const int column = 2 * (i / kSlotsPerColumn);
    checks_[i] = Named(new QCheckBox(group), kFirstSlotCheckId + i);
    configs_[i] = Named(new QPushButton(QStringLiteral("Config.."), group), kFirstSlotConfigId + i);
    grid->addWidget(checks_[i], row, column);
    grid->addWidget(configs_[i], row, column + 1);
    // `clicked` is not emitted by setChecked(), so showGrid() can set the boxes without coming
    // back here.
    connect(checks_[i], &QCheckBox::clicked, this, [this, i] { slotClicked(i); });
    connect(configs_[i], &QPushButton::clicked, this, [this, i] { configClicked(i); });
  }
  for (std::size_t k = 0; k < std::size(kOptionButtons); ++k) {
    const OptionButton& option = kOptionButtons[k];
    // An option button takes the same cell as the slot of that number, across both its grid
    // columns. showGrid() makes sure that only one of the two is visible.
    const int slot = kFirstOptionButtonSlot + static_cast<int>(k);
    options_[k] = Named(new QPushButton(Latin1(option.text), group), option.id);
    grid->addWidget(options_[k], slot % kSlotsPerColumn, 2 * (slot / kSlotsPerColumn), 1, 2);
    // `option` refers to a row of kOptionButtons, not to a loop copy, so the reference still holds
    // when the button is clicked later.
    connect(options_[k], &QPushButton::clicked, this, [this, &option] {
      if (runParameterDialog(*option.dialog)) markModified();
    });
  }
  layout()->addWidget(group);
}

// Also runs after Reset, so the old items are cleared first; otherwise the labels would be listed
// twice.
void BarcodeDialog::fillReaderTypes() {
  readerTypes_->clear();
  for (std::string_view label : barcode::kReaderTypeLabels) readerTypes_->addItem(Latin1(label));
  readerTypes_->setCurrentIndex(ItemOfReaderType(settings_.barcode.readerType));
}

void BarcodeDialog::reload() {
  grid_.Load(settings_.barcode);
  showGrid();
}

// Puts the grid's state on the widgets.
void BarcodeDialog::showGrid() {
  const bool optionsShown = grid_.OptionButtonsShown();
  for (int i = 0; i < kSlotCount; ++i) {
    const SlotView& view = grid_.Slot(i);
    // While the option buttons are shown, the slots from kFirstOptionButtonSlot on give up their
    // cells to them, whatever their own view says.
    const bool underOptions = optionsShown && i >= kFirstOptionButtonSlot;
    checks_[i]->setText(Latin1(view.label));
    checks_[i]->setChecked(view.checked);
    checks_[i]->setEnabled(view.enabled);
    checks_[i]->setVisible(view.shown && !underOptions);
    configs_[i]->setEnabled(view.configEnabled);
    configs_[i]->setVisible(view.configShown && !underOptions);
  }
  for (QPushButton* option : options_) option->setVisible(optionsShown);
  scanner_->setEnabled(barcode::IsKnownReaderType(grid_.ReaderType()));
}

// The flag records the change in the settings; the signal tells the listeners, who do not watch
// the flag.
void BarcodeDialog::markModified() {
  settings_.settingsModified = true;
  emit settingsModified();
}

// Only a changed selection switches the reader: picking "2D Reader" again keeps type 3.
void BarcodeDialog::readerTypePicked(int item) {
  // A stored type that the list does not have maps to -1, which no picked item equals, so any pick
  // then replaces it.
  if (item == ItemOfReaderType(settings_.barcode.readerType)) return;
  settings_.barcode.readerType = ReaderTypeOfItem(item);
  markModified();
  reload();
}

void BarcodeDialog::resetClicked() {
  barcode::ResetBarcodeSettings(settings_.barcode);
  markModified();
  // The reset covers the whole barcode block, reader type included, so the list's selection is set
  // again as well as the grid.
  fillReaderTypes();
  reload();
}

// The whole grid is shown again, not just this box, so the widgets match grid_ even where it
// decided differently from the click. Nothing is marked modified, as the ticks reach the settings
// only with OK.
void BarcodeDialog::slotClicked(int slot) {
  grid_.Click(slot);
  showGrid();
}

void BarcodeDialog::configClicked(int slot) {
  const BarcodeSlot& row = kBarcodeSlots[slot];
  // The same slot can have a different dialog for each reader. A slot with none for the current
  // reader does nothing.
  if (grid_.ReaderType() == barcode::kReader1DLaser) {
    if (row.config1D != nullptr && runParameterDialog(*row.config1D)) markModified();
    return;
  }
  if (slot == slot::kCoupon) {
    CouponParametersDialog coupon(grid_.Coupon(), settings_.barcode, user_, this);
    // Only the content dialog's OK writes to the block (the UPC-A preamble).
    if (user_.execDialog(coupon) == QDialog::Accepted) markModified();
    // Runs after Cancel too: the flags come from the coupon state held by the grid, not from the
    // dialog's result.
    grid_.ApplyCouponFlags();
    showGrid();
    return;
  }
  if (row.config2D != nullptr && runParameterDialog(*row.config2D)) markModified();
}

void BarcodeDialog::scannerClicked() {
  const bool oneD = grid_.ReaderType() == barcode::kReader1DLaser;
  if (runParameterDialog(oneD ? readerdialogs::kScanner1DDlg : readerdialogs::kScanner2DDlg)) markModified();
}

// True only when the dialog was accepted; callers mark the settings modified on that alone.
bool BarcodeDialog::runParameterDialog(const DialogTemplate& dialogTemplate) {
  ParameterDialog dialog(dialogTemplate, settings_.barcode, &grid_.Coupon(), this);
  return user_.execDialog(dialog) == QDialog::Accepted;
}

// The ticks must be in the settings before the dialog closes. OK counts as a change even when no
// tick differs.
void BarcodeDialog::accept() {
  grid_.Store(settings_.barcode);
  markModified();
  QDialog::accept();
}

bool RunBarcodeSettingsDialog(ConfigureContext& context) {
  BarcodeDialog dialog(context.settings, context.user, &context.owner);
  bool changed = false;
  QObject::connect(&dialog, &BarcodeDialog::settingsModified, &dialog, [&changed] { changed = true; });
  // The dialog's result is not used: after a Reset followed by Cancel, `changed` is already true
  // and the frame still has something to save.
  context.user.execDialog(dialog);
  return changed;
}

}  // namespace zepbc::ide
