// The byte images the configuration dialogs bind to, checked without widgets: the stored
// record layouts, and the transaction dialog's working image read from and written to each form.
#include "configure/config_images.h"

#include <gtest/gtest.h>

namespace zepbc::configure {
namespace {

using settings::ProjectSettings;

TEST(ConfigImages, RecordsKeepTheirStoredLayout) {
  // The five pairs and the four trailing bytes count up from 1 to 14, so a swapped pair or a
  // shifted byte shows up in the flat image.
  settings::DbfLayout17 record17{1, 200, 2, {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}}, {11, 12, 13, 14}};
  const Dbf17Image image17 = ToImage(record17);
  EXPECT_EQ(image17, (Dbf17Image{1, 200, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  settings::DbfLayout17 back17;
  FromImage(image17, back17);
  // The record is flattened a second time for the comparison, so this one check covers both
  // directions: a byte that FromImage put into the wrong member would come out at the wrong place.
  EXPECT_EQ(ToImage(back17), image17);

  const settings::DbfLayout8 record8{12, 0x82, {{{1, 2}, {3, 4}, {5, 6}}}};
  EXPECT_EQ(ToImage(record8), (Dbf8Image{12, 0x82, 1, 2, 3, 4, 5, 6}));

  settings::RfidSettings rfid{0x21, 0x12, 3, 4, 5, {6, 7, 8}};
  EXPECT_EQ(ToImage(rfid), (RfidImage{0x21, 0x12, 3, 4, 5, 6, 7, 8}));
  settings::ComPortSettings port{5, 0, 2, 1};
  EXPECT_EQ(ToImage(port), (ComPortImage{5, 0, 2, 1}));
  settings::ComPortSettings portBack;
  FromImage(ComPortImage{1, 1, 1, 2}, portBack);
  EXPECT_EQ(ToImage(portBack), (ComPortImage{1, 1, 1, 2}));
}

TEST(ConfigImages, TransactionImageFollowsTheTargetForm) {
  ProjectSettings settings;
  settings.transactionFiles.fixedLengths = {10, 0, 30, 0, 0, 60};
  // Mask 0x05 marks files 0 and 2, while the Cedar pair below marks file 1, so the mask in the
  // image tells which of the two sources was read.
  settings.transactionFiles.transactionSdMask = 0x05;
  settings.transactionFiles.cedarPairs[1] = {1, 20};
  settings.barcode.SetFileSpaceFlag(1);

  settings.targetTerminal = settings::kBirch;
  EXPECT_EQ(ReadTransactionImage(settings), (TransactionImage{10, 0, 30, 0, 0, 60, 0x05, 1}));
  settings.targetTerminal = settings::kAlder;  // no SD card, whatever Birch chose
  EXPECT_EQ(ReadTransactionImage(settings), (TransactionImage{10, 0, 30, 0, 0, 60, 0x00, 1}));
  settings.targetTerminal = settings::kCedar;
  // Cedar takes nothing from fixedLengths or the mask. Pair 1 is {1, 20}: its 20 lands in length
  // slot 1, and its card flag becomes bit 1 of the mask, 0x02.
  EXPECT_EQ(ReadTransactionImage(settings), (TransactionImage{0, 20, 0, 0, 0, 0, 0x02, 1}));

  // Cedar's OK fills the pairs and clears the Alder/Birch lengths.
  WriteTransactionImage(TransactionImage{7, 0, 0, 0, 0, 9, 0x21, 0}, settings);
  EXPECT_EQ(settings.transactionFiles.fixedLengths, (std::array<std::uint8_t, 6>{}));
  EXPECT_EQ(settings.transactionFiles.cedarPairs[0].fixedLength, 7);
  // Mask 0x21 has bits 0 and 5 set, so pairs 0 and 5 go to the card.
  EXPECT_EQ(settings.transactionFiles.cedarPairs[0].onSdCard, 1);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[5].fixedLength, 9);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[5].onSdCard, 1);
  // Pair 1 started with its flag set, so this shows that a clear mask bit resets the flag.
  EXPECT_EQ(settings.transactionFiles.cedarPairs[1].onSdCard, 0);
  EXPECT_EQ(settings.barcode.FileSpaceFlag(), 0);
}

TEST(ConfigImages, FileSpaceFlagGoesToTheActiveBlock) {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2D;
  WriteTransactionImage(TransactionImage{0, 0, 0, 0, 0, 0, 0, 1}, settings);
  // The last image byte is the flag. The reader type picks the block that receives it, and the
  // other block must stay untouched.
  EXPECT_EQ(settings.barcode.block2D[barcode::kFileSpaceFlagByte], 1);
  EXPECT_EQ(settings.barcode.block1D[barcode::kFileSpaceFlagByte], 0);
}

}  // namespace
}  // namespace zepbc::configure
