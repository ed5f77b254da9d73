// The parameter, scanner and option dialogs driven through their widgets (offscreen).

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "barcode/bit_fields.h"
#include "barcode/dialog_driver.h"
#include "configure/barcode_slots.h"
#include "ide/dialogs/configure_names.h"
#include "ide/dialogs/barcode/parameter_dialog.h"

namespace zepbc::ide {
namespace {

using namespace zepbc::ide::testing;
using barcode::BarcodeSettings;

// One open dialog over its own settings.
struct OpenDialog {
  // The start settings are copied, so a caller can keep its own and compare them with
  // open.settings after OK. The dialog is opened with show rather than exec, so control returns to
  // the test, which then works the widgets directly.
  explicit OpenDialog(const DialogTemplate& dialogTemplate, BarcodeSettings start = {})
      : settings(start), dialog(dialogTemplate, settings, &flags, nullptr) {
    dialog.show();
  }
  template <class Widget>
  Widget* Get(int id) {
    return Control<Widget>(&dialog, id);
  }
  // The dialog works on these two members, so they must stay declared before it: they are built
  // first and destroyed last.
  BarcodeSettings settings;
  CouponFlags flags;
  ParameterDialog dialog;
};

TEST(ParameterDialogs, EveryDialogOpensWithItsTemplateNameAndTitle) {
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    OpenDialog open(*dialogTemplate);
    EXPECT_EQ(open.dialog.objectName().toStdString(), dialogTemplate->objectName);
    EXPECT_EQ(open.dialog.windowTitle().toStdString(), dialogTemplate->title);
    // The other tests in this file close their dialogs through these two ids, 1 for OK and 2 for
    // Cancel.
    EXPECT_NE(open.dialog.findChild<QAbstractButton*>(ControlName(1)), nullptr);
    EXPECT_NE(open.dialog.findChild<QAbstractButton*>(ControlName(2)), nullptr);
  }
}

TEST(ParameterDialogs, OkWithTheDefaultBlocksRewritesOnlyTheTwoDimensionalScanMode) {
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    SCOPED_TRACE(std::string(dialogTemplate->objectName));
    OpenDialog open(*dialogTemplate);
    Click(open.Get<QAbstractButton>(1));
    EXPECT_EQ(open.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(open.settings.block1D, barcode::kDefault1DBlock);
    barcode::Barcode2DBlock expected = barcode::kDefault2DBlock;
    // The list writes "Laser Mode" back as code 15 in the upper four bits, 15 << 4 = 0xF0, so this
    // byte changes even when nothing was touched. All the other dialogs must write back exactly
    // what they read.
    if (dialogTemplate == &readerdialogs::kScanner2DDlg) expected[20] = 0xF0;  // code 6 shown as "Laser Mode"
    EXPECT_EQ(open.settings.block2D, expected);
  }
}

// Changes every control a dialog has, as a user could.
void ChangeEverything(QDialog& dialog) {
  // QAbstractButton::click does nothing on a disabled button, so no check for that is needed,
  // unlike for the lists and fields below.
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) box->click();
  // Clicking every button that was off leaves each radio group on another button.
  std::vector<QRadioButton*> off;
  // The buttons are collected before any is clicked. With A, B and C in a group and C on, clicking
  // during the search would turn on A, then B, then C again and end where it began; the collected
  // A and B end on B.
  for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
    if (!radio->isChecked()) off.push_back(radio);
  }
  for (QRadioButton* radio : off) radio->click();
  // Lists come before fields because picking an item can refill the fields or enable and disable
  // them, as the length options do. Typing first would be overwritten.
  for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
    if (list->isEnabled()) Pick(list, list->count() - 1);
  }
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    // 9 lies inside the limits of the length and time-out fields, even the narrow 3 to 31 of MSI,
    // so it is not corrected away.
    if (edit->isEnabled()) Type(edit, QStringLiteral("9"));
  }
}

TEST(ParameterDialogs, CancelAfterAnyChangeLeavesBothBlocksAsTheyWere) {
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    SCOPED_TRACE(std::string(dialogTemplate->objectName));
    OpenDialog open(*dialogTemplate);
    ChangeEverything(open.dialog);
    // Controls may react to each other while the dialog is open, but none of that may reach the
    // blocks before OK.
    Click(open.Get<QAbstractButton>(2));
    EXPECT_EQ(open.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(open.settings.block1D, barcode::kDefault1DBlock);
    EXPECT_EQ(open.settings.block2D, barcode::kDefault2DBlock);
  }
}

TEST(ParameterDialogs, OkAfterChangesStoresSomethingInEveryDialog) {
  // The reverse check of the Cancel test: the changes do reach the block at OK.
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    SCOPED_TRACE(std::string(dialogTemplate->objectName));
    OpenDialog open(*dialogTemplate);
    ChangeEverything(open.dialog);
    Click(open.Get<QAbstractButton>(1));
    // A dialog may write to just one of the blocks, so a difference in either is enough.
    EXPECT_TRUE(open.settings.block1D != barcode::kDefault1DBlock || open.settings.block2D != barcode::kDefault2DBlock);
  }
}

TEST(ParameterDialogs, ScreenshotsOfEveryDialog) {
  QDir out(QStringLiteral(ZEPBC_BINARY_DIR));
  // mkpath also succeeds when the directory is already there, so repeated runs work and overwrite
  // the earlier pictures.
  ASSERT_TRUE(out.mkpath(QStringLiteral("barcode_dialogs")));
  out.cd(QStringLiteral("barcode_dialogs"));
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    OpenDialog open(*dialogTemplate);
    open.dialog.adjustSize();
    // The name is passed with its length, so it does not have to end in a null character.
    const QString path = out.filePath(QString::fromUtf8(dialogTemplate->objectName.data(), dialogTemplate->objectName.size()) + ".png");
    EXPECT_TRUE(open.dialog.grab().save(path)) << path.toStdString();
  }
}

// ---- 1D length dialogs ----

TEST(Length1DDialogs, MaxAndMinAreSwappedIntoOrderAtOk) {
  BarcodeSettings settings;
  {
    // The inner scope destroys the first dialog before the second opens, so the second one can
    // know the values only from the copied settings.
    OpenDialog open(dialogs1d::kIndustrial25Dlg);
    EXPECT_TRUE(open.Get<QRadioButton>(405)->isChecked());
    EXPECT_EQ(open.Get<QLabel>(501)->text(), "Max Length :");
    Type(open.Get<QLineEdit>(601), "5");
    Type(open.Get<QLineEdit>(602), "20");
    Click(open.Get<QAbstractButton>(1));
    // The values were typed the wrong way round, 5 as maximum and 20 as minimum. OK stores the
    // larger one first, and bit 7 of that byte marks the Max / Min mode: 0x80 | 20 = 0x94.
    EXPECT_EQ(open.settings.block1D[12], 0x80 | 20);
    EXPECT_EQ(open.settings.block1D[13], 5);
    settings = open.settings;
  }
  OpenDialog reopened(dialogs1d::kIndustrial25Dlg, settings);
  EXPECT_EQ(reopened.Get<QLineEdit>(601)->text(), "20");
  EXPECT_EQ(reopened.Get<QLineEdit>(602)->text(), "5");
}

TEST(Length1DDialogs, TypedValuesCorrectThemselves) {
  OpenDialog open(dialogs1d::kMsiDlg);
  auto* first = open.Get<QLineEdit>(601);
  auto* second = open.Get<QLineEdit>(602);
  Type(first, "ab");
  // Text that is not a number falls back to a different value in each field: 127, the largest
  // length, in the first and 1 in the second. Numbers above 127 become 127 in either.
  EXPECT_EQ(first->text(), "127");
  Type(second, "x");
  EXPECT_EQ(second->text(), "1");
  Type(second, "200");
  EXPECT_EQ(second->text(), "127");
  Type(second, "9");
  Type(first, "");  // a cleared first field stays empty and counts as 127
  EXPECT_EQ(first->text(), "");
  Click(open.Get<QAbstractButton>(1));
  EXPECT_EQ(open.settings.block1D[18], 0x80 | 127);
  EXPECT_EQ(open.settings.block1D[19], 9);
}

TEST(Length1DDialogs, FixedLengthRelabelsAndClearsTheModeBit) {
  OpenDialog open(dialogs1d::kMatrix25Dlg);
  Click(open.Get<QRadioButton>(404));
  EXPECT_EQ(open.Get<QLabel>(501)->text(), "Fixed Length 1:");
  EXPECT_EQ(open.Get<QLabel>(502)->text(), "Fixed Length 2:");
  Click(open.Get<QRadioButton>(403));  // start/stop "Matrix 25"
  Type(open.Get<QLineEdit>(601), "8");
  Type(open.Get<QLineEdit>(602), "12");
  Click(open.Get<QAbstractButton>(1));
  // Without bit 7 the byte is the plain length, which is how Fixed Length is told from Max / Min
  // when the dialog opens again.
  EXPECT_EQ(open.settings.block1D[16], 12);  // Fixed Length 1 receives the larger value
  EXPECT_EQ(open.settings.block1D[17], 8);
  // The start/stop choice has the top two bits of byte 7; radio button 403 is stored there as 2.
  EXPECT_EQ(open.settings.block1D[7] >> 6, 2);
  // Clicking back to Max / Min restores the template's labels.
  OpenDialog again(dialogs1d::kMatrix25Dlg, open.settings);
  EXPECT_TRUE(again.Get<QRadioButton>(404)->isChecked());
  Click(again.Get<QRadioButton>(405));
  EXPECT_EQ(again.Get<QLabel>(502)->text(), "Min Length :");
}

TEST(RadioDialogs, CodabarNoneIsSelectedWhenTheTransmitBitIsClear) {
  BarcodeSettings settings;
  settings.block1D[7] = 0xB0;  // bits 5-4 = 3, bit 3 clear
  OpenDialog open(dialogs1d::kCodabarDlg, settings);
  EXPECT_TRUE(open.Get<QRadioButton>(401)->isChecked());
  EXPECT_EQ(open.Get<QRadioButton>(401)->text(), "None");
  Click(open.Get<QAbstractButton>(1));
  // Choosing None clears bits 5-4 as well, so the stored 3 is lost at OK. Bits 7-6 keep their 2
  // because they belong to the Matrix 25 start/stop choice, which shares this byte.
  EXPECT_EQ(open.settings.block1D[7], 0x80);

  OpenDialog pick(dialogs1d::kCodabarDlg);
  Click(pick.Get<QRadioButton>(405));  // "ABCD / TN*E"
  Click(pick.Get<QAbstractButton>(1));
  // 0x80 is the untouched Matrix 25 part, 0x30 the fourth choice (3) in bits 5-4, and 0x08 the
  // transmit bit: 0xB8 in all.
  EXPECT_EQ(pick.settings.block1D[7], 0x80 | 0x30 | 0x08);
}

TEST(CheckDialogs, Gs1128TransmitCodeIdIsTheInvertedBit) {
  OpenDialog open(dialogs1d::kGs1128Dlg);
  auto* box = open.Get<QCheckBox>(101);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(box->text(), "Transmit Code ID");
  Click(box);
  Click(open.Get<QAbstractButton>(1));
  // A set bit 5 means the code ID is not transmitted, so unticking the box adds 0x20 to the
  // default 0xD0.
  EXPECT_EQ(open.settings.block1D[22], 0xD0 | 0x20);
}

// ---- 2D length-option dialogs ----

TEST(LengthOptionDialogs, RangeOpensWithItsValuesAndTwoLengthsStartsAtOne) {
  OpenDialog open(dialogs2d::kCode39Dlg);
  auto* option = open.Get<QComboBox>(301);
  EXPECT_EQ(option->currentText(), "Range");
  EXPECT_EQ(open.Get<QLineEdit>(401)->text(), "55");
  EXPECT_EQ(open.Get<QLineEdit>(402)->text(), "4");
  EXPECT_EQ(open.Get<QLabel>(501)->text(), "Max Length :");
  // Picking an option discards the 55 and 4 of the range and refills both fields, and the labels
  // change with it.
  Pick(option, 2);
  EXPECT_EQ(open.Get<QLineEdit>(401)->text(), "1");
  EXPECT_EQ(open.Get<QLineEdit>(402)->text(), "1");
  EXPECT_EQ(open.Get<QLabel>(501)->text(), "Length 1:");
  Pick(option, 0);  // "Any Length": both fields 0 and disabled
  EXPECT_EQ(open.Get<QLineEdit>(401)->text(), "0");
  EXPECT_FALSE(open.Get<QLineEdit>(401)->isEnabled());
  EXPECT_FALSE(open.Get<QLabel>(502)->isEnabled());
  Pick(option, 1);  // "One Length": only the first
  EXPECT_TRUE(open.Get<QLineEdit>(401)->isEnabled());
  EXPECT_FALSE(open.Get<QLineEdit>(402)->isEnabled());
}

TEST(LengthOptionDialogs, RangeStoresTheLargerValueFirstWithTheRangeBit) {
  OpenDialog open(dialogs2d::kCode93Dlg);
  Type(open.Get<QLineEdit>(401), "4");
  Type(open.Get<QLineEdit>(402), "20");
  Click(open.Get<QAbstractButton>(1));
  // As in the 1D dialogs, the larger value goes first with bit 7 set, 0x80 | 20 = 0x94, whatever
  // field it was typed in.
  EXPECT_EQ(open.settings.block2D[29], 0x80 | 20);
  EXPECT_EQ(open.settings.block2D[30], 4);
}

TEST(LengthOptionDialogs, TypedLengthsCorrectThemselves) {
  OpenDialog open(dialogs2d::kCode11Dlg);
  auto* field = open.Get<QLineEdit>(401);
  // Corrections run after each key: "0" and then "7" gives "07", which is shortened to "7". "130"
  // is left alone as 1 and 13 and cut to 127 at the last digit.
  Type(field, "07");
  EXPECT_EQ(field->text(), "7");
  Type(field, "q");
  EXPECT_EQ(field->text(), "0");
  Type(field, "0");
  EXPECT_EQ(field->text(), "0");
  Type(field, "130");
  EXPECT_EQ(field->text(), "127");
}

TEST(LengthOptionDialogs, MsiLengthsStayBetweenThreeAndThirtyOne) {
  OpenDialog open(dialogs2d::kMsiDlg);
  auto* first = open.Get<QLineEdit>(401);
  auto* second = open.Get<QLineEdit>(402);
  // The upper limit acts while typing: 4 is accepted, and 45 becomes 31 at the second digit.
  Type(first, "45");
  EXPECT_EQ(first->text(), "31");
  Type(first, "1");
  EXPECT_EQ(first->text(), "1");  // 10 to 29 can still be typed from here
  Type(first, "12");
  EXPECT_EQ(first->text(), "12");
  Type(first, "2");
  // Leaving the field raises 1 and 2 to 3.
  LeaveField(first, open.Get<QLineEdit>(402));
  EXPECT_EQ(first->text(), "3");
  Type(second, "1");
  Click(open.Get<QAbstractButton>(1));  // and OK does the same
  // The default option is Range, hence bit 7. The first field was raised to 3 when it lost the
  // focus, the second from 1 to 3 at the latest by OK.
  EXPECT_EQ(open.settings.block2D[18], 0x80 | 3);
  EXPECT_EQ(open.settings.block2D[19], 3);
}

// The dialog's own writes are no typing: the fields it fills when an option is picked show
// the 3 that OK stores, never a 1 that no MSI length can be.
TEST(LengthOptionDialogs, MsiOptionPickFillsTheFieldsWithTheLowerBound) {
  OpenDialog open(dialogs2d::kMsiDlg);
  auto* option = open.Get<QComboBox>(301);
  auto* first = open.Get<QLineEdit>(401);
  auto* second = open.Get<QLineEdit>(402);
  for (int item : {2, 3}) {  // "Two Lengths", "Range"
    SCOPED_TRACE(item);
    Pick(option, item);
    EXPECT_EQ(first->text(), "3");
    EXPECT_EQ(second->text(), "3");
  }
  Pick(option, 1);  // "One Length": the second field holds 0, which stays
  EXPECT_EQ(first->text(), "3");
  EXPECT_EQ(second->text(), "0");
  Click(open.Get<QAbstractButton>(1));
  // Neither byte carries the range bit. The 0 in the second byte is what marks "One Length", so
  // raising it to 3 would turn the setting into "Two Lengths".
  EXPECT_EQ(open.settings.block2D[18], 3);
  EXPECT_EQ(open.settings.block2D[19], 0);
}

TEST(LengthOptionDialogs, StoredValuesAreShownAsTheyAre) {
  BarcodeSettings settings;
  // With bit 7 clear, the second byte decides the option: 2 here means "Two Lengths", and the 0
  // below means "One Length". Both MSI values lie outside the 3 to 31 that typing allows.
  settings.block2D[18] = 45;  // MSI "Two Lengths" 45 and 2: no correction while opening
  settings.block2D[19] = 2;
  settings.block2D[14] = 9;  // Interleaved 25 "One Length" 9
  settings.block2D[15] = 0;
  OpenDialog msi(dialogs2d::kMsiDlg, settings);
  EXPECT_EQ(msi.Get<QComboBox>(301)->currentText(), "Two Lengths");
  EXPECT_EQ(msi.Get<QLineEdit>(401)->text(), "45");
  EXPECT_EQ(msi.Get<QLineEdit>(402)->text(), "2");
  Click(msi.Get<QAbstractButton>(1));
  // The upper limit belongs to typing only, so the untouched 45 survives OK although it is above
  // 31.
  EXPECT_EQ(msi.settings.block2D[18], 45);
  EXPECT_EQ(msi.settings.block2D[19], 3);  // the lower bound still holds at OK

  OpenDialog interleaved(dialogs2d::kInterleaved25Dlg, settings);
  EXPECT_EQ(interleaved.Get<QComboBox>(301)->currentText(), "One Length");
  EXPECT_EQ(interleaved.Get<QLabel>(501)->text(), "Length 1:");
  EXPECT_TRUE(interleaved.Get<QLineEdit>(401)->isEnabled());
  EXPECT_FALSE(interleaved.Get<QLineEdit>(402)->isEnabled());
  EXPECT_FALSE(interleaved.Get<QLabel>(502)->isEnabled());
}

TEST(LengthOptionDialogs, Matrix25RangeNeverHoldsZero) {
  OpenDialog open(dialogs2d::kMatrix25Dlg);
  auto* field = open.Get<QLineEdit>(1934);
  EXPECT_EQ(open.Get<QComboBox>(1936)->currentText(), "Range");
  // The lowest value allowed depends on the picked option: Range turns 0 into 1, while "Two
  // Lengths" accepts it. The dialog has to look at the list on each correction.
  Type(field, "0");
  EXPECT_EQ(field->text(), "1");
  Pick(open.Get<QComboBox>(1936), 2);  // "Two Lengths" allows 0
  Type(field, "0");
  EXPECT_EQ(field->text(), "0");
}

// ---- UPC/EAN dialogs ----

TEST(UpcEanDialogs, SupplementalSettingIsSharedByAllFive) {
  BarcodeSettings settings;
  {
    OpenDialog ean8(dialogs2d::kEan8Dlg);
    Pick(ean8.Get<QComboBox>(301), 1);
    Click(ean8.Get<QAbstractButton>(1));
    settings = ean8.settings;
  }
  OpenDialog upcA(dialogs2d::kUpcADlg, settings);
  // The setting has a different id in each dialog: 301 in EAN-8, 302 in UPC-A, where 301 is the
  // preamble, and 1910 in EAN-13. Item 1 is the same choice in all three.
  EXPECT_EQ(upcA.Get<QComboBox>(302)->currentText(), "Decode Only With Supplementals");
  OpenDialog ean13(dialogs2d::kEan13Dlg, settings);
  EXPECT_EQ(ean13.Get<QComboBox>(1910)->currentIndex(), 1);
}

TEST(UpcEanDialogs, UpcADialogKeepsTheCouponPreambleFlags) {
  OpenDialog open(dialogs2d::kUpcADlg);
  EXPECT_TRUE(open.flags.preambleSystem);  // set on opening from the default block
  EXPECT_FALSE(open.flags.preambleCountry);
  EXPECT_EQ(open.Get<QComboBox>(301)->currentText(), "System Character");
  Pick(open.Get<QComboBox>(301), 2);
  Click(open.Get<QAbstractButton>(1));
  // The two flags follow the picked item and exclude each other here: "System Character & Country
  // Code" sets the country flag and clears the system one.
  EXPECT_FALSE(open.flags.preambleSystem);
  EXPECT_TRUE(open.flags.preambleCountry);
  // The preamble is spread over two bytes, bit 0 of byte 10 and bit 7 of byte 40. Only these bits
  // are compared.
  EXPECT_EQ(open.settings.block2D[10] & 0x01, 0);
  EXPECT_EQ(open.settings.block2D[40] & 0x80, 0x80);
}

// ---- scanner dialogs ----

TEST(ScannerDialogs, OneDimensionalDefaultsAndThePortTwoGroup) {
  OpenDialog open(readerdialogs::kScanner1DDlg);
  EXPECT_EQ(open.Get<QComboBox>(701)->currentText(), "Laser Mode");
  EXPECT_EQ(open.Get<QComboBox>(702)->currentText(), "No Redundancy");
  EXPECT_EQ(open.Get<QLineEdit>(601)->text(), "3");
  EXPECT_TRUE(open.Get<QCheckBox>(101)->isChecked());
  EXPECT_EQ(open.Get<QComboBox>(703)->currentText(), "Auto Off Mode");
  EXPECT_EQ(open.Get<QComboBox>(704)->currentText(), "No Redundancy");
  // 208 is 0xD0, the default of byte 22. The GS1-128 dialog keeps its code ID bit in the same
  // byte, so Port 2 shows bits that other settings use.
  EXPECT_EQ(open.Get<QLineEdit>(602)->text(), "208");
  for (int id : {703, 704, 602}) EXPECT_FALSE(open.Get<QWidget>(id)->isEnabled()) << id;
  for (int id : {202, 203, 204}) EXPECT_FALSE(open.Get<QLabel>(id)->isEnabled()) << id;
  EXPECT_FALSE(open.Get<QGroupBox>(201)->isEnabled());
  Click(open.Get<QAbstractButton>(1));
  // The disabled Port 2 controls are written back too, so OK must reproduce their shared bytes
  // exactly.
  EXPECT_EQ(open.settings.block1D, barcode::kDefault1DBlock);
}

TEST(ScannerDialogs, PortTwoWritesWhatItShowsBackUnchanged) {
  BarcodeSettings settings;
  settings.block1D[20] = 0x6B;  // Laser Mode; low nibble 11, which no list item stands for
  settings.block1D[11] = 0x13;  // bits 11.1-0 = 3 (UPC-E1 triple check and bit 0)
  settings.block1D[22] = 0x90;
  OpenDialog open(readerdialogs::kScanner1DDlg, settings);
  // The list has nine items, 0 to 8, so 11 selects none of them.
  EXPECT_EQ(open.Get<QComboBox>(703)->currentIndex(), -1);
  // Bits 1-0 of byte 11 are the position in the redundancy list, and 3 is "Three Times". The
  // time-out below is byte 22 as a number, 0x90 = 144.
  EXPECT_EQ(open.Get<QComboBox>(704)->currentText(), "Three Times");
  EXPECT_EQ(open.Get<QLineEdit>(602)->text(), "144");
  Pick(open.Get<QComboBox>(701), 1);  // Port 1 "Continuous Mode"
  Click(open.Get<QAbstractButton>(1));
  // Port 1 has the upper four bits, where "Continuous Mode" is 1. The lower four must stay 11
  // although the Port 2 list has nothing selected; writing its index of -1 would destroy them.
  settings.block1D[20] = 0x1B;
  EXPECT_EQ(open.settings.block1D, settings.block1D);
}

TEST(ScannerDialogs, OneDimensionalTimeOutCorrectsItselfWhileTyped) {
  OpenDialog open(readerdialogs::kScanner1DDlg);
  auto* timeOut = open.Get<QLineEdit>(601);
  Type(timeOut, "300");
  EXPECT_EQ(timeOut->text(), "255");
  Type(timeOut, "k");
  EXPECT_EQ(timeOut->text(), "0");
  Type(timeOut, "12");
  Pick(open.Get<QComboBox>(702), 3);
  Click(open.Get<QAbstractButton>(1));
  EXPECT_EQ(open.settings.block1D[21], 12);
  // Port 1 redundancy takes bits 3-2, so item 3 gives 3 << 2 = 0x0C. The 0x10 was there by default
  // and must be kept.
  EXPECT_EQ(open.settings.block1D[11], 0x10 | 0x0C);
}

TEST(ScannerDialogs, TwoDimensionalTestModeHasNoTimeOut) {
  OpenDialog open(readerdialogs::kScanner2DDlg);
  auto* scanMode = open.Get<QComboBox>(302);
  auto* timeOut = open.Get<QLineEdit>(601);
  EXPECT_EQ(scanMode->currentText(), "Laser Mode");
  EXPECT_TRUE(timeOut->isEnabled());
  // Every control stands in the one "Reader Settings" group.
  EXPECT_EQ(open.dialog.findChildren<QGroupBox*>().size(), 1);
  // Comparing the parents' names shows that both controls share a group, and the next check rules
  // out that this parent is the dialog itself.
  EXPECT_EQ(scanMode->parentWidget()->objectName(), timeOut->parentWidget()->objectName());
  EXPECT_NE(scanMode->parentWidget(), &open.dialog);
  EXPECT_FALSE(open.Get<QComboBox>(305)->isEnabled());
  EXPECT_FALSE(open.Get<QLabel>(210)->isEnabled());
  Pick(scanMode, 2);
  EXPECT_EQ(scanMode->currentText(), "Test Mode");
  EXPECT_FALSE(timeOut->isEnabled());
  // Moving away from Test Mode and back shows that the time-out field follows each pick and not
  // just the first.
  Pick(scanMode, 3);
  EXPECT_TRUE(timeOut->isEnabled());
  Pick(scanMode, 2);
  Click(open.Get<QAbstractButton>(1));
  // Test Mode is item 2 of the list but is stored as 7 in the upper four bits, so this dialog
  // translates between positions and codes in both directions.
  EXPECT_EQ(open.settings.block2D[20], 0x70);

  // Stored Test Mode opens with the time-out disabled.
  OpenDialog stored(readerdialogs::kScanner2DDlg, open.settings);
  EXPECT_FALSE(stored.Get<QLineEdit>(601)->isEnabled());
}

TEST(ScannerDialogs, TwoDimensionalTimeOutCorrectsItselfWhileTyped) {
  OpenDialog open(readerdialogs::kScanner2DDlg);
  auto* timeOut = open.Get<QLineEdit>(601);
  EXPECT_EQ(timeOut->maxLength(), 3);
  Type(timeOut, "999");
  EXPECT_EQ(timeOut->text(), "255");
  // The zeros are dropped as they are typed, so the field never shows more than one leading digit
  // too many: "00" becomes "0" and "07" becomes "7".
  Type(timeOut, "007");
  EXPECT_EQ(timeOut->text(), "7");
  Type(timeOut, "x");
  EXPECT_EQ(timeOut->text(), "0");
  Type(timeOut, "45");
  Click(open.Get<QAbstractButton>(1));
  // The time-out fills the whole of byte 39, which is why typing stops at 255.
  EXPECT_EQ(open.settings.block2D[39], 45);
}

}  // namespace
}  // namespace zepbc::ide
