/*
 * Checks how barcode reader settings are packed into two byte blocks, one for the 1D reader and
 * one for the 2D readers. Expected bytes are spelled out by hand and held against what the field
 * table, the length pair functions and the dedicated read and write functions make of the same
 * bytes. The tests share no changing state: they start from fresh settings, a copy of a default
 * block or a zeroed one, change bits directly or through a setter, and read them back. The table
 * itself is checked too, for bits claimed twice and for choice texts that differ from the expected
 * lists.
 */
#include "barcode/barcode_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "barcode/bit_fields.h"

namespace zepbc::barcode {

// Failure messages name the field.
void PrintTo(BarcodeField field, std::ostream* out) { *out << FieldInfo(field).name; }

namespace {

using F = BarcodeField;

// The default rows as the terminal documentation lists them, byte 0 first.
const std::vector<std::uint8_t> kExpected1D = {0x9B, 0xC9, 0x00, 0x3F, 0x81, 0x21, 0x54, 0x80, 0x00, 0x0C, 0x3D, 0x10,
                                               0xFF, 0x04, 0xFF, 0x04, 0xFF, 0x04, 0xFF, 0x04, 0x60, 0x03, 0xD0, 0x00};
// Some bytes recur in the tests below: byte 1 (0xC9), byte 20 (0x60, scan mode code 6 in the high
// nibble), byte 26 (0x40), byte 28 (0x84) and byte 43 (0xC0). A change to one of them also changes
// the numbers expected there.
const std::vector<std::uint8_t> kExpected2D = {0x8B, 0xC9, 0x00, 0x00, 0x00, 0x21, 0x10, 0x00, 0x00, 0x00, 0x31,
                                               0x00, 0x00, 0x00, 0xB7, 0x04, 0xB7, 0x04, 0xB7, 0x04, 0x60, 0x00,
                                               0x00, 0x00, 0xB7, 0x04, 0x40, 0xD7, 0x84, 0xB7, 0x04, 0xB7, 0x04,
                                               0xB7, 0x04, 0xB7, 0x04, 0xFF, 0x1F, 0x03, 0x00, 0x30, 0x00, 0xC0};

// Copies a block into a vector, so that it can be compared with the expected rows in one step,
// length included.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> block) { return {block.begin(), block.end()}; }

TEST(BarcodeDefaults, ResetRestoresBothBlocksByteForByteAndReaderType1) {
  BarcodeSettings settings;
  // Everything is first moved away from its default. Neither 0xEE nor 0x11 occurs in the expected
  // row of its block, so a byte that the reset skips shows as a difference.
  settings.readerType = kReader2D;
  settings.block1D.fill(0xEE);
  settings.block2D.fill(0x11);
  ResetBarcodeSettings(settings);
  EXPECT_EQ(settings.readerType, kReader1DLaser);
  EXPECT_EQ(Bytes(settings.block1D), kExpected1D);
  EXPECT_EQ(Bytes(settings.block2D), kExpected2D);
  // In the 1D block this byte holds the file space flag, as the ActiveBlock test at the end shows.
  EXPECT_EQ(settings.block1D[23], 0);
  EXPECT_EQ(settings.block2D[23], 0);
}

// The flags that are on in a block, by the table's rows.
std::set<F> FlagsOn(const BarcodeSettings& settings, Block block) {
  std::set<F> on;
  for (const BitField& row : BlockFields(block)) {
    // Choice and number rows are left out even when their value is not zero, since being on has a
    // meaning for flags alone.
    if (row.kind == FieldKind::kFlag && GetField(settings, row.id)) on.insert(row.id);
  }
  return on;
}

// Every length pair of one block holds the same qualification.
void ExpectEveryLengthPair(std::span<const std::uint8_t> bytes, Block block, LengthOption option, int maximum,
                           int minimum) {
  // The form must match the block because the same bytes mean different things: 0x00 0x00 is a
  // fixed length of 0 in the 1D form but any length in the 2D form.
  const LengthForm form = block == Block::k1D ? LengthForm::k1D : LengthForm::k2D;
  for (const LengthPairField& pair : kLengthPairFields) {
    if (pair.block != block) continue;
    // Bit 7 of the first byte helps to choose the option, its low seven bits are length1, and the
    // whole second byte is length2.
    const LengthPair read = ReadLengthPair(bytes, pair.firstByte, form);
    // The symbology is added to the message because the loop runs over many pairs and the line
    // number alone would not tell which one failed.
    EXPECT_EQ(read.option, option) << pair.symbology;
    EXPECT_EQ(read.length1, maximum) << pair.symbology;
    EXPECT_EQ(read.length2, minimum) << pair.symbology;
  }
}

// Reading the default bytes through the table gives the defaults described in words; a row
// with a wrong byte or bit shows up here.
TEST(BarcodeDefaults, TableReadsThe1DDefaultsAsDescribed) {
  // No reset is called here: construction alone has to give the default bytes.
  const BarcodeSettings settings;
  // The set is compared as a whole, so a flag that is on without being listed fails the test just
  // as a missing one does.
  const std::set<F> expected = {
      F::k1DCode39, F::k1DIndustrial25, F::k1DInterleaved25, F::k1DCodabar, F::k1DCode93, F::k1DCode128Family,
      F::k1DUpcE, F::k1DEan8, F::k1DEan13UpcA, F::k1DCode128, F::k1DGs1128, F::k1DIsbt128,
      // option flags that the default bytes also carry
      F::k1DDataBar14CodeId, F::k1DDataBar14ApplicationId, F::k1DDataBar14TransmitCd, F::k1DDataBarLimitedCodeId,
      F::k1DDataBarLimitedApplicationId, F::k1DDataBarLimitedTransmitCd, F::k1DDataBarExpandedCodeId,
      F::k1DCoop25TransmitCd, F::k1DCode39TransmitCd, F::k1DInterleaved25TransmitCd, F::k1DIndustrial25TransmitCd,
      F::k1DMatrix25TransmitCd, F::k1DPlesseyTransmitCd, F::k1DPlesseyUkConversion, F::k1DUpcETransmitCd,
      F::k1DUpcATransmitCd, F::k1DEan8TransmitCd, F::k1DEan13TransmitCd, F::k1DUpcASystemNumber, F::k1DReadNegative};
  EXPECT_EQ(FlagsOn(settings, Block::k1D), expected);
  EXPECT_EQ(GetField(settings, F::k1DGs1128CodeIdSuppressed), 0);  // code ID transmitted
  // Goes through the stored number and the table's text. "Laser Mode" is at place 6 of the 1D
  // list, so the field must hold 6.
  EXPECT_EQ(FieldValueText(FieldInfo(F::k1DScanMode), GetField(settings, F::k1DScanMode)), "Laser Mode");
  EXPECT_EQ(GetField(settings, F::k1DTimeOut), 3);
  EXPECT_EQ(GetField(settings, F::k1DReadRedundancy), 0);
  EXPECT_EQ(FieldValueText(FieldInfo(F::k1DMatrix25StartStop), GetField(settings, F::k1DMatrix25StartStop)),
            "Matrix 25");
  // Byte 6 is 0x54, binary 0101 0100, and this field is its bits 3-2, which gives 01.
  EXPECT_EQ(GetField(settings, F::k1DInterleaved25StartStop), 1);
  EXPECT_EQ(GetField(settings, F::k1DIndustrial25StartStop), 0);
  // The pairs are 0xFF 0x04: bit 7 is set, the other seven bits give 127, and the second byte
  // gives the minimum of 4.
  ExpectEveryLengthPair(settings.block1D, Block::k1D, LengthOption::kMaxMin, 127, 4);
}

TEST(BarcodeDefaults, TableReadsThe2DDefaultsAsDescribed) {
  const BarcodeSettings settings;
  // Unlike the 1D test, this one checks membership instead of comparing whole sets, so option
  // flags that are also on in the default bytes need no entry here.
  const std::set<F> symbologies = {F::k2DCode39,       F::k2DInterleaved25,  F::k2DCodabar,
                                   F::k2DCode93,       F::k2DCode128,        F::k2DUpcE,
                                   F::k2DEan8,         F::k2DEan13,          F::k2DUpcA,
                                   F::k2DIndustrial25, F::k2DIsbt128,        F::k2DGs1128,
                                   F::k2DDataBar14,    F::k2DDataBarLimited, F::k2DDataBarExpanded,
                                   F::k2DPdf417,       F::k2DMicroPdf417,    F::k2DDataMatrix,
                                   F::k2DQrCode,       F::k2DMaxicode,       F::k2DMicroQr,
                                   F::k2DAztec,        F::k2DUsPostnet,      F::k2DUsPlanet,
                                   F::k2DUkPostal,     F::k2DJapanPostal,    F::k2DAustralianPostal,
                                   F::k2DDutchPostal};
  const std::set<F> on = FlagsOn(settings, Block::k2D);
  for (F field : symbologies) EXPECT_TRUE(on.count(field)) << FieldInfo(field).name;
  // Symbologies that must be off by default. Together with the list above this catches a row that
  // points at a neighbouring bit.
  for (F field : {F::k2DMatrix25, F::k2DMsi, F::k2DCode11, F::k2DBooklandEan, F::k2DUpcE1, F::k2DCouponCode,
                  F::k2DChinese25, F::k2DUpuFics, F::k2DUsps4Cb, F::k2DTrioptic39}) {
    EXPECT_FALSE(on.count(field)) << FieldInfo(field).name;
  }
  // Read through the mapping, which folds several codes into laser; the next check looks at the
  // raw code. Byte 20 is 0x60, so the code is 6, although writing laser would store 15.
  EXPECT_EQ(ReadScanMode2D(settings.block2D), ScanMode2D::kLaser);
  EXPECT_EQ(GetField(settings, F::k2DScanModeCode), 6);
  EXPECT_EQ(GetField(settings, F::k2DDecodeTimeOut), 3);
  EXPECT_EQ(GetField(settings, F::k2DDecodingIllumination), 1);
  EXPECT_EQ(GetField(settings, F::k2DAimingPattern), 1);
  // For UPC-A the deciding bits are bit 0 of byte 10 (0x31, so 1) and bit 7 of byte 40 (0x00, so
  // 0). First set and second clear means system character.
  EXPECT_EQ(ReadPreamble(settings.block2D, PreambleSymbology::kUpcA), Preamble::kSystemCharacter);
  EXPECT_EQ(FieldValueText(FieldInfo(F::k2DUpcCompositeMode), GetField(settings, F::k2DUpcCompositeMode)),
            "UPC Always Linked");
  // All eight enable bits are clear in the defaults: 0xC9 & 0x36, byte 2, and 0x84 & 0x50 are each
  // 0.
  EXPECT_EQ(ReadSupplementals(settings.block2D), Supplementals::kIgnore);
  // The pairs are 0xB7 0x04: 0xB7 is bit 7 plus 0x37, which is 55, so the range runs from 4 to 55.
  ExpectEveryLengthPair(settings.block2D, Block::k2D, LengthOption::kRange, 55, 4);
}

// No two rows (and no length pair) claim the same bit of a block.
TEST(BitFieldTable, RowsNeverShareABit) {
  // The blocks are separate byte arrays, so the same byte and bit may be used once in each; the
  // record of claimed bits starts empty for each block.
  for (Block block : {Block::k1D, Block::k2D}) {
    std::vector<std::uint8_t> claimed(block == Block::k1D ? kBlock1DSize : kBlock2DSize, 0);
    // Tests the mask against the bits taken so far before adding it. The order matters: once
    // added, a mask would always collide with itself.
    auto claim = [&](std::size_t byte, std::uint8_t mask, std::string_view what) {
      EXPECT_EQ(claimed[byte] & mask, 0) << what << " overlaps at byte " << byte;
      claimed[byte] |= mask;
    };
    for (const BitField& row : BlockFields(block)) {
      // Also proves that BlockFields hands out rows of the block asked for; a stray row would be
      // counted against the wrong bytes.
      EXPECT_EQ(row.block, block);
      // Builds a mask from the inclusive bit range. Bits 3-2 give a width of 2, (1 << 2) - 1 = 3,
      // shifted left by 2 = 0x0C. The unsigned int arithmetic also covers a full byte: (1 << 8) -
      // 1 = 0xFF.
      const auto mask = static_cast<std::uint8_t>(((1u << (row.highBit - row.lowBit + 1)) - 1) << row.lowBit);
      claim(row.byte, mask, row.name);
    }
    for (const LengthPairField& pair : kLengthPairFields) {
      if (pair.block != block) continue;
      // A length pair owns both of its bytes completely, the option bit included, so no table row
      // may describe a part of them.
      claim(pair.firstByte, 0xFF, pair.symbology);
      claim(pair.firstByte + 1u, 0xFF, pair.symbology);
    }
  }
}

TEST(BitFieldTable, SetFieldChangesOnlyItsBitsAndKeepsLowBitsOfWideValues) {
  BarcodeSettings settings;
  // With all bits set, a write that clears anything outside bits 3-2 becomes visible.
  settings.block1D[6] = 0xFF;
  SetField(settings, F::k1DInterleaved25StartStop, 1);  // bits 3-2
  // Writing 01 into bits 3-2 of 1111 1111 leaves 1111 0111.
  EXPECT_EQ(settings.block1D[6], 0xF7);
  EXPECT_EQ(GetField(settings, F::k1DInterleaved25StartStop), 1);
  // 0x06 is binary 110; cut to two bits it is 10, so 2 is stored. Without the cut the third bit
  // would spill into bit 4.
  SetField(settings, F::k1DInterleaved25StartStop, 0x06);  // only the low two bits fit
  EXPECT_EQ(GetField(settings, F::k1DInterleaved25StartStop), 2);
  // 0xF3 covers the six bits outside the field, which must have survived both writes.
  EXPECT_EQ(settings.block1D[6] & 0xF3, 0xF3);
  SetField(settings, F::k2DCode11CheckDigitVerification, 2);
  // The default 0xC0 keeps its top two bits and gains the value 2 at the bottom of the byte.
  EXPECT_EQ(settings.block2D[43], 0xC2);
  EXPECT_EQ(Bytes(settings.block2D).size(), kBlock2DSize);
}

TEST(BitFieldTable, ValuesNoListOffersAreShownAsSuch) {
  // One check for each way a value becomes text. This list has three texts, for 0 to 2, so 3 is
  // the first value past its end; the scan mode list has nine, so there it is 9. A flag reads as a
  // word and a number field as its decimal digits.
  EXPECT_EQ(FieldValueText(FieldInfo(F::k1DMsiCheckDigitVerification), 3), "undefined value 3");
  EXPECT_EQ(FieldValueText(FieldInfo(F::k1DScanMode), 9), "undefined value 9");
  EXPECT_EQ(FieldValueText(FieldInfo(F::k1DCode39), 1), "on");
  EXPECT_EQ(FieldValueText(FieldInfo(F::k2DDecodeTimeOut), 200), "200");
}

// Every list field names its values with the texts of the list that edits it, so the command
// line's listing reads like the dialogs ("&&" in a dialog label is a single "&").
TEST(BitFieldTable, ChoiceValuesAreTheListTextsOfTheirDialogs) {
  using Texts = std::vector<std::string_view>;
  // The place of a text in its list is the value stored in the field, so the order counts as much
  // as the wording.
  const std::vector<std::pair<F, Texts>> expected = {
      {F::k1DTelepenFormat, {"AIM Telepen", "Original Telepen"}},
      {F::k1DInterleaved25StartStop, {"Industrial 25", "Interleave 25", "Matrix 25"}},
      {F::k1DIndustrial25StartStop, {"Industrial 25", "Interleave 25", "Matrix 25"}},
      {F::k1DMatrix25StartStop, {"Industrial 25", "Interleave 25", "Matrix 25"}},
      {F::k1DCodabarStartStopSet, {"abcd / abcd", "abcd / tn*e", "ABCD / ABCD", "ABCD / TN*E"}},
      {F::k1DMsiCheckDigitVerification, {"Single Modulo 10", "Double Modulo 10", "Modulo 11 & 10"}},
      {F::k1DMsiCheckDigitTransmission,
       {"Last digit not transmitted", "Transmitted", "Last 2 digits not transmitted"}},
      {F::k1DReadRedundancy, {"No Redundancy", "One Time", "Two Times", "Three Times"}},
      {F::k1DScanMode,
       {"Auto Off Mode", "Continuous Mode", "Auto Power Off Mode", "Alternate Mode", "Momentary Mode", "Repeat Mode",
        "Laser Mode", "Test Mode", "Aiming Mode"}},
      {F::k1DFileSpace, {"Share file space", "Do not share file space"}},
      {F::k2DMsiCheckDigits, {"Single Modulo 10", "Double Modulo 10", "Modulo 11 and Modulo 10"}},
      {F::k2DMsiDigitTransmission,
       {"Last Check Digit is NOT transmitted", "Both Check Digits are transmitted",
        "Both Check Digits are NOT transmitted"}},
      {F::k2DFileSpace, {"Share file space", "Do not share file space"}},
      {F::k2DUpcCompositeMode, {"UPC Never Linked", "UPC Always Linked", "Autodiscriminate UPC Composite"}},
      {F::k2DInterleaved25CheckDigitVerification,
       {"DO NOT verify Interleaved 25 Check Digit", "Verify Interleaved 25 USS Check Digit",
        "Verify Interleaved 25 OPCC Check Digit"}},
      {F::k2DMacroPdfMode,
       {"Passthrough all symbols", "Buffer all symbols / Transmit macro PDF when complete",
        "Transmit any symbol in set / No particular order"}},
      {F::k2DFocusMode, {"Far Focus", "Near Focus", "Smart Focus"}},
      {F::k2DInverseDecoding1D,
       {"Decode regular 1D barcode only", "Decode inverse 1D barcode only", "Decode both regular and inverse"}},
      {F::k2DBooklandIsbnFormat, {"UPC/EAN-Bookland ISBN 10", "UPC/EAN-Bookland ISBN 13"}},
      {F::k2DDataMatrixInverse,
       {"Decode regular Data Matrix barcode only", "Decode inverse Data Matrix barcode only",
        "Decode both regular and inverse"}},
      {F::k2DDataMatrixMirror,
       {"Do not decode mirrored Data Matrix barcode", "Decode mirrored Data Matrix barcode only",
        "Decode both mirrored and unmirrored"}},
      {F::k2DQrCodeInverse,
       {"Decode regular QR code only", "Decode inverse QR code only", "Decode both regular and inverse"}},
      {F::k2DAztecInverse,
       {"Decode regular Aztec code only", "Decode inverse Aztec code only", "Decode both regular and inverse"}},
      {F::k2DCode11CheckDigitVerification, {"Disable", "One check digit", "Two check digits"}},
  };
  // Remembers which fields have expected texts, for the check in the other direction below.
  std::set<F> listed;
  for (const auto& [field, texts] : expected) {
    listed.insert(field);
    const BitField& row = FieldInfo(field);
    EXPECT_EQ(row.kind, FieldKind::kChoice) << row.name;
    // Comparing whole lists also catches an additional text in the table, which the loop over the
    // expected texts would not reach.
    EXPECT_EQ(Texts(row.meaning.begin(), row.meaning.end()), texts) << row.name;
    for (std::size_t value = 0; value < texts.size(); ++value) {
      EXPECT_EQ(FieldValueText(row, static_cast<std::uint8_t>(value)), texts[value]) << row.name;
    }
  }
  // The other direction: a choice row added to the table without an entry in the list above fails
  // here, so new lists cannot go unchecked.
  for (const BitField& row : kBitFields) {
    if (row.kind == FieldKind::kChoice) {
      EXPECT_TRUE(listed.count(row.id)) << row.name << " has no expected texts";
    }
  }
}

TEST(Supplementals, WritingEachChoiceSetsTheDocumentedBits) {
  // Works on a copy of the defaults, so the bits that belong to other settings are present and can
  // be seen to survive.
  Barcode2DBlock block = kDefault2DBlock;
  WriteSupplementals(block, Supplementals::kDecodeOnlyWith);
  // The eight enables are spread over three bytes: 0x36 is bits 5, 4, 2 and 1 of byte 1, 0xC0 is
  // bits 7 and 6 of byte 2, and 0x50 is bits 6 and 4 of byte 28.
  EXPECT_EQ(block[1], 0xC9 | 0x36);
  EXPECT_EQ(block[2], 0xC0);
  EXPECT_EQ(block[28], 0x84 | 0x50);
  // Bit 0 of byte 26 is what tells the two decoding choices apart: clear for "only with", set for
  // "with".
  EXPECT_EQ(block[26] & 1, 0);
  EXPECT_EQ(ReadSupplementals(block), Supplementals::kDecodeOnlyWith);

  // "Decode With" keeps the eight enables and still reads back as "Decode With".
  WriteSupplementals(block, Supplementals::kDecodeWith);
  EXPECT_EQ(block[1], 0xC9 | 0x36);
  EXPECT_EQ(block[2], 0xC0);
  EXPECT_EQ(block[28], 0x84 | 0x50);
  // The default 0x40 plus bit 0.
  EXPECT_EQ(block[26], 0x41);
  EXPECT_EQ(ReadSupplementals(block), Supplementals::kDecodeWith);

  WriteSupplementals(block, Supplementals::kIgnore);
  // Comparing the whole block shows two things: the enables and bit 0 of byte 26 are cleared
  // again, and none of the writes touched another setting.
  EXPECT_EQ(block, kDefault2DBlock);
}

TEST(Supplementals, AnyOneEnableBitReadsAsDecodeOnlyWith) {
  // Each pair is a byte and a bit number, together the eight enables of the masks above.
  for (auto [byte, bit] :
       std::vector<std::pair<int, int>>{{1, 5}, {1, 4}, {1, 2}, {1, 1}, {2, 7}, {2, 6}, {28, 6}, {28, 4}}) {
    // A fresh copy for each pair, so exactly one enable is set when the block is read. Bit 0 of
    // byte 26 stays clear, which rules out "Decode With".
    Barcode2DBlock block = kDefault2DBlock;
    block[byte] |= static_cast<std::uint8_t>(1u << bit);
    EXPECT_EQ(ReadSupplementals(block), Supplementals::kDecodeOnlyWith) << byte << "." << bit;
  }
}

TEST(Preambles, EachSymbologyUsesItsOwnTwoBits) {
  // The two bits of a symbology may be in different bytes. First set and second clear is the
  // system character, second set adds the country code, and both clear is no preamble.
  struct Case {
    PreambleSymbology symbology;
    int firstByte, firstBit, secondByte, secondBit;
  };
  const Case cases[] = {{PreambleSymbology::kUpcA, 10, 0, 40, 7},
                        {PreambleSymbology::kUpcE, 10, 1, 40, 6},
                        {PreambleSymbology::kUpcE1, 26, 7, 40, 5}};
  for (const Case& c : cases) {
    // Starts from zeros instead of the defaults, so that the count of nonzero bytes below speaks
    // for the written bits alone.
    Barcode2DBlock block{};
    // Both lambdas refer to the block itself, so they show its state after the latest write.
    auto first = [&] { return (block[c.firstByte] >> c.firstBit) & 1; };
    auto second = [&] { return (block[c.secondByte] >> c.secondBit) & 1; };
    WritePreamble(block, c.symbology, Preamble::kSystemCharacter);
    EXPECT_EQ(first(), 1);
    EXPECT_EQ(second(), 0);
    WritePreamble(block, c.symbology, Preamble::kSystemCharacterAndCountryCode);
    EXPECT_EQ(first(), 0);
    EXPECT_EQ(second(), 1);
    // One nonzero byte is left, the one with the second bit. The first bit was cleared and the
    // bits of the other symbologies were not touched.
    EXPECT_EQ(std::count_if(block.begin(), block.end(), [](std::uint8_t b) { return b != 0; }), 1);
    // The second bit wins whatever the first holds.
    block[c.firstByte] |= static_cast<std::uint8_t>(1u << c.firstBit);
    EXPECT_EQ(ReadPreamble(block, c.symbology), Preamble::kSystemCharacterAndCountryCode);
    // Both bits are set at this point, so this write has to clear the two of them.
    WritePreamble(block, c.symbology, Preamble::kNone);
    EXPECT_EQ(block, Barcode2DBlock{});
    EXPECT_EQ(ReadPreamble(block, c.symbology), Preamble::kNone);
  }
}

TEST(ScanMode2D, CodesReadByTheMappingAndLaserIsWrittenAs15) {
  // The code fills four bits, so all 16 values need an answer. Codes 0, 1, 3, 7 and 8 have modes
  // of their own; the other eleven read as laser.
  const ScanMode2D expected[16] = {
      ScanMode2D::kAutoOff, ScanMode2D::kContinuous, ScanMode2D::kLaser, ScanMode2D::kAlternate,
      ScanMode2D::kLaser,   ScanMode2D::kLaser,      ScanMode2D::kLaser, ScanMode2D::kTest,
      ScanMode2D::kAiming,  ScanMode2D::kLaser,      ScanMode2D::kLaser, ScanMode2D::kLaser,
      ScanMode2D::kLaser,   ScanMode2D::kLaser,      ScanMode2D::kLaser, ScanMode2D::kLaser};
  for (std::uint8_t code = 0; code < 16; ++code) EXPECT_EQ(ScanMode2DFromCode(code), expected[code]) << int(code);

  Barcode2DBlock block = kDefault2DBlock;
  block[20] = 0x6A;  // code 6, low nibble in use
  // The labels are indexed by the mode's enumerator, not by the code: code 6 is first mapped to
  // laser and then looked up.
  EXPECT_EQ(kScanMode2DLabels[static_cast<int>(ReadScanMode2D(block))], "Laser Mode");
  WriteScanMode2D(block, ScanMode2D::kLaser);
  // Laser goes out as 15, so reading and writing back a block with code 6 changes its byte. The
  // low nibble 0xA belongs to other settings and stays.
  EXPECT_EQ(block[20], 0xFA);
  WriteScanMode2D(block, ScanMode2D::kTest);
  EXPECT_EQ(block[20], 0x7A);
  // Indexed by the number of the enumerator, which follows another order than the codes.
  const std::uint8_t written[] = {0, 15, 7, 8, 1, 3};
  for (int mode = 0; mode < 6; ++mode) EXPECT_EQ(ScanMode2DCode(static_cast<ScanMode2D>(mode)), written[mode]);
}

TEST(Code128Family, FollowsCode128OrGs1128) {
  struct Case {
    std::uint8_t byte22;
    bool family;
  };
  // Bits 7 and 6 of byte 22 decide, and either one is enough. 0x30 sets neighbouring bits alone,
  // which must not count.
  for (const Case& c : {Case{0x00, false}, Case{0x40, true}, Case{0x80, true}, Case{0xC0, true}, Case{0x30, false}}) {
    Barcode1DBlock block = kDefault1DBlock;
    block[22] = c.byte22;
    // 0x49 and 0xC9 differ in bit 7 alone. From the opposite state, an update that does nothing
    // cannot pass.
    block[1] = c.family ? 0x49 : 0xC9;  // start from the opposite state
    UpdateCode128FamilyBit(block);
    EXPECT_EQ((block[1] & 0x80) != 0, c.family) << std::hex << int(c.byte22);
    // The other seven bits of byte 1 must be left as they were.
    EXPECT_EQ(block[1] & 0x7F, 0x49);
  }
}

TEST(LengthPairs, OptionsFollowFromBit7AndTheValues) {
  struct Case {
    std::uint8_t first, second;
    LengthForm form;
    LengthOption option;
    std::uint8_t length1;
  };
  // In the 1D form bit 7 alone decides: set is maximum and minimum, clear is fixed, whatever the
  // second byte holds. In the 2D form bit 7 set is a range; otherwise two zeros mean any length, a
  // zero second byte one length, and a nonzero second byte two lengths, even when the first is 0.
  const Case cases[] = {
      {0xFF, 0x04, LengthForm::k1D, LengthOption::kMaxMin, 127},
      {0x0C, 0x08, LengthForm::k1D, LengthOption::kFixed, 12},
      {0x00, 0x00, LengthForm::k1D, LengthOption::kFixed, 0},
      {0xB7, 0x04, LengthForm::k2D, LengthOption::kRange, 55},
      {0x00, 0x00, LengthForm::k2D, LengthOption::kAnyLength, 0},
      {0x0A, 0x00, LengthForm::k2D, LengthOption::kOneLength, 10},
      {0x00, 0x05, LengthForm::k2D, LengthOption::kTwoLengths, 0},
      {0x0A, 0x05, LengthForm::k2D, LengthOption::kTwoLengths, 10},
  };
  for (const Case& c : cases) {
    std::uint8_t bytes[2] = {c.first, c.second};
    const LengthPair pair = ReadLengthPair(bytes, 0, c.form);
    EXPECT_EQ(pair.option, c.option) << int(c.first) << "/" << int(c.second);
    EXPECT_EQ(pair.length1, c.length1);
    // The second byte is handed on unchanged even where the option does not use it, as with 12 and
    // 8 in the fixed case. The round trip below depends on that.
    EXPECT_EQ(pair.length2, c.second);
    std::uint8_t written[2] = {};
    // The writer is not told the form, so it must rebuild bit 7 from the option: 127 with maximum
    // and minimum becomes 0xFF again, 12 with fixed stays 0x0C.
    WriteLengthPair(written, 0, pair);
    EXPECT_EQ(written[0], c.first);
    EXPECT_EQ(written[1], c.second);
  }
}

TEST(ActiveBlock, ReaderTypeSwitchesBlocksWithoutTouchingEither) {
  BarcodeSettings settings;
  // Different marks at the same index show at the end whether switching copied one block over the
  // other.
  settings.block1D[5] = 0x77;
  settings.block2D[5] = 0x66;
  // Goes to the block of the current reader type, which is the 1D one after construction.
  settings.SetFileSpaceFlag(1);
  EXPECT_EQ(settings.block1D[23], 1);
  settings.readerType = kReader2D;
  // Comparing addresses shows that the active block is a view of the member and not a copy.
  EXPECT_EQ(settings.ActiveBlock().data(), settings.block2D.data());
  // Each block carries its own flag, so the 1 written to the 1D block is not seen here.
  EXPECT_EQ(settings.FileSpaceFlag(), 0);
  settings.readerType = kReader2DBasic;
  EXPECT_EQ(settings.ActiveBlock().size(), kBlock2DSize);
  settings.readerType = kReader1DLaser;
  EXPECT_EQ(settings.block1D[5], 0x77);
  EXPECT_EQ(settings.block2D[5], 0x66);
  EXPECT_EQ(settings.FileSpaceFlag(), 1);
  // A reader type without a block gives an empty view, and the flag then reads as 0.
  settings.readerType = 4;
  EXPECT_TRUE(settings.ActiveBlock().empty());
  EXPECT_EQ(settings.FileSpaceFlag(), 0);
}

}  // namespace
}  // namespace zepbc::barcode
