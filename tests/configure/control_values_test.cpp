// The dialog families against the block bytes alone: field corrections, the generic load
// and store of every dialog table, the length orders and the multi-bit codings.

#include "configure/control_values.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "barcode/barcode_settings.h"
#include "barcode/bit_fields.h"
#include "configure/barcode_slots.h"
#include "configure/field_corrections.h"

namespace zepbc::configure {
namespace {

using barcode::BarcodeSettings;
using barcode::LengthOption;

// One text typed under one rule. The value and the shown text are checked apart because they can
// differ: a cleared 1D length counts as 127 while the field stays empty.
struct CorrectionCase {
  CorrectionRule rule;
  const char* typed;
  int value;
  const char* shown;  // what the field holds afterwards
};

TEST(FieldCorrections, EachRuleTurnsTypedTextIntoAValueTheBlockCanHold) {
  const CorrectionCase cases[] = {
      {CorrectionRule::kLength1DFirst, "55", 55, "55"},
      {CorrectionRule::kLength1DFirst, "200", 127, "127"},
      {CorrectionRule::kLength1DFirst, "ab", 127, "127"},
      {CorrectionRule::kLength1DFirst, "", 127, ""},  // a cleared field counts as 127
      {CorrectionRule::kLength1DSecond, "ab", 1, "1"},
      {CorrectionRule::kLength1DSecond, "", 1, ""},
      {CorrectionRule::kLength1DSecond, "128", 127, "127"},
      {CorrectionRule::kLength2D, "07", 7, "7"},
      {CorrectionRule::kLength2D, "a", 0, "0"},
      {CorrectionRule::kLength2D, "0", 0, "0"},
      {CorrectionRule::kLength2D, "", 0, "0"},
      {CorrectionRule::kLength2D, "300", 127, "127"},
      {CorrectionRule::kLength2D, "-5", 0, "0"},
      {CorrectionRule::kLength2DMsi, "45", 31, "31"},
      {CorrectionRule::kLength2DMsi, "1", 1, "1"},  // raised to 3 only when the field is left
      {CorrectionRule::kLength2DMsi, "12", 12, "12"},
      {CorrectionRule::kLength2DAtLeastOne, "0", 1, "1"},
      {CorrectionRule::kLength2DAtLeastOne, "x", 1, "1"},
      {CorrectionRule::kByte, "999", 255, "255"},
      {CorrectionRule::kByte, "007", 7, "7"},
      {CorrectionRule::kByte, "1x", 0, "0"},
      {CorrectionRule::kByte, "99999999999", 255, "255"},
  };
  for (const CorrectionCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const FieldCorrection correction = CorrectField(c.rule, c.typed);
    EXPECT_EQ(correction.value, c.value);
    // A replacement is present only when the field has to change; without one the typed text
    // stands, so value_or falls back to it.
    EXPECT_EQ(correction.replacement.value_or(c.typed), c.shown);
    // A corrected text needs no second correction.
    EXPECT_FALSE(CorrectField(c.rule, c.shown).replacement && std::string(c.shown) != "");
  }
  // The lower bound is a step of its own after CorrectField, because typing "12" passes through
  // "1", which must not turn into 3 on the way. 1 and 2 are raised to 3, while 0 is let through.
  EXPECT_EQ(ApplyMsiLowerBound(1), 3);
  EXPECT_EQ(ApplyMsiLowerBound(2), 3);
  EXPECT_EQ(ApplyMsiLowerBound(0), 0);
  EXPECT_EQ(ApplyMsiLowerBound(10), 10);
}

TEST(ControlValues, StoringWhatEveryTableLoadsKeepsTheDefaultBlocks) {
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    SCOPED_TRACE(std::string(dialogTemplate->objectName));
    // Fresh settings for each dialog, so that a byte changed by one table cannot hide or cause a
    // difference in the next.
    BarcodeSettings settings;
    StoreValues(dialogTemplate->rows, LoadValues(dialogTemplate->rows, settings), settings);
    EXPECT_EQ(settings.block1D, barcode::kDefault1DBlock);
    barcode::Barcode2DBlock expected = barcode::kDefault2DBlock;
    // The scan mode code 6 reads as "Laser Mode", which is stored as 15.
    if (dialogTemplate == &readerdialogs::kScanner2DDlg) expected[20] = 0xF0;
    EXPECT_EQ(settings.block2D, expected);
  }
}

TEST(ControlValues, StoringWhatEveryTableLoadsKeepsArbitraryBlocks) {
  // Reserved bits, undefined list values and the Port 2 views all survive load and store.
  BarcodeSettings settings;
  // Both strides are odd, so no byte value repeats within a block of up to 256 bytes. The 1D bytes
  // start 0x5A, 0x7F, and the sums wrap at 256.
  for (std::size_t i = 0; i < settings.block1D.size(); ++i)
    settings.block1D[i] = static_cast<std::uint8_t>(0x5A + 37 * i);
  for (std::size_t i = 0; i < settings.block2D.size(); ++i)
    settings.block2D[i] = static_cast<std::uint8_t>(0xC3 + 53 * i);
  // The pattern alone would give 0xE7 here. The byte is set by hand because not each code survives
  // a round trip: code 6, for one, comes back as 15.
  settings.block2D[20] = 0x7F;  // scan mode code 7 ("Test Mode") keeps its code
  for (const DialogTemplate* dialogTemplate : AllParameterDialogs()) {
    SCOPED_TRACE(std::string(dialogTemplate->objectName));
    // Each table works on its own copy, so settings stays the reference for the comparisons below.
    BarcodeSettings copy = settings;
    StoreValues(dialogTemplate->rows, LoadValues(dialogTemplate->rows, copy), copy);
    // Length pairs are rewritten in their own order and MSI lengths are raised to 3; the
    // rest of each block comes back byte for byte.
    for (std::size_t i = 0; i < copy.block1D.size(); ++i) {
      // Bytes 12 to 19 hold the 1D length pairs, which may come back with their two bytes
      // exchanged.
      if (i >= 12 && i <= 19) continue;
      EXPECT_EQ(copy.block1D[i], settings.block1D[i]) << "1D byte " << i;
    }
    for (std::size_t i = 0; i < copy.block2D.size(); ++i) {
      // The eight length pairs of the 2D block lie in these three ranges. Bytes 18 and 19 are the
      // MSI pair, whose values may also be raised. A new length row needs its bytes added here.
      const bool lengthByte = (i >= 14 && i <= 19) || (i >= 24 && i <= 25) || (i >= 29 && i <= 36);
      if (lengthByte) continue;
      EXPECT_EQ(copy.block2D[i], settings.block2D[i]) << "2D byte " << i;
    }
  }
}

TEST(ControlValues, Length1DStoresTheLargerValueFirst) {
  BarcodeSettings settings;
  StoreLength1D(settings.block1D, 12, {LengthOption::kMaxMin, 5, 20});
  // The pair 5, 20 is turned round, and the option goes into the top bit of the first byte: 0x80 |
  // 20 is 0x94. That leaves seven bits for a length, which is why the corrections stop at 127.
  EXPECT_EQ(settings.block1D[12], 0x80 | 20);
  EXPECT_EQ(settings.block1D[13], 5);
  StoreLength1D(settings.block1D, 18, {LengthOption::kFixed, 8, 12});
  // kFixed leaves the top bit clear, so the first byte is the plain 12. The order is still larger
  // first.
  EXPECT_EQ(settings.block1D[18], 12);
  EXPECT_EQ(settings.block1D[19], 8);
  // Reading returns the stored order 20, 5 and not the typed 5, 20, with the option bit stripped
  // from the first value.
  EXPECT_EQ(ReadLengthValues(settings.block1D, 12, barcode::LengthForm::k1D),
            (LengthValues{LengthOption::kMaxMin, 20, 5}));
}

TEST(ControlValues, LengthOptionsReadAndStoreTheTwoDimensionalForm) {
  BarcodeSettings settings;
  EXPECT_EQ(ReadLengthValues(settings.block2D, 24, barcode::LengthForm::k2D),
            (LengthValues{LengthOption::kRange, 55, 4}));
  StoreLengthOption(settings.block2D, 24, {LengthOption::kRange, 4, 20});
  // A range is stored like the 1D kMaxMin pair, with the larger value first and the top bit set.
  EXPECT_EQ(settings.block2D[24], 0x80 | 20);
  EXPECT_EQ(settings.block2D[25], 4);
  StoreLengthOption(settings.block2D, 29, {LengthOption::kTwoLengths, 3, 9});
  // Two separate lengths are also ordered larger first, but no top bit is set; that bit is what
  // sets them apart from a range.
  EXPECT_EQ(settings.block2D[29], 9);
  EXPECT_EQ(settings.block2D[30], 3);
  // "One Length" keeps the order as typed: only the first field is in use.
  StoreLengthOption(settings.block2D, 31, {LengthOption::kOneLength, 6, 0});
  EXPECT_EQ(ReadLengthValues(settings.block2D, 31, barcode::LengthForm::k2D),
            (LengthValues{LengthOption::kOneLength, 6, 0}));
  StoreLengthOption(settings.block2D, 33, {LengthOption::kAnyLength, 0, 0});
  EXPECT_EQ(ReadLengthValues(settings.block2D, 33, barcode::LengthForm::k2D).option, LengthOption::kAnyLength);

  // Choosing an option fills the fields anew: in these three cases a field in use starts at 1 and
  // an unused one at 0.
  EXPECT_EQ(FieldsForOption(LengthOption::kTwoLengths), (LengthValues{LengthOption::kTwoLengths, 1, 1}));
  EXPECT_EQ(FieldsForOption(LengthOption::kOneLength), (LengthValues{LengthOption::kOneLength, 1, 0}));
  EXPECT_EQ(FieldsForOption(LengthOption::kAnyLength), (LengthValues{LengthOption::kAnyLength, 0, 0}));
}

TEST(ControlValues, MsiLengthsBelowThreeAreRaisedAtOk) {
  BarcodeSettings settings;
  const ControlRow& lengths = dialogs2d::kMsiRows[0];
  // The values 1 and 2 reach StoreRow below the MSI minimum, so the raise to 3 must also happen on
  // storing and not only when a field is left.
  StoreRow(lengths, LengthValues{LengthOption::kTwoLengths, 1, 2}, settings);
  EXPECT_EQ(settings.block2D[18], 3);
  EXPECT_EQ(settings.block2D[19], 3);
  StoreRow(lengths, LengthValues{LengthOption::kAnyLength, 0, 0}, settings);
  // With kAnyLength the 0 has to stay; raised to 3 it would read as a length.
  EXPECT_EQ(settings.block2D[18], 0);
}

TEST(ControlValues, CodabarNoneIgnoresTheSetBitsAndClearsThem) {
  BarcodeSettings settings;
  const ControlRow& radios = dialogs1d::kCodabarRows[0];
  settings.block1D[7] = 0xB7;  // bit 3 clear, set bits 5-4 = 3, other bits set
  // Bit 3 decides first: while it is clear the choice is 0, whatever bits 5-4 say.
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(radios, settings)), 0);
  StoreRow(radios, std::optional<int>(0), settings);
  // Choice 0 clears bits 5 to 3 and keeps the rest: 0xB7 without 0x38 is 0x87.
  EXPECT_EQ(settings.block1D[7], 0x87);
  StoreRow(radios, std::optional<int>(3), settings);  // "ABCD / ABCD"
  // Choices above 0 set bit 3 and store one less than their index in bits 5-4. Choice 3 stores 2,
  // which is 0x20, so the byte becomes 0xAF.
  EXPECT_EQ(settings.block1D[7], 0x87 | 0x08 | 0x20);
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(radios, settings)), 3);
}

TEST(ControlValues, Gs1128CodeIdBoxIsTheInverseOfItsBit) {
  BarcodeSettings settings;
  const ControlRow& box = dialogs1d::kGs1128Rows[0];
  EXPECT_TRUE(std::get<bool>(LoadRow(box, settings)));  // bit 22.5 is 0 by default
  StoreRow(box, false, settings);
  // Unticking the box sets bit 5, so 0xD0 becomes 0xF0. The other bits of the byte must not move.
  EXPECT_EQ(settings.block1D[22], 0xD0 | 0x20);
  StoreRow(box, true, settings);
  EXPECT_EQ(settings.block1D[22], 0xD0);
}

TEST(ControlValues, TelepenRadiosStoreOriginalAsTheSetBit) {
  BarcodeSettings settings;
  const ControlRow& radios = dialogs1d::kTelepenRows[0];
  // The radio index runs against the bit: index 1 stands for a clear bit and index 0 for a set
  // one.
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(radios, settings)), 1);  // bit 2.1 clear: AIM
  StoreRow(radios, std::optional<int>(0), settings);
  EXPECT_EQ(settings.block1D[2], 0x02);
}

TEST(ControlValues, UndefinedListValuesShowNoSelectionAndAreWrittenBack) {
  BarcodeSettings settings;
  settings.block1D[20] = 0xC5;  // 1D scan mode 12: no such item
  settings.block2D[42] = 0x03;  // QR Code inverse 3: no such item
  const ControlRow& scanMode = readerdialogs::kScanner1DRows[0];
  const ControlRow& qrInverse = readerdialogs::kSymbologies2DRows[8];
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(scanMode, settings)), std::nullopt);
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(qrInverse, settings)), std::nullopt);
  // An empty optional means that nothing is selected, and storing it must leave the bits alone.
  // Writing some default index would destroy a value that the list cannot show.
  StoreRow(scanMode, std::optional<int>(), settings);
  StoreRow(qrInverse, std::optional<int>(), settings);
  EXPECT_EQ(settings.block1D[20], 0xC5);
  EXPECT_EQ(settings.block2D[42], 0x03);
  StoreRow(scanMode, std::optional<int>(6), settings);  // the user picks "Laser Mode"
  // Only the high nibble changes, from 12 to 6; the low nibble 5 stays as it was.
  EXPECT_EQ(settings.block1D[20], 0x65);
}

TEST(ControlValues, ScannerPortTwoWritesItsBitsBackUnchanged) {
  BarcodeSettings settings;
  settings.block1D[20] = 0x6B;  // reserved low nibble 11 (no scan mode item)
  settings.block1D[11] = 0x13;  // UPC-E1 triple check and bit 0 set
  const std::vector<ControlValue> values = LoadValues(readerdialogs::kScanner1DRows, settings);
  // Values come back in row order, so index 5 belongs to the sixth row. It shows the whole byte,
  // 0xD0, which is 208; the GS1-128 Code ID bit is part of the same byte.
  EXPECT_EQ(std::get<int>(values[5]), 208);  // byte 22 shown as a number
  EXPECT_EQ(std::get<std::optional<int>>(values[4]), 3);
  BarcodeSettings stored = settings;
  // Stored into a second object so that the result can be compared with the bytes the values were
  // loaded from.
  StoreValues(readerdialogs::kScanner1DRows, values, stored);
  EXPECT_EQ(stored.block1D, settings.block1D);
}

TEST(ControlValues, ScanMode2DListMapsCodes) {
  BarcodeSettings settings;
  const ControlRow& scanMode = readerdialogs::kScanner2DRows[2];
  // List positions and codes differ here: code 6 reads as position 1, and position 2 is stored as
  // code 7, which gives 0x70.
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(scanMode, settings)), 1);  // code 6: "Laser Mode"
  StoreRow(scanMode, std::optional<int>(2), settings);                      // "Test Mode"
  EXPECT_EQ(settings.block2D[20], 0x70);
  StoreRow(scanMode, std::optional<int>(1), settings);
  // Position 1 writes code 15 in the high nibble, although the block began with code 6 for the
  // same entry.
  EXPECT_EQ(settings.block2D[20], 0xF0);
}

TEST(ControlValues, SupplementalsAreOneSettingAcrossTheUpcEanDialogs) {
  BarcodeSettings settings;
  const ControlRow& ean8 = dialogs2d::kEan8Rows[0];
  // The value is written through the EAN-8 table only; the loop then reads it through the other
  // four.
  StoreRow(ean8, std::optional<int>(1), settings);  // "Decode Only With Supplementals"
  for (const DialogTemplate* dialogTemplate :
       {&dialogs2d::kUpcADlg, &dialogs2d::kUpcEDlg, &dialogs2d::kUpcE1Dlg, &dialogs2d::kEan13Dlg}) {
    const auto& rows = dialogTemplate->rows;
    // The row is found by its coding because its position varies: it comes first in the EAN-8
    // table, but the first UPC-E row is the preamble. Rows of other kinds give a null get_if and
    // are passed over.
    const auto it = std::find_if(rows.begin(), rows.end(), [](const ControlRow& row) {
      const auto* coded = std::get_if<CodedChoiceRow>(&row);
      return coded != nullptr && coded->coding == Coding::kSupplementals;
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(std::get<std::optional<int>>(LoadRow(*it, settings)), 1) << dialogTemplate->objectName;
  }
}

TEST(ControlValues, UpcPreamblesUseTheirOwnTwoBits) {
  BarcodeSettings settings;
  StoreRow(dialogs2d::kUpcERows[0], std::optional<int>(2), settings);
  // Choice 2 shifted up by five places is 0x40. The mask also takes in bit 7, so a value spilling
  // over upwards would be noticed.
  EXPECT_EQ(settings.block2D[40] & 0xE0, 0x40);
  EXPECT_EQ(settings.block2D[10] & 0x03, 0x01);  // UPC-A keeps "System Character"
  StoreRow(dialogs2d::kUpcE1Rows[0], std::optional<int>(1), settings);
  EXPECT_EQ(settings.block2D[26] & 0x80, 0x80);
  // UPC-A is read again after both stores, to show that neither of them reached its two bits.
  EXPECT_EQ(std::get<std::optional<int>>(LoadRow(dialogs2d::kUpcARows[0], settings)), 1);
}

}  // namespace
}  // namespace zepbc::configure
