/*
 * Checks the in-memory rules of ProjectSettings without touching files. The structure holds two
 * forms side by side: a short one (dbf8, fixedLengths and a shared SD mask) and a Cedar one
 * (dbf17, cedarPairs), and targetTerminal decides which of them the functions work on. Normalising
 * repairs out-of-range values in place, the Pack and Unpack functions convert between per-file SD
 * flags and one mask byte, and choosing a target resets what depends on it.
 */
#include "settings/project_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepbc::settings {
namespace {

// One short-form record before and after normalising. The count byte holds the number of keys in
// its low bits and the SD flag in 0x80. The input may list fewer than three keys, but expectedKeys
// needs all three, since the whole array is compared.
struct KeyCase {
  const char* what;
  std::uint8_t recordLength;
  std::uint8_t countByte;
  std::vector<IndexKey> keys;
  std::uint8_t expectedCountByte;
  std::vector<IndexKey> expectedKeys;
};

// Widens the byte values to int, so that a failed comparison prints numbers instead of characters.
std::vector<std::pair<int, int>> Pairs(std::span<const IndexKey> keys) {
  std::vector<std::pair<int, int>> pairs;
  for (const IndexKey& key : keys) pairs.emplace_back(key.offset, key.length);
  return pairs;
}

// Offsets count from 1 and are held within 1 to the record length; a length is at least 1 and at
// most recordLength - offset + 1. Key {8, 5} in a record of 10 becomes {8, 3}. For {200, 100} in
// 250 the last position is 299, which would wrap to 43 in a byte and seem to fit; the right result
// is length 51. Keys past the count are zeroed, and a record length of 0 drops count and keys but
// keeps the SD bit.
TEST(NormalizeDbfKeys, ShortFormCases) {
  const KeyCase cases[] = {
      {"zero offset and length become 1", 10, 1, {{0, 0}}, 1, {{1, 1}, {0, 0}, {0, 0}}},
      {"key running past the end is cut", 10, 1, {{8, 5}}, 1, {{8, 3}, {0, 0}, {0, 0}}},
      {"unused file loses count and keys", 0, 3, {{1, 2}, {3, 4}, {5, 6}}, 0, {{0, 0}, {0, 0}, {0, 0}}},
      {"unused file keeps its SD bit", 0, 0x83, {{1, 2}}, 0x80, {{0, 0}, {0, 0}, {0, 0}}},
      {"count 0 clears the keys", 10, 0, {{1, 2}, {3, 4}}, 0, {{0, 0}, {0, 0}, {0, 0}}},
      {"SD bit is not part of the count", 20, 0x82, {{1, 5}, {19, 9}, {7, 7}}, 0x82, {{1, 5}, {19, 2}, {0, 0}}},
      {"count above 3 is clamped", 10, 5, {{0, 4}, {9, 9}, {2, 2}}, 3, {{1, 4}, {9, 2}, {2, 2}}},
      {"key starting beyond the record", 10, 1, {{15, 3}}, 1, {{10, 1}, {0, 0}, {0, 0}}},
      {"sums compared without wrapping", 250, 2, {{200, 100}, {250, 250}}, 2, {{200, 51}, {250, 1}, {0, 0}}},
      {"key that fits stays", 10, 1, {{1, 10}}, 1, {{1, 10}, {0, 0}, {0, 0}}},
  };
  for (const KeyCase& c : cases) {
    ProjectSettings settings;
    DbfLayout8& record = settings.dbf8[2];
    record.recordLength = c.recordLength;
    record.countAndSd = c.countByte;
    for (std::size_t i = 0; i < c.keys.size(); ++i) record.keys[i] = c.keys[i];
    NormalizeDbfKeys(settings);
    EXPECT_EQ(record.recordLength, c.recordLength) << c.what;
    EXPECT_EQ(record.countAndSd, c.expectedCountByte) << c.what;
    EXPECT_EQ(Pairs(record.keys), Pairs(c.expectedKeys)) << c.what;
  }
}

// The count 7 is clamped to 5, and key {30, 2} in a record of 20 becomes {20, 1}. In the second
// record the keys after the second are cleared although they would fit. The short record has
// length 0 with count 3, so it would be emptied if it were normalised too.
TEST(NormalizeDbfKeys, CedarFormUsesFiveKeysAndLeavesTheShortFormAlone) {
  ProjectSettings settings;
  settings.targetTerminal = kCedar;
  settings.dbf8[0] = DbfLayout8{0, 3, {{{9, 9}, {9, 9}, {9, 9}}}};
  DbfLayout17& full = settings.dbf17[0];
  full = DbfLayout17{1, 20, 7, {{{0, 0}, {5, 5}, {19, 9}, {20, 1}, {30, 2}}}, {}};
  DbfLayout17& partial = settings.dbf17[1];
  partial = DbfLayout17{0, 20, 2, {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}, {}};
  NormalizeDbfKeys(settings);
  EXPECT_EQ(full.onSdCard, 1);
  EXPECT_EQ(full.indexCount, 5);
  EXPECT_EQ(Pairs(full.keys), (std::vector<std::pair<int, int>>{{1, 1}, {5, 5}, {19, 2}, {20, 1}, {20, 1}}));
  EXPECT_EQ(partial.indexCount, 2);
  EXPECT_EQ(Pairs(partial.keys), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(settings.dbf8[0].countAndSd, 3);  // the form not in use is not touched
}

// An unknown target becomes Birch and an unknown or unsupported reader type becomes 1. Reader 2
// survives on Birch and Cedar but not on Alder. The shared SD mask is cleared for each target
// here, the Cedar flags are kept, and these repairs do not mark the settings as modified.
TEST(NormalizeTarget, TargetsAndReaderTypes) {
  struct Case {
    TargetTerminal target;
    barcode::ReaderType reader;
    TargetTerminal expectedTarget;
    barcode::ReaderType expectedReader;
  };
  const Case cases[] = {
      {kCedar, 3, kCedar, 1}, {kCedar, 2, kCedar, 2}, {kBirch, 2, kBirch, 2},
      {kBirch, 3, kBirch, 1}, {kAlder, 2, kAlder, 1}, {TargetTerminal{5}, 2, kBirch, 2},
      {TargetTerminal{0}, 1, kBirch, 1}, {kBirch, 0, kBirch, 1}, {kBirch, 200, kBirch, 1},
  };
  for (const Case& c : cases) {
    ProjectSettings settings;
    settings.targetTerminal = c.target;
    settings.barcode.readerType = c.reader;
    settings.transactionFiles.transactionSdMask = 0x3F;
    settings.transactionFiles.cedarPairs[0].onSdCard = 1;
    NormalizeTarget(settings);
    EXPECT_EQ(settings.targetTerminal, c.expectedTarget) << int(c.target) << "/" << int(c.reader);
    EXPECT_EQ(settings.barcode.readerType, c.expectedReader) << int(c.target) << "/" << int(c.reader);
    EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
    EXPECT_EQ(settings.transactionFiles.cedarPairs[0].onSdCard, 1);
    EXPECT_FALSE(settings.settingsModified);
  }
}

// Birch is also the default target, so this choice changes no target, yet it is not a no-op:
// reader type, both barcode blocks and the SD mask are reset and the settings are marked modified.
TEST(ApplyTargetChoice, SameTargetStillResetsTheBarcodeSettings) {
  ProjectSettings settings;
  settings.barcode.readerType = barcode::kReader2D;
  settings.barcode.block1D.fill(0x55);
  settings.barcode.block2D[23] = 1;
  settings.transactionFiles.transactionSdMask = 0x05;
  settings.primaryPort.baudIndex = 4;
  ApplyTargetChoice(settings, kBirch);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  EXPECT_TRUE(settings.settingsModified);
  EXPECT_EQ(settings.barcode.readerType, barcode::kReader1DLaser);
  EXPECT_EQ(settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(settings.barcode.block2D, barcode::kDefault2DBlock);
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
  EXPECT_EQ(settings.primaryPort.baudIndex, 4);  // not a target-dependent choice
}

// Packing changes the settings: it strips 0x80 from the count bytes and returns the flags. Files
// 0, 2 and 4 give 1 + 4 + 16 = 0x15. Unpacking must follow to restore the flags.
TEST(SdMasks, DbfShortFormMovesTheBitsOutAndBack) {
  ProjectSettings settings;
  const std::uint8_t counts[] = {0x82, 0x01, 0x80, 0x00, 0x83};
  for (std::size_t i = 0; i < kDbfFileCount; ++i) settings.dbf8[i].countAndSd = counts[i];
  EXPECT_EQ(PackDbfSdMask(settings), 0x15);
  const std::uint8_t plain[] = {2, 1, 0, 0, 3};
  for (std::size_t i = 0; i < kDbfFileCount; ++i) EXPECT_EQ(settings.dbf8[i].countAndSd, plain[i]) << i;
  UnpackDbfSdMask(settings, 0x15);
  for (std::size_t i = 0; i < kDbfFileCount; ++i) EXPECT_EQ(settings.dbf8[i].countAndSd, counts[i]) << i;
}

// Files 1 and 4 give 2 + 16 = 0x12. The 0x81 in the short form neither enters the mask nor loses
// its bit.
TEST(SdMasks, DbfCedarFormUsesTheSdByte) {
  ProjectSettings settings;
  settings.targetTerminal = kCedar;
  settings.dbf17[1].onSdCard = 1;
  settings.dbf17[4].onSdCard = 1;
  settings.dbf8[0].countAndSd = 0x81;
  EXPECT_EQ(PackDbfSdMask(settings), 0x12);
  EXPECT_EQ(settings.dbf8[0].countAndSd, 0x81);
  UnpackDbfSdMask(settings, 0x01);
  const std::uint8_t expected[] = {1, 0, 0, 0, 0};
  for (std::size_t i = 0; i < kDbfFileCount; ++i) EXPECT_EQ(settings.dbf17[i].onSdCard, expected[i]) << i;
}

// There are six files, so the top two bits are dropped both ways: 0xC5 packs to 0x05 and 0xFF
// unpacks to 0x3F.
TEST(SdMasks, TransactionFilesByTarget) {
  ProjectSettings birch;
  birch.transactionFiles.transactionSdMask = 0xC5;
  EXPECT_EQ(PackTransactionSdMask(birch), 0x05);
  UnpackTransactionSdMask(birch, 0xFF);
  EXPECT_EQ(birch.transactionFiles.transactionSdMask, 0x3F);
  EXPECT_EQ(birch.transactionFiles.cedarPairs[0].onSdCard, 0);

  ProjectSettings cedar;
  cedar.targetTerminal = kCedar;
  cedar.transactionFiles.cedarPairs[2].onSdCard = 1;
  cedar.transactionFiles.cedarPairs[5].onSdCard = 1;
  EXPECT_EQ(PackTransactionSdMask(cedar), 0x24);
  // 0x2A has bits 1, 3 and 5 set. For Cedar the flags go to the pairs, and the mask itself is
  // stored as well.
  UnpackTransactionSdMask(cedar, 0x2A);
  const std::uint8_t expected[] = {0, 1, 0, 1, 0, 1};
  for (std::size_t i = 0; i < kTransactionFileCount; ++i)
    EXPECT_EQ(cedar.transactionFiles.cedarPairs[i].onSdCard, expected[i]);
  EXPECT_EQ(cedar.transactionFiles.transactionSdMask, 0x2A);
}

// File indexes are zero-based, so file 4 is mask bit 0x10; writing file 1 must leave that bit
// alone. With Cedar the shared mask stays 0 here, unlike after UnpackTransactionSdMask.
TEST(TransactionFile, ReadsAndWritesTheFormInUseOnly) {
  ProjectSettings birch;
  SetTransactionFile(birch, 4, {200, true});
  SetTransactionFile(birch, 1, {7, false});
  EXPECT_EQ(birch.transactionFiles.fixedLengths[4], 200);
  EXPECT_EQ(birch.transactionFiles.transactionSdMask, 0x10);
  EXPECT_EQ(GetTransactionFile(birch, 4).fixedLength, 200);
  EXPECT_TRUE(GetTransactionFile(birch, 4).onSdCard);
  EXPECT_FALSE(GetTransactionFile(birch, 1).onSdCard);
  EXPECT_EQ(birch.transactionFiles.cedarPairs[4].fixedLength, 0);
  SetTransactionFile(birch, 4, {200, false});
  EXPECT_EQ(birch.transactionFiles.transactionSdMask, 0);

  ProjectSettings cedar;
  cedar.targetTerminal = kCedar;
  SetTransactionFile(cedar, 0, {9, true});
  EXPECT_EQ(cedar.transactionFiles.cedarPairs[0].onSdCard, 1);
  EXPECT_EQ(cedar.transactionFiles.cedarPairs[0].fixedLength, 9);
  EXPECT_EQ(cedar.transactionFiles.fixedLengths[0], 0);
  EXPECT_EQ(cedar.transactionFiles.transactionSdMask, 0);
  EXPECT_EQ(GetTransactionFile(cedar, 0).fixedLength, 9);
}

// The text ends at the first zero byte, and longer input is cut to 20 characters so that the
// terminator fits. SetText also clears the tail: byte 15 held '6' from the long text and must be 0
// after "42", because the stored bytes are sent whole.
TEST(MasterCardId, DefaultTextAndReplacement) {
  MasterCardId id;
  EXPECT_EQ(id.Text(), "5081726394");
  id.bytes[15] = 'x';  // meaningless after the terminator
  EXPECT_EQ(id.Text(), "5081726394");
  id.SetText("123456789012345678901234");
  EXPECT_EQ(id.Text(), "12345678901234567890");
  EXPECT_EQ(id.bytes[MasterCardId::kTextSize], 0);
  id.SetText("42");
  EXPECT_EQ(id.Text(), "42");
  EXPECT_EQ(id.bytes[15], 0);
}

// A baud index has a meaning only together with a target: index 0 is 115200 for Birch but 38400
// for target 1. An unknown target has an empty name.
TEST(Words, TargetNamesAndBaudLists) {
  EXPECT_EQ(TargetName(kAlder), "Alder");
  EXPECT_EQ(TargetName(kCedar), "Cedar");
  EXPECT_EQ(TargetName(TargetTerminal{5}), "");
  EXPECT_EQ(BaudTexts(kBirch)[0], "115200");
  EXPECT_EQ(BaudTexts(TargetTerminal{1})[0], "38400");
  EXPECT_EQ(BaudTexts(TargetTerminal{2})[5], "4800");
}

}  // namespace
}  // namespace zepbc::settings
