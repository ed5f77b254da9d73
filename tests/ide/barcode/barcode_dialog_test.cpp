// BARCODEDLG driven through its widgets (offscreen): reader type switching, Reset, the grid
// rules, the Config buttons, the coupon flow and what OK and Cancel leave behind.

#include "ide/dialogs/barcode/barcode_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "barcode/bit_fields.h"
#include "barcode/dialog_driver.h"
#include "ide/dialogs/barcode/coupon_dialogs.h"
#include "ide/dialogs/barcode/widget_names.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {
namespace {

using namespace zepbc::ide::testing;
using barcode::BarcodeField;
using settings::ProjectSettings;

// The dialog together with the settings it edits. The dialog works on this struct's own copy of
// the start settings, so a test looks at `settings` to see what was stored and at the widgets to
// see what is merely shown.
struct OpenBarcodeDialog {
  explicit OpenBarcodeDialog(ProjectSettings start = {}) : settings(start), dialog(settings, user, nullptr) {
    dialog.show();
  }
  template <class Widget>
  Widget* Get(int id) {
    // Widgets are found by their numeric control id, not by a member of the dialog. In these tests
    // 1 is OK, 2 is Cancel, 301 the reader type list, 593 Reset and 1004 the scanner settings
    // button.
    return Control<Widget>(&dialog, id);
  }
  QCheckBox* Check(int slot) { return Get<QCheckBox>(kFirstSlotCheckId + slot); }
  QPushButton* Config(int slot) { return Get<QPushButton>(kFirstSlotConfigId + slot); }
  // Reads the stored block, never the check box, so a click in the grid does not show here until
  // OK has written it.
  bool Is(BarcodeField field) const { return barcode::GetField(settings.barcode, field) != 0; }

  // The order matters: the dialog is constructed from the two members above it, so it must be
  // declared last, which also makes it the first to be destroyed.
  ProjectSettings settings;
  QtUserInteraction user;
  BarcodeDialog dialog;
};

// Default settings with only the reader type changed, so the 2D block still equals
// kDefault2DBlock.
ProjectSettings With2DReader() {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2D;
  return settings;
}

// Pins what default settings show: the captions, the two reader types and how Config buttons
// follow their rows. A Config button is disabled while its row is unchecked, and hidden when the
// row has no parameters at all.
TEST(BarcodeDialog, OpensWithTheOneDimensionalGrid) {
  OpenBarcodeDialog open;
  EXPECT_EQ(open.dialog.objectName(), "BARCODEDLG");
  EXPECT_EQ(open.dialog.windowTitle(), "Barcode Settings");
  auto* readerType = open.Get<QComboBox>(301);
  ASSERT_EQ(readerType->count(), 2);
  EXPECT_EQ(readerType->itemText(0), "1D Laser Reader");
  EXPECT_EQ(readerType->itemText(1), "2D Reader");
  EXPECT_EQ(readerType->currentIndex(), 0);
  EXPECT_TRUE(readerType->isEnabled());  // Birch
  EXPECT_EQ(open.Check(0)->text(), "Code 39");
  EXPECT_EQ(open.Check(26)->text(), "ISBT 128");
  EXPECT_TRUE(open.Check(0)->isChecked());
  EXPECT_TRUE(open.Config(0)->isEnabled());
  EXPECT_FALSE(open.Check(1)->isChecked());   // Italy Pharmacode is off by default ...
  EXPECT_FALSE(open.Config(1)->isEnabled());  // ... so its parameters cannot be edited
  EXPECT_TRUE(open.Config(1)->isVisible());
  EXPECT_FALSE(open.Config(13)->isVisible());  // UPCE Addon 2 has no parameters
  // These four buttons belong to the full 2D reader and stay hidden for the 1D one.
  for (int id : {541, 542, 543, 544}) EXPECT_FALSE(open.Get<QPushButton>(id)->isVisible()) << id;
  EXPECT_EQ(open.Get<QPushButton>(1004)->text(), "Barcode  Scanner  Settings...");
}

// A new reader type is stored at the moment it is picked, while clicks in the grid are held only
// by the widgets. Changing the type therefore throws pending clicks away and fills the grid again
// from the block of the new type.
TEST(BarcodeDialog, SwitchingTheReaderTypeRelabelsAndLeavesBothBlocksAlone) {
  OpenBarcodeDialog open;
  QSignalSpy modified(&open.dialog, &BarcodeDialog::settingsModified);
  Click(open.Check(1));  // an unstored click: the 1D block does not change
  Pick(open.Get<QComboBox>(301), 1);
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader2D);
  EXPECT_TRUE(open.settings.settingsModified);
  // The earlier click on slot 1 emitted nothing; the one signal comes from the change of type.
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(open.Check(0)->text(), "UPC-A");
  EXPECT_EQ(open.Check(21)->text(), "Coupon Code");
  // The 2D grid fills slots 0 to 21, so every row from 22 up has to disappear, check box and
  // Config button alike.
  for (int slot = 22; slot < kSlotCount; ++slot) {
    EXPECT_FALSE(open.Check(slot)->isVisible()) << slot;
    EXPECT_FALSE(open.Config(slot)->isVisible()) << slot;
  }
  for (int id : {541, 542, 543, 544}) EXPECT_TRUE(open.Get<QPushButton>(id)->isVisible()) << id;
  EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);

  Pick(open.Get<QComboBox>(301), 0);
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader1DLaser);
  EXPECT_EQ(open.Check(0)->text(), "Code 39");
  EXPECT_FALSE(open.Check(1)->isChecked());  // the check states come from the untouched block
  EXPECT_TRUE(open.Check(26)->isVisible());
  EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
}

// Cancel only drops what is still waiting in the grid. The reader type was written when it was
// picked, so it stays changed and the settings stay marked as modified.
TEST(BarcodeDialog, CancelKeepsAReaderTypeChangeButDropsTheClicks) {
  OpenBarcodeDialog open;
  Pick(open.Get<QComboBox>(301), 1);
  Click(open.Check(0));  // UPC-A off, never stored
  Click(open.Check(3));
  Click(open.Get<QAbstractButton>(2));
  EXPECT_EQ(open.dialog.result(), QDialog::Rejected);
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader2D);
  EXPECT_TRUE(open.settings.settingsModified);
  EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
}

// The counterpart of the test above: with grid clicks alone nothing has been stored by the time
// Cancel is pressed, so the modified mark must stay off.
TEST(BarcodeDialog, CancelWithoutAnythingTakingEffectMarksNothing) {
  OpenBarcodeDialog open(With2DReader());
  for (int slot = 0; slot <= 21; ++slot) Click(open.Check(slot));
  Click(open.Get<QAbstractButton>(2));
  EXPECT_FALSE(open.settings.settingsModified);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
}

// OK writes the whole grid in one go, so two changed rows still give a single settingsModified
// signal.
TEST(BarcodeDialog, OkStoresTheGridAndMarksTheSettings) {
  OpenBarcodeDialog open;
  QSignalSpy modified(&open.dialog, &BarcodeDialog::settingsModified);
  Click(open.Check(1));   // Italy Pharmacode on
  Click(open.Check(23));  // Code 128 off; GS1-128 keeps the family bit
  Click(open.Get<QAbstractButton>(1));
  EXPECT_EQ(open.dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(open.settings.settingsModified);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_TRUE(open.Is(BarcodeField::k1DItalianPharmacode));
  EXPECT_FALSE(open.Is(BarcodeField::k1DCode128));
  // The family bit is shared by Code 128 and GS1-128. Slot 24 is still checked, so the bit has to
  // stay set although slot 23 is now off.
  EXPECT_TRUE(open.Is(BarcodeField::k1DCode128Family));
}

// A row of the Code 128 family shows as on only when the family bit is set too. OK stores what the
// grid shows, so without a single click it also clears the separate bits of Code 128 and GS1-128.
TEST(BarcodeDialog, Code128ShowsOffWithoutTheFamilyBitAndOkWritesItOff) {
  ProjectSettings settings;
  barcode::SetField(settings.barcode, BarcodeField::k1DCode128Family, 0);
  OpenBarcodeDialog open(settings);
  EXPECT_FALSE(open.Check(23)->isChecked());
  EXPECT_FALSE(open.Check(24)->isChecked());
  EXPECT_FALSE(open.Config(24)->isEnabled());  // GS1-128's Config follows its check box
  Click(open.Get<QAbstractButton>(1));
  EXPECT_FALSE(open.Is(BarcodeField::k1DCode128));
  EXPECT_FALSE(open.Is(BarcodeField::k1DGs1128));
}

// On this terminal the reader type list is locked to the 1D reader, yet Reset remains usable and
// restores both blocks, including the 2D one that the grid is not showing.
TEST(BarcodeDialog, AlderKeepsTheOneDimensionalReaderAndResetStillWorks) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kAlder;
  settings.barcode.block1D[0] = 0x00;
  settings.barcode.block2D[0] = 0x00;
  settings.barcode.block1D[23] = 1;  // the file-space flag is reset as well
  OpenBarcodeDialog open(settings);
  EXPECT_FALSE(open.Get<QComboBox>(301)->isEnabled());
  EXPECT_EQ(open.Get<QComboBox>(301)->currentText(), "1D Laser Reader");
  EXPECT_FALSE(open.Check(0)->isChecked());
  // Reset writes to the settings at once: the checks below pass without any click on OK.
  Click(open.Get<QPushButton>(593));
  EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
  EXPECT_TRUE(open.Check(0)->isChecked());
  EXPECT_TRUE(open.settings.settingsModified);
}

// Reset changes the reader type as well as the blocks, and a later Cancel does not bring the old
// values back.
TEST(BarcodeDialog, ResetReturnsToTheOneDimensionalReaderAndSurvivesCancel) {
  ProjectSettings settings = With2DReader();
  settings.targetTerminal = settings::kCedar;
  settings.barcode.block2D[43] = 0xFF;
  OpenBarcodeDialog open(settings);
  EXPECT_EQ(open.Get<QComboBox>(301)->currentIndex(), 1);
  Click(open.Get<QPushButton>(593));
  EXPECT_EQ(open.Get<QComboBox>(301)->currentIndex(), 0);
  EXPECT_EQ(open.Check(0)->text(), "Code 39");
  Click(open.Get<QAbstractButton>(2));
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader1DLaser);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
}

// Bookland EAN depends on EAN-13. Turning EAN-13 off unchecks and disables it; turning EAN-13 on
// again only makes it available, so the earlier tick is lost and OK stores it as off.
TEST(BarcodeDialog, BooklandEanFollowsEan13InTheGrid) {
  ProjectSettings settings = With2DReader();
  barcode::SetField(settings.barcode, BarcodeField::k2DBooklandEan, 1);
  OpenBarcodeDialog open(settings);
  EXPECT_TRUE(open.Check(5)->isChecked());
  Click(open.Check(4));  // EAN-13 off
  EXPECT_FALSE(open.Check(5)->isChecked());
  EXPECT_FALSE(open.Check(5)->isEnabled());
  EXPECT_FALSE(open.Config(5)->isEnabled());
  Click(open.Check(4));  // on again
  EXPECT_TRUE(open.Check(5)->isEnabled());
  EXPECT_FALSE(open.Check(5)->isChecked());
  // The box can be clicked again but is unchecked, and Config follows the tick, not whether the
  // box is enabled.
  EXPECT_FALSE(open.Config(5)->isEnabled());
  Click(open.Get<QAbstractButton>(1));
  EXPECT_FALSE(open.Is(BarcodeField::k2DBooklandEan));
}

// The basic 2D reader has no list entry of its own: it shows as entry 1, like the full one. What
// sets it apart is that slots 19 and 20 are disabled and the four option buttons are hidden.
TEST(BarcodeDialog, BasicTwoDimensionalReaderDisablesMatrixAndChinese25) {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2DBasic;
  OpenBarcodeDialog open(settings);
  EXPECT_EQ(open.Get<QComboBox>(301)->currentIndex(), 1);
  for (int slot : {19, 20}) {
    EXPECT_FALSE(open.Check(slot)->isEnabled());
    EXPECT_FALSE(open.Config(slot)->isEnabled());
  }
  for (int id : {541, 542, 543, 544}) EXPECT_FALSE(open.Get<QPushButton>(id)->isVisible()) << id;
  // Slot 22 is the first one past the 2D rows, so this shows that the basic reader uses the 2D
  // grid and not the 1D one.
  EXPECT_TRUE(open.Check(23 - 1)->isHidden());
}

// Two reader types share list entry 1, so picking it while it is already shown must not turn the
// basic reader into the full one. Leaving for entry 0 and coming back does, because the list
// cannot tell which of the two was there before.
TEST(BarcodeDialog, PickingTheShownReaderTypeAgainChangesNothing) {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2DBasic;
  OpenBarcodeDialog open(settings);
  Pick(open.Get<QComboBox>(301), 1);
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader2DBasic);
  EXPECT_FALSE(open.settings.settingsModified);
  Pick(open.Get<QComboBox>(301), 0);
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader1DLaser);
  Pick(open.Get<QComboBox>(301), 1);  // back to the full 2D reader
  EXPECT_EQ(open.settings.barcode.readerType, barcode::kReader2D);
}

// A type the dialog does not know selects no list entry and shows no rows. OK must then leave the
// type and both blocks as they were, instead of storing the hidden, meaningless check states.
TEST(BarcodeDialog, UnknownReaderTypeShowsNoSymbologySettings) {
  ProjectSettings settings;
  settings.barcode.readerType = 6;
  OpenBarcodeDialog open(settings);
  EXPECT_EQ(open.Get<QComboBox>(301)->currentIndex(), -1);
  for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_FALSE(open.Check(slot)->isVisible()) << slot;
  EXPECT_FALSE(open.Get<QPushButton>(1004)->isEnabled());
  Click(open.Get<QAbstractButton>(1));
  EXPECT_EQ(open.settings.barcode.readerType, 6);
  EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(open.settings.barcode.block2D, barcode::kDefault2DBlock);
}

// Which dialog each enabled Config button opens, for both reader families.
TEST(BarcodeDialog, ConfigButtonsOpenTheirSlotsDialogs) {
  for (barcode::ReaderType type : {barcode::kReader1DLaser, barcode::kReader2D}) {
    ProjectSettings settings;
    settings.barcode.readerType = type;
    OpenBarcodeDialog open(settings);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const BarcodeSlot& row = kBarcodeSlots[slot];
      const DialogTemplate* dialogTemplate = type == barcode::kReader1DLaser ? row.config1D : row.config2D;
      // A null template means the slot has no dialog for this reader. Disabled buttons are skipped
      // because a click on them would open nothing and the waiting handler would never be used.
      if (dialogTemplate == nullptr || !open.Config(slot)->isEnabled()) continue;
      SCOPED_TRACE(std::string(dialogTemplate->objectName));
      bool opened = false;
      // The handler has to be in place before the click: the click does not return until the modal
      // dialog it opens has been closed.
      WhenModal(Latin1(dialogTemplate->objectName), [&opened](QWidget* dialog) {
        opened = true;
        Accept(dialog);
      });
      Click(open.Config(slot));
      EXPECT_TRUE(opened);
    }
    // Button 1004 is shared by both readers but opens a different dialog for each.
    const char* scanner = type == barcode::kReader1DLaser ? "BARCODESCANNERDLG" : "BARCODESCANNERDLG_2D";
    WhenModal(scanner, Accept);
    Click(open.Get<QPushButton>(1004));
    if (type == barcode::kReader2D) {
      for (const OptionButton& option : kOptionButtons) {
        WhenModal(Latin1(option.dialog->objectName), Accept);
        Click(open.Get<QPushButton>(option.id));
      }
    }
    // Each parameter dialog's OK took effect and marked the settings.
    EXPECT_TRUE(open.settings.settingsModified);
    Click(open.Get<QAbstractButton>(1));
    // Accepting every dialog unchanged must give back the same bytes, so the 1D block has to equal
    // its default in both rounds.
    EXPECT_EQ(open.settings.barcode.block1D, barcode::kDefault1DBlock);
    barcode::Barcode2DBlock expected = barcode::kDefault2DBlock;
    // Byte 20 is the one place where accepting the untouched dialogs still changes the block; any
    // other difference fails the comparison.
    if (type == barcode::kReader2D) expected[20] = 0xF0;  // the 2D scanner dialog's OK
    EXPECT_EQ(open.settings.barcode.block2D, expected);
  }
}

// A parameter dialog writes to the settings on its own OK. Cancel in the main dialog comes too
// late to undo that, and the modified mark stays as well.
TEST(BarcodeDialog, ParameterDialogsOkSurvivesCancelOfTheMainDialog) {
  OpenBarcodeDialog open;
  WhenModal("EAN128DLG", [](QWidget* dialog) {
    Click(Control<QCheckBox>(dialog, 101));
    Accept(dialog);
  });
  Click(open.Config(24));
  Click(open.Get<QAbstractButton>(2));
  EXPECT_TRUE(open.Is(BarcodeField::k1DGs1128CodeIdSuppressed));
  EXPECT_TRUE(open.settings.settingsModified);
}

// ---- the coupon flow ----

ProjectSettings WithCountryCodePreamble() {
  // A start state in which UPC-A coupons are ruled out: the 2D reader with the UPC-A preamble that
  // includes the country code. The warning tests below all need it.
  ProjectSettings settings = With2DReader();
  barcode::WritePreamble(settings.barcode.block2D, barcode::PreambleSymbology::kUpcA,
                         barcode::Preamble::kSystemCharacterAndCountryCode);
  return settings;
}

// Drives the two coupon dialogs without the main one. OK in dlg110 does not finish the job but
// opens dlg111, and only accepting that one completes dlg110 and updates the flags.
TEST(CouponDialogs, DefaultBlockOpensWithBothCouponTypesOn) {
  barcode::BarcodeSettings settings;
  CouponFlags flags{true, true, true, false, true, false};
  QtUserInteraction user;
  CouponParametersDialog dialog(flags, settings, user, nullptr);
  EXPECT_EQ(dialog.objectName(), "dlg110");
  EXPECT_TRUE(Control<QCheckBox>(&dialog, 1008)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(&dialog, 1009)->isChecked());
  bool shown = false;
  WhenModal("dlg111", [&shown](QWidget* content) {
    shown = true;
    EXPECT_EQ(Control<QLabel>(content, 1010)->text(), "UPC-A -> System Character");
    // With both coupon types on, all five tick labels are shown; a label that does not apply is
    // hidden, not emptied.
    for (int id = 1011; id <= 1015; ++id) EXPECT_FALSE(Control<QLabel>(content, id)->isHidden()) << id;
    Accept(content);
  });
  dialog.show();
  Click(Control<QAbstractButton>(&dialog, 1));
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only the fourth flag differs from the start value, false before and true now.
  EXPECT_EQ(flags, (CouponFlags{true, true, true, true, true, false}));
  EXPECT_EQ(settings.block2D, barcode::kDefault2DBlock);  // the preamble stays "System Character"
}

// Walks the whole chain from the grid: Config opens dlg110, its UPC-A box raises the warning, and
// its OK opens dlg111. The handlers are nested because each window appears while the one before it
// is still open.
TEST(CouponDialogs, UpcACouponWithCountryCodePreambleWarnsAndChangesThePreamble) {
  OpenBarcodeDialog open(WithCountryCodePreamble());
  Click(open.Check(21));  // Coupon Code on, so its Config button can be used
  bool warned = false;
  WhenModal("dlg110", [&warned](QWidget* parameters) {
    auto* upcA = Control<QCheckBox>(parameters, 1008);
    EXPECT_FALSE(upcA->isChecked());  // the country code preamble rules UPC-A coupons out
    // Registered before the click on the UPC-A box, since that click returns only after the
    // message box has been answered.
    WhenModal({}, [&warned](QWidget* box) {
      warned = true;
      EXPECT_EQ(box->windowTitle(), "Warning");
      EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text().toStdString(), kPreambleWarning);
      EXPECT_EQ(qobject_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
      Answer(box, QMessageBox::Ok);
    });
    Click(upcA);
    EXPECT_TRUE(upcA->isChecked());
    Click(Control<QCheckBox>(parameters, 1009));  // EAN-13 coupons off
    WhenModal("dlg111", [](QWidget* content) {
      EXPECT_EQ(Control<QLabel>(content, 1010)->text(), "UPC-A -> System Character");
      // Compared with all five ticks when both types are on, turning EAN-13 coupons off removes
      // rows 1 and 3, that is labels 1012 and 1014.
      const bool ticks[] = {true, false, true, false, true};
      for (int row = 0; row < 5; ++row) EXPECT_EQ(!Control<QLabel>(content, 1011 + row)->isHidden(), ticks[row]) << row;
      Accept(content);
    });
    Accept(parameters);
  });
  // Everything registered above runs inside this one click, so the checks that follow see the
  // finished result.
  Click(open.Config(21));
  EXPECT_TRUE(warned);
  // The preamble reached the block at once; the enables follow in the grid.
  EXPECT_EQ(barcode::ReadPreamble(open.settings.barcode.block2D, barcode::PreambleSymbology::kUpcA),
            barcode::Preamble::kSystemCharacter);
  EXPECT_TRUE(open.settings.settingsModified);
  EXPECT_TRUE(open.Check(0)->isChecked());
  EXPECT_FALSE(open.Check(4)->isChecked());
  EXPECT_TRUE(open.Check(7)->isChecked());
  EXPECT_TRUE(open.Check(21)->isChecked());
  EXPECT_FALSE(open.Check(5)->isEnabled());  // Bookland EAN follows EAN-13
  EXPECT_FALSE(open.Config(4)->isEnabled());
  // Until here the enables were only ticks in the grid; this OK is what puts them into the block.
  Click(open.Get<QAbstractButton>(1));
  EXPECT_TRUE(open.Is(BarcodeField::k2DUpcA));
  EXPECT_FALSE(open.Is(BarcodeField::k2DEan13));
  EXPECT_TRUE(open.Is(BarcodeField::k2DGs1128));
  EXPECT_TRUE(open.Is(BarcodeField::k2DCouponCode));
}

// The UPC-A dialog stores the preamble in the block on its own OK, and the coupon dialog reads it
// from there when it opens. The two stay in step without an OK in the main dialog in between.
TEST(CouponDialogs, UpcAPreambleChosenInTheUpcADialogReachesTheCouponDialog) {
  OpenBarcodeDialog open(With2DReader());
  WhenModal("dlg436", [](QWidget* upcA) {
    Pick(Control<QComboBox>(upcA, 301), 2);  // "System Character & Country Code"
    Accept(upcA);
  });
  Click(open.Config(0));
  // Coupon Code starts unchecked, so its Config button is disabled until this click.
  Click(open.Check(21));
  bool asked = false;
  WhenModal("dlg110", [&asked](QWidget* parameters) {
    // F5 came from the UPC-A dialog: UPC-A coupons are off, and turning them on warns.
    EXPECT_FALSE(Control<QCheckBox>(parameters, 1008)->isChecked());
    WhenModal({}, [&asked](QWidget* box) {
      asked = true;
      Answer(box, QMessageBox::Cancel);
    });
    Click(Control<QCheckBox>(parameters, 1008));
    Reject(parameters);
  });
  Click(open.Config(21));
  EXPECT_TRUE(asked);
}

// Refusing the warning means keeping the preamble, and with it UPC-A coupons stay impossible. The
// box therefore has to uncheck itself, and none of the six flags may change.
TEST(CouponDialogs, CancelledWarningTurnsTheUpcACouponOffAgain) {
  barcode::BarcodeSettings settings = WithCountryCodePreamble().barcode;
  // The last two flags are the reverse of those in the default block test, to match the country
  // code preamble in these settings.
  CouponFlags flags{true, true, true, false, false, true};
  QtUserInteraction user;
  CouponParametersDialog dialog(flags, settings, user, nullptr);
  dialog.show();
  WhenModal({}, [](QWidget* box) { Answer(box, QMessageBox::Cancel); });
  Click(Control<QCheckBox>(&dialog, 1008));
  EXPECT_FALSE(Control<QCheckBox>(&dialog, 1008)->isChecked());
  EXPECT_EQ(flags, (CouponFlags{true, true, true, false, false, true}));
}

// Agreeing to the warning changes the flags and the preamble early, so Cancel in the last dialog
// has to put both back. The main dialog must look as if the coupon dialogs had never been opened.
TEST(CouponDialogs, CancelInTheContentDialogLeavesFlagsAndBlockUnchanged) {
  OpenBarcodeDialog open(WithCountryCodePreamble());
  Click(open.Check(21));
  // Taken after the click on slot 21, but that tick is not in the block yet; what the copy does
  // hold is the country code preamble.
  const barcode::Barcode2DBlock before = open.settings.barcode.block2D;
  WhenModal("dlg110", [](QWidget* parameters) {
    WhenModal({}, [](QWidget* box) { Answer(box, QMessageBox::Ok); });  // flags change here ...
    Click(Control<QCheckBox>(parameters, 1008));
    WhenModal("dlg111", Reject);  // ... and come back on Cancel
    Accept(parameters);
    // OK was pressed in dlg110, yet it ends as rejected, because Cancel in dlg111 closes both.
    EXPECT_EQ(qobject_cast<QDialog*>(parameters)->result(), QDialog::Rejected);
  });
  Click(open.Config(21));
  EXPECT_EQ(open.settings.barcode.block2D, before);
  EXPECT_FALSE(open.settings.settingsModified);
  // The grid shows what it showed before the Coupon Code dialogs.
  EXPECT_TRUE(open.Check(0)->isChecked());
  EXPECT_TRUE(open.Check(4)->isChecked());
  // This tick was set before the coupon dialogs opened, so their Cancel keeps it; the main
  // dialog's Cancel below is what drops it.
  EXPECT_TRUE(open.Check(21)->isChecked());
  Click(open.Get<QAbstractButton>(2));
  EXPECT_EQ(open.settings.barcode.block2D, before);
}

// ---- screenshots ----

TEST(BarcodeDialog, ScreenshotsOfBothReaderTypes) {
  // The macro must expand to a string literal, as QStringLiteral accepts nothing else.
  const QDir out(QStringLiteral(ZEPBC_BINARY_DIR));
  for (barcode::ReaderType type : {barcode::kReader1DLaser, barcode::kReader2D}) {
    ProjectSettings settings;
    settings.barcode.readerType = type;
    OpenBarcodeDialog open(settings);
    // Fits the window to the rows visible for this reader type, so the picture shows the whole
    // layout.
    open.dialog.adjustSize();
    // The number of the reader type goes into the name, so the second round does not overwrite the
    // first picture.
    const QString path = out.filePath(QStringLiteral("barcodedlg_reader%1.png").arg(type));
    // Removes the picture of an earlier run, so that the size check below cannot pass on an old
    // file.
    QFile::remove(path);
    ASSERT_TRUE(open.dialog.grab().save(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
  }
}

}  // namespace
}  // namespace zepbc::ide
