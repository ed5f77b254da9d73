// "&Barcode Settings..." from the frame's Configure menu: BARCODEDLG and the dialogs it opens
// run through the frame's user interaction, and whatever took effect enables Save.

#include <gtest/gtest.h>

#include "barcode/bit_fields.h"
#include "barcode/dialog_driver.h"
#include "support/ide_fixture.h"

namespace zepbc::ide {
namespace {

using C = CommandId;
using BarcodeMenuTest = testing::IdeTest;
using barcode::BarcodeField;
using zepbc::ide::testing::Control;

// A dialog script: `act` on the dialog, then press button `buttonId`.
testing::ScriptedUser::DialogScript Then(std::function<void(QDialog&)> act, int buttonId) {
  // The returned script owns `act`, which is moved into the closure, so it can run long after Then
  // has returned. The dialog's result is read after the click, so the button's own handling
  // decides it and the script never calls accept or reject itself.
  return [act = std::move(act), buttonId](QDialog& dialog) {
    act(dialog);
    zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, buttonId));
    return dialog.result();
  };
}

void Nothing(QDialog&) {}

TEST_F(BarcodeMenuTest, CancelWithNothingChangedLeavesSaveOff) {
  window->projectSettings().settingsModified = false;
  window->setToolbarButtonEnabled(C::Save, false);
  // Button 2 is Cancel and button 1 is OK, here as in the parameter dialogs.
  user.dialogs.push_back(Then(Nothing, 2));
  window->runCommand(C::BarcodeSettings);
  ASSERT_EQ(user.dialogNames, std::vector<QString>{"BARCODEDLG"});
  EXPECT_FALSE(window->isModified());
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Save));

  // The second run starts from the state just checked, so it is OK alone that marks the project
  // modified, even though no control was touched.
  user.dialogs.push_back(Then(Nothing, 1));
  window->runCommand(C::BarcodeSettings);
  EXPECT_TRUE(window->isModified());
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
}

TEST_F(BarcodeMenuTest, ReaderTypeChangeThenCancelStillEnablesSave) {
  window->projectSettings().settingsModified = false;
  window->setToolbarButtonEnabled(C::Save, false);
  // The list changes the reader type as soon as an item is picked, so Cancel does not take it back
  // and the project counts as modified.
  user.dialogs.push_back(
      Then([](QDialog& dialog) { zepbc::ide::testing::Pick(Control<QComboBox>(&dialog, 301), 1); }, 2));
  window->runCommand(C::BarcodeSettings);
  EXPECT_EQ(window->projectSettings().barcode.readerType, barcode::kReader2D);
  EXPECT_TRUE(window->isModified());
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
}

TEST_F(BarcodeMenuTest, ParameterDialogsRunThroughTheFrame) {
  window->setToolbarButtonEnabled(C::Save, false);
  // BARCODEDLG opens the GS1-128 dialog, which is answered by the next script.
  user.dialogs.push_back(
      Then([](QDialog& dialog) { zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, 235)); }, 2));
  // Scripts are queued in the order the dialogs open, not the order they close: the first script
  // is still inside its click on 235 when this one runs.
  user.dialogs.push_back(
      Then([](QDialog& dialog) { zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, 101)); }, 1));
  window->runCommand(C::BarcodeSettings);
  EXPECT_EQ(user.dialogNames, (std::vector<QString>{"BARCODEDLG", "EAN128DLG"}));
  // Box 101 shows the inverse of this field, so the click that unticks it sets the field. The
  // inner OK stores it, and the outer Cancel leaves it stored.
  EXPECT_TRUE(barcode::GetField(window->projectSettings().barcode, BarcodeField::k1DGs1128CodeIdSuppressed));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
}

TEST_F(BarcodeMenuTest, CouponWarningIsAskedThroughTheFrame) {
  // This is a reference to the frame's own settings, so the checks at the end read what the
  // dialogs wrote.
  auto& settings = window->projectSettings();
  settings.barcode.readerType = barcode::kReader2D;
  // The preamble starts with the country code included, which is the state the coupon warning is
  // about.
  barcode::WritePreamble(settings.barcode.block2D, barcode::PreambleSymbology::kUpcA,
                         barcode::Preamble::kSystemCharacterAndCountryCode);
  user.answers.push_back(QMessageBox::Ok);
  user.dialogs.push_back(Then(
      [](QDialog& dialog) {
        zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, 132));  // Coupon Code on
        zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, 232));  // its Config..
      },
      1));
  user.dialogs.push_back(
      Then([](QDialog& dialog) { zepbc::ide::testing::Click(Control<QAbstractButton>(&dialog, 1008)); }, 1));
  user.dialogs.push_back(Then(Nothing, 1));  // Coupon Code Content
  window->runCommand(C::BarcodeSettings);
  EXPECT_EQ(user.dialogNames, (std::vector<QString>{"BARCODEDLG", "dlg110", "dlg111"}));
  // The lines below index messages[0], so an empty list has to end the test here.
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Warning");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
  EXPECT_EQ(user.messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(user.messages[0].text.startsWith("The transmit preamble parameter of UPC-A"));
  // Answering Ok to the warning reduces the UPC-A preamble to the system character alone.
  EXPECT_EQ(barcode::ReadPreamble(settings.barcode.block2D, barcode::PreambleSymbology::kUpcA),
            barcode::Preamble::kSystemCharacter);
  EXPECT_TRUE(barcode::GetField(settings.barcode, BarcodeField::k2DCouponCode));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
}

}  // namespace
}  // namespace zepbc::ide
