// The target, master card ID and COM port dialogs.
#include <gtest/gtest.h>

#include "config/dialog_test_helpers.h"
#include "ide/dialogs/config/terminal_com_port_dialog.h"
#include "ide/dialogs/config/master_card_dialog.h"
#include "ide/dialogs/config/target_dialog.h"
#include "ide/widgets/choice_list.h"

namespace zepbc::ide {
namespace {

using settings::ProjectSettings;
using dialog_testing::ClickCancel;
using dialog_testing::ClickOk;
using dialog_testing::Control;
using dialog_testing::LabelOf;
using dialog_testing::TextOf;
using dialog_testing::TypeOver;

// Drives the three small dialogs for target terminal, master card ID and COM port over a
// ProjectSettings. The tests set the stored values first, because a dialog fills its controls when
// constructed, then act on the controls and click OK or Cancel. After OK the new values are in the
// settings and settingsModified is set; after Cancel both are as before. Accepting a target also
// resets barcode and SD card settings, which makes it more than a plain field edit.
TEST(TargetDialog, ShowsTheStoredTargetAmongTheModels) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  TargetDialog dialog(settings);
  EXPECT_EQ(dialog.objectName(), "TargetDlg");
  EXPECT_EQ(dialog.windowTitle(), "Target Tamsel Terminal");
  EXPECT_EQ(LabelOf(dialog, 301), "&Target terminal :");
  auto* list = Control<ChoiceList>(dialog, 301);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), "Alder");
  EXPECT_EQ(list->itemText(1), "Birch");
  EXPECT_EQ(list->itemText(2), "Cedar");
  EXPECT_EQ(list->currentText(), "Cedar");
}

// The reset hangs on OK, not on a changed choice. Birch stays selected here, yet the reader type,
// both barcode blocks and the SD mask return to their defaults.
TEST(TargetDialog, OkWithTheSameModelStillResetsTheBarcodeSettings) {
  ProjectSettings settings;  // Birch
  settings.barcode.readerType = barcode::kReader2D;
  settings.barcode.block1D[0] = 0x00;
  settings.barcode.block2D[5] = 0xEE;
  settings.barcode.SetFileSpaceFlag(1);
  settings.transactionFiles.transactionSdMask = 0x3F;
  TargetDialog dialog(settings);
  ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(settings.targetTerminal, settings::kBirch);
  EXPECT_EQ(settings.barcode.readerType, barcode::kReader1DLaser);
  EXPECT_EQ(settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(settings.barcode.block2D, barcode::kDefault2DBlock);
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
  EXPECT_TRUE(settings.settingsModified);
}

TEST(TargetDialog, OkAppliesTheChoiceAndCancelChangesNothing) {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2D;
  {
    // Cedar is picked but cancelled. The inner scope ends this dialog before a second one opens
    // over the same settings.
    TargetDialog dialog(settings);
    Control<ChoiceList>(dialog, 301)->setCurrentIndex(2);
    ClickCancel(dialog);
  }
  // The reader is still 2D, so Cancel skipped the reset as well as the target change.
  EXPECT_EQ(settings.targetTerminal, settings::kBirch);
  EXPECT_EQ(settings.barcode.readerType, barcode::kReader2D);
  EXPECT_FALSE(settings.settingsModified);

  TargetDialog dialog(settings);
  Control<ChoiceList>(dialog, 301)->setCurrentIndex(2);
  ClickOk(dialog);
  EXPECT_EQ(settings.targetTerminal, settings::kCedar);
  EXPECT_EQ(settings.barcode.readerType, barcode::kReader1DLaser);
}

// An ID holds at most 20 characters. Typed and set text are both cut at the end, so the first 20
// remain: the X is dropped, and the alphabet ends at T.
TEST(MasterCardDialog, CutsTheTwentyFirstCharacterAndKeepsTwenty) {
  ProjectSettings settings;
  MasterCardDialog dialog(settings);
  EXPECT_EQ(dialog.objectName(), "MasterDlg");
  EXPECT_EQ(dialog.windowTitle(), "Master Card ID (fixed terminal only)");
  EXPECT_EQ(LabelOf(dialog, 601), "Master Card ID :");
  // This is the ID that a default ProjectSettings holds.
  EXPECT_EQ(TextOf(dialog, 601), "5081726394");
  TypeOver(dialog, 601, "12345678901234567890X");
  EXPECT_EQ(TextOf(dialog, 601), "12345678901234567890");
  Control<QLineEdit>(dialog, 601)->setText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // a paste is cut too
  EXPECT_EQ(TextOf(dialog, 601), "ABCDEFGHIJKLMNOPQRST");
  ClickOk(dialog);
  EXPECT_EQ(settings.masterCardId.Text(), "ABCDEFGHIJKLMNOPQRST");
  // Even an ID of full length leaves a zero byte behind the text.
  EXPECT_EQ(settings.masterCardId.bytes[settings::MasterCardId::kTextSize], 0);
  EXPECT_TRUE(settings.settingsModified);
}

TEST(MasterCardDialog, CancelKeepsTheStoredId) {
  ProjectSettings settings;
  MasterCardDialog dialog(settings);
  TypeOver(dialog, 601, "999");
  ClickCancel(dialog);
  EXPECT_EQ(settings.masterCardId.Text(), "5081726394");
  EXPECT_FALSE(settings.settingsModified);
}

TEST(TerminalComPortDialog, ShowsAndStoresTheFourIndexes) {
  ProjectSettings settings;
  // The port stores list positions, not the rates themselves: 3 is 19200, 0 is 7 data bits, 2 is
  // Even and 1 is Hardware.
  settings.secondaryPort = {3, 0, 2, 1};
  // The second argument chooses which port is edited, along with the object name and title.
  TerminalComPortDialog dialog(settings, kSecondaryPortDialog);
  EXPECT_EQ(dialog.objectName(), "Com2SettingDlg");
  EXPECT_EQ(dialog.windowTitle(), "Secondary COM Port Properties");
  auto* baud = Control<ChoiceList>(dialog, 301);
  EXPECT_EQ(baud->count(), 6);
  EXPECT_EQ(baud->itemText(0), "115200");
  EXPECT_EQ(baud->currentText(), "19200");
  EXPECT_EQ(Control<ChoiceList>(dialog, 302)->currentText(), "7");
  EXPECT_EQ(Control<ChoiceList>(dialog, 303)->currentText(), "Even");
  EXPECT_EQ(Control<ChoiceList>(dialog, 304)->currentText(), "Hardware");
  EXPECT_EQ(LabelOf(dialog, 301), "&Baud rate :");
  EXPECT_EQ(LabelOf(dialog, 304), "&Flow control :");

  baud->setCurrentIndex(5);
  Control<ChoiceList>(dialog, 304)->setCurrentIndex(2);
  ClickOk(dialog);
  EXPECT_EQ(settings.secondaryPort.baudIndex, 5);
  // Data bits and parity were not touched, so OK writes back the loaded 0 and 2.
  EXPECT_EQ(settings.secondaryPort.dataBitsIndex, 0);
  EXPECT_EQ(settings.secondaryPort.parityIndex, 2);
  EXPECT_EQ(settings.secondaryPort.flowControlIndex, 2);
  EXPECT_EQ(settings.primaryPort.baudIndex, 0);  // the other port is not touched
  EXPECT_TRUE(settings.settingsModified);
}

TEST(TerminalComPortDialog, WritesAnUndefinedStoredIndexBackUnchanged) {
  ProjectSettings settings;
  // Baud index 9 and parity index 7 have no item, so those lists show no selection.
  settings.primaryPort = {9, 1, 7, 0};
  TerminalComPortDialog dialog(settings, kPrimaryPortDialog);
  EXPECT_EQ(dialog.objectName(), "Com1SettingDlg");
  EXPECT_EQ(dialog.windowTitle(), "Primary COM Port Properties");
  EXPECT_EQ(Control<ChoiceList>(dialog, 301)->currentIndex(), -1);
  EXPECT_EQ(Control<ChoiceList>(dialog, 303)->currentIndex(), -1);
  // Changing one list must not disturb the undefined values in the others.
  Control<ChoiceList>(dialog, 302)->setCurrentIndex(0);
  ClickOk(dialog);
  // OK stores the kept 9 rather than the list's -1, which would end up as 255 in a byte.
  EXPECT_EQ(settings.primaryPort.baudIndex, 9);
  EXPECT_EQ(settings.primaryPort.dataBitsIndex, 0);
  EXPECT_EQ(settings.primaryPort.parityIndex, 7);
}

// The target decides which rates are listed, so one stored index can mean different speeds: index
// 0 is 38400 here but 115200 for the default target. The target must therefore be set before the
// dialog is constructed.
TEST(TerminalComPortDialog, OlderModelCodesListTheSlowBaudRates) {
  ProjectSettings settings;
  settings.targetTerminal = settings::TargetTerminal{1};
  TerminalComPortDialog dialog(settings, kPrimaryPortDialog);
  auto* baud = Control<ChoiceList>(dialog, 301);
  EXPECT_EQ(baud->itemText(0), "38400");
  EXPECT_EQ(baud->itemText(5), "1200");
  ClickCancel(dialog);
  EXPECT_FALSE(settings.settingsModified);
}

}  // namespace
}  // namespace zepbc::ide
