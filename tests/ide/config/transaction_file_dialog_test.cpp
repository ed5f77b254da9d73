// The transaction file dialog: rows of check box + length edit + SD box, and the share box.
#include "ide/dialogs/config/transaction_file_dialog.h"

#include <gtest/gtest.h>

#include "config/dialog_test_helpers.h"

namespace zepbc::ide {
namespace {

using settings::ProjectSettings;
using namespace dialog_testing;

// Tests how the transaction file dialog maps its six rows and the share box to the settings, and
// how that depends on the target. Birch uses the fixedLengths array and a bit mask for the SD
// card, Cedar uses a pair for each file, and Alder has its SD boxes disabled. The tests prepare
// the settings, construct the dialog, work the controls by id and compare the settings after OK or
// Cancel.
constexpr int kLengthBox1 = 101;
// Row i, counted from 0, has its length box at 101 + i, its edit at 401 + i and its SD box at 107
// + i.
constexpr int kLengthEdit1 = 401;
constexpr int kSdBox1 = 107;
constexpr int kShareBox = 113;

TEST(TransactionFileDialog, ShowsTheStoredLengthsAndChoices) {
  ProjectSettings settings;  // Birch
  // A length other than 0 ticks the row and enables its edit; 0 means no fixed length.
  settings.transactionFiles.fixedLengths = {0, 20, 0, 0, 0, 255};
  // 0x22 sets bits 1 and 5, the second and sixth files.
  settings.transactionFiles.transactionSdMask = 0x22;
  // The flag is the reverse of the box: 1 leaves sharing unticked.
  settings.barcode.SetFileSpaceFlag(1);
  TransactionFileDialog dialog(settings);
  EXPECT_EQ(dialog.objectName(), "TRANSACTIONFILEDLG");
  EXPECT_EQ(dialog.windowTitle(), "Configure Transaction Files");
  EXPECT_EQ(Control<QCheckBox>(dialog, kLengthBox1)->text(), "Fix data length (1..255)");
  EXPECT_FALSE(IsTicked(dialog, kLengthBox1));
  EXPECT_FALSE(IsEnabled(dialog, kLengthEdit1));
  EXPECT_EQ(TextOf(dialog, kLengthEdit1), "0");
  EXPECT_TRUE(IsTicked(dialog, kLengthBox1 + 1));
  EXPECT_TRUE(IsEnabled(dialog, kLengthEdit1 + 1));
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 1), "20");
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 5), "255");
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(IsEnabled(dialog, kSdBox1 + i));
    EXPECT_EQ(IsTicked(dialog, kSdBox1 + i), i == 1 || i == 5) << i;
  }
  EXPECT_FALSE(IsTicked(dialog, kShareBox));
  EXPECT_EQ(Control<QCheckBox>(dialog, kShareBox)->text(), "Share file space with other applications");
}

TEST(TransactionFileDialog, StoresTickedRowsClampedAndEmptyAsZero) {
  ProjectSettings settings;
  // The stored 40 ticks the third row, so its edit can be typed in without a click first.
  settings.transactionFiles.fixedLengths = {0, 0, 40, 0, 0, 0};
  TransactionFileDialog dialog(settings);
  Click(dialog, kLengthBox1);
  EXPECT_TRUE(IsEnabled(dialog, kLengthEdit1));
  TypeOver(dialog, kLengthEdit1, "300");
  EXPECT_EQ(TextOf(dialog, kLengthEdit1), "300");  // stands while typed
  Click(dialog, kLengthBox1 + 1);
  Control<QLineEdit>(dialog, kLengthEdit1 + 1)->clear();
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 1), "0");  // not a number becomes 0 at once
  // The x makes the whole text invalid, so it becomes 0 instead of falling back to 5.
  TypeOver(dialog, kLengthEdit1 + 2, "5x");
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 2), "0");
  Click(dialog, kLengthBox1 + 3);
  TypeOver(dialog, kLengthEdit1 + 3, "77");
  Click(dialog, kLengthBox1 + 3);  // unticked again: the edit keeps its text, the file gets 0
  EXPECT_FALSE(IsEnabled(dialog, kLengthEdit1 + 3));
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 3), "77");
  ClickOk(dialog);
  // The first row is clamped from 300 to 255 on storing. The fourth shows 77 but is unticked, so
  // it stores 0.
  EXPECT_EQ(settings.transactionFiles.fixedLengths, (std::array<std::uint8_t, 6>{255, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(settings.settingsModified);
}

TEST(TransactionFileDialog, AlderOffersNoSdCardAndClearsEarlierChoices) {
  ProjectSettings settings;  // Birch first: put files 1 and 3 on the SD card
  {
    TransactionFileDialog dialog(settings);
    Click(dialog, kSdBox1);
    Click(dialog, kSdBox1 + 2);
    ClickOk(dialog);
  }
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0x05);

  // Setting the target directly keeps the mask 0x05, whereas OK in the target dialog would have
  // cleared it.
  settings.targetTerminal = settings::kAlder;  // as a file of that target would set it
  TransactionFileDialog dialog(settings);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(IsEnabled(dialog, kSdBox1 + i));
    EXPECT_FALSE(IsTicked(dialog, kSdBox1 + i));
  }
  ClickOk(dialog);
  // The unticked, disabled boxes are stored too, which clears the earlier choice.
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
}

TEST(TransactionFileDialog, CedarStoresPairsAndTheShareFlag) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  settings.barcode.readerType = barcode::kReader2D;
  // For Cedar the lengths come from cedarPairs, so these nines must not show up, and OK sets them
  // to 0.
  settings.transactionFiles.fixedLengths = {9, 9, 9, 9, 9, 9};
  settings.transactionFiles.cedarPairs[4] = {1, 100};
  TransactionFileDialog dialog(settings);
  EXPECT_TRUE(IsTicked(dialog, kLengthBox1 + 4));
  EXPECT_EQ(TextOf(dialog, kLengthEdit1 + 4), "100");
  EXPECT_TRUE(IsTicked(dialog, kSdBox1 + 4));
  EXPECT_TRUE(IsTicked(dialog, kShareBox));
  Click(dialog, kSdBox1 + 4);
  Click(dialog, kSdBox1);
  Click(dialog, kShareBox);
  ClickOk(dialog);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[4].onSdCard, 0);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[4].fixedLength, 100);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[0].onSdCard, 1);
  // The SD choices are stored twice, in the pairs and in the mask: file 1 on and file 5 off gives
  // 0x01.
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0x01);
  EXPECT_EQ(settings.transactionFiles.fixedLengths, (std::array<std::uint8_t, 6>{}));
  // With a 2D reader the share flag is kept in the 2D barcode block; unticking the box sets it to
  // 1.
  EXPECT_EQ(settings.barcode.block2D[barcode::kFileSpaceFlagByte], 1);
}

TEST(TransactionFileDialog, CancelStoresNothing) {
  ProjectSettings settings;
  TransactionFileDialog dialog(settings);
  Click(dialog, kLengthBox1);
  TypeOver(dialog, kLengthEdit1, "12");
  Click(dialog, kSdBox1);
  Click(dialog, kShareBox);
  ClickCancel(dialog);
  EXPECT_EQ(settings.transactionFiles.fixedLengths[0], 0);
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
  EXPECT_EQ(settings.barcode.FileSpaceFlag(), 0);
  EXPECT_FALSE(settings.settingsModified);
}

}  // namespace
}  // namespace zepbc::ide
