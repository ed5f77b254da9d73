/*
 * Describes where each editable bit field of the two blocks sits, what kind of value it holds and
 * how that value reads in words. A BarcodeField value is the index of its row in kBitFields, so
 * FieldInfo is a plain array access, and the accessors get block, byte and mask from the row it
 * returns. The static assertions check at compile time that enum and table agree in length and
 * order and that the rows fit their blocks. Two-byte length pairs have a table of their own at the
 * end, because ReadLengthPair and WriteLengthPair handle them.
 */
#pragma once

// Every bit field of both barcode blocks, one row each. Dialog bindings, the command line's
// listing and the named accessors below all read these rows, so a field's place is written
// down once. Reserved bits have no row: nothing edits them and every writer carries them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "barcode/barcode_settings.h"

namespace zepbc::barcode {

// Tells which of the two arrays a byte number counts in; the same byte and bit can mean different
// things in each, such as byte 0 bit 6.
enum class Block : std::uint8_t { k1D, k2D };

// Decides how FieldValueText words a value and which checks RowsFitTheirBlocks makes; reading and
// writing the bits is the same for the three kinds.
enum class FieldKind : std::uint8_t {
  kFlag,    // one bit, on or off
  kChoice,  // an index into the row's value texts
  kNumber,  // a plain number
};

// One name per row of kBitFields, in the same order (checked below).
enum class BarcodeField : std::uint16_t {
  // Barcode1DBlock
  k1DCode39, k1DItalianPharmacode, k1DFrenchPharmacode, k1DIndustrial25, k1DInterleaved25, k1DMatrix25,
  // These end byte 0, whose eight bits are all enables. Its default 0x9B turns on Code 39,
  // Industrial 25, Interleaved 25, Codabar and Code 93.
  k1DCodabar, k1DCode93,
  // The family bit is derived: UpdateCode128FamilyBit recomputes it from byte 22, so a value
  // written here by itself lasts until that function next runs. The default byte 1, 0xC9, has it
  // set together with UPC-E, EAN-8 and EAN-13 / UPC-A, with the add-ons off.
  k1DCode128Family, k1DUpcE, k1DUpcEAddOn2, k1DUpcEAddOn5, k1DEan8, k1DEan8AddOn2, k1DEan8AddOn5,
  // One bit serves both symbologies here, while the 2D block has an enable for each: k2DEan13 in
  // byte 1 and k2DUpcA in byte 28.
  k1DEan13UpcA,
  // k1DTelepenFormat is a single bit but a choice, not a flag, so its value is shown as a format
  // name instead of "on" or "off".
  k1DEan13AddOn2, k1DEan13AddOn5, k1DMsi, k1DPlessey, k1DCoop25, k1DTelepen, k1DTelepenFormat,
  // Takes the last bit of byte 2; the enables of the other two DataBar kinds follow in bits 7 and
  // 6 of byte 3.
  k1DDataBarLimited,
  // The default byte 3, 0x3F, leaves both enables off but has the six transmit options below them
  // set, so they already apply once a symbology is turned on.
  k1DDataBarExpanded, k1DDataBar14, k1DDataBar14CodeId, k1DDataBar14ApplicationId, k1DDataBar14TransmitCd,
  k1DDataBarLimitedCodeId, k1DDataBarLimitedApplicationId, k1DDataBarLimitedTransmitCd,
  // Byte 4 has rows for bits 7, 6, 1 and 0 alone. SetField masks just the field's own bits, so
  // bits 5 to 2 pass through unchanged.
  k1DDataBarExpandedCodeId, k1DUpcE1, k1DCoop25VerifyCd, k1DCoop25TransmitCd,
  // The default byte 5, 0x21, sets bits 5 and 0: the check digits of Code 39 and Interleaved 25
  // are transmitted but not verified.
  k1DCode39StartStop, k1DCode39VerifyCd, k1DCode39TransmitCd, k1DCode39FullAscii,
  // The enables of the two pharmacodes are in byte 0, bits 6 and 5; turning a symbology off there
  // leaves these options as they are.
  k1DItalianPharmacodeTransmitCd, k1DFrenchPharmacodeTransmitCd, k1DInterleaved25VerifyCd,
  k1DInterleaved25TransmitCd,
  // Verify and transmit are independent bits. The default byte 6, 0x54, has both transmit bits set
  // and both verify bits clear.
  k1DIndustrial25VerifyCd, k1DIndustrial25TransmitCd, k1DMatrix25VerifyCd, k1DMatrix25TransmitCd,
  // In the default 0x54, bits 3-2 hold 1, "Interleave 25", and bits 1-0 hold 0, "Industrial 25",
  // so both symbologies start with their own pattern.
  k1DInterleaved25StartStop, k1DIndustrial25StartStop,
  // The Matrix 25 pattern did not fit in byte 6 and takes bits 7-6 of byte 7. The default 0x80
  // gives 2, "Matrix 25", and leaves the Codabar set at 0, "abcd / abcd".
  k1DMatrix25StartStop, k1DCodabarStartStopSet, k1DCodabarTransmitStartStop,
  // The default byte 9, 0x0C, gives 0 for both MSI choices and turns both Plessey options on.
  k1DMsiCheckDigitVerification, k1DMsiCheckDigitTransmission, k1DPlesseyTransmitCd, k1DPlesseyUkConversion,
  // The low two bits of byte 9, both clear by default, so neither conversion is made until it is
  // chosen.
  k1DUpcEToUpcA, k1DUpcAToEan13,
  // In the default byte 10, 0x3D, bits 5 to 2 turn on the four check digits, and the ISBN and ISSN
  // conversions in bits 7 and 6 are off.
  k1DEan13Isbn, k1DEan13Issn, k1DUpcETransmitCd, k1DUpcATransmitCd, k1DEan8TransmitCd, k1DEan13TransmitCd,
  // Bits 1 and 0 of the same 0x3D: the UPC-A system number is transmitted by default and the UPC-E
  // one is not.
  k1DUpcESystemNumber, k1DUpcASystemNumber,
  // Bits 6 and 0 of byte 11 have no row. The default 0x10 turns on reading of negative barcodes
  // and leaves redundancy at 0, "No Redundancy".
  k1DEan8ToEan13, k1DEan13Gtin, k1DReadNegative, k1DReadRedundancy, k1DUpcE1TripleCheck,
  // Bytes 12 to 19 are skipped because they hold the four 1D length pairs. The default byte 20,
  // 0x60, gives scan mode 6, "Laser Mode", and the default time-out is 3.
  k1DScanMode, k1DTimeOut,
  // After a change to k1DCode128 or k1DGs1128, UpdateCode128FamilyBit must run or byte 1 keeps the
  // old family state. The code ID bit has an inverted sense: "on" means the ID is left out.
  k1DCode128, k1DGs1128, k1DGs1128CodeIdSuppressed, k1DIsbt128,
  // The field covers the whole byte although it has two texts, so a stored 2 to 255 shows as
  // undefined. This is the last 1D name; a new 1D field goes before the 2D ones, in byte and bit
  // order like the rest.
  k1DFileSpace,
  // Barcode2DBlock
  k2DCode39, k2DCode39ToCode32, k2DInterleaved25, k2DMatrix25, k2DCodabar, k2DCode93,
  // The supplemental bits have separate rows so that a listing can show them, but they form one
  // setting: WriteSupplementals sets or clears them together, and a change to a single one can
  // alter what ReadSupplementals returns.
  k2DCode128, k2DUpcE, k2DSupplementalByte1Bit5, k2DSupplementalByte1Bit4, k2DEan8,
  k2DSupplementalByte1Bit2, k2DSupplementalByte1Bit1, k2DEan13,
  // The two enables share byte 2 with MSI in bit 5, so code that changes the setting has to mask
  // with 0xC0 and not replace the byte.
  k2DSupplementalByte2Bit7, k2DSupplementalByte2Bit6, k2DMsi,
  // Interleaved 25 has no verify flag in byte 5 here, unlike the 1D block; its verification is a
  // two-bit choice in byte 38.
  k2DCode39VerifyCd, k2DCode39TransmitCd, k2DCode39FullAscii, k2DInterleaved25TransmitCd,
  // At the same place as in the 1D block. The default byte 6, 0x10, transmits the check digit
  // without verifying it.
  k2DMatrix25VerifyCd, k2DMatrix25TransmitCd,
  k2DCodabarTransmitStartStop,
  // Verification uses the same texts as 1D MSI, but transmission has its own list, since the
  // wording of its three values differs.
  k2DMsiCheckDigits, k2DMsiDigitTransmission, k2DUpcEToUpcA, k2DUpcAToEan13,
  // Each system character bit is one half of a preamble; the other half is in byte 40.
  // WritePreamble sets the pair together, and writing one half by SetField can leave both set,
  // which ReadPreamble takes as the country code form. The default byte 10, 0x31, gives UPC-A the
  // system character and UPC-E no preamble.
  k2DUpcETransmitCd, k2DUpcATransmitCd, k2DUpcEPreambleSystemCharacter, k2DUpcAPreambleSystemCharacter,
  k2DEan8ToEan13,
  // A plain number, not a choice, because the codes 0, 1, 3, 7, 8 and 15 are not list positions.
  // FieldValueText therefore prints the default as "6", while ReadScanMode2D turns it into Laser
  // Mode.
  k2DScanModeCode,
  // Each block has its own file-space byte. BarcodeSettings::FileSpaceFlag reads the one of the
  // active block, so a change of reader type can change its result with no byte written.
  k2DFileSpace,
  // The UPC-E1 preamble bit is in byte 26, not beside those of UPC-A and UPC-E in byte 10. The
  // default byte 26, 0x40, turns on the UPC-E1 check digit and nothing else.
  k2DUpcE1PreambleSystemCharacter, k2DUpcE1TransmitCd, k2DCompositeGs1128Emulation, k2DCompositeTlc39,
  // k2DDecodeWithSupplementals overrides the eight enable bits when the setting is read, so with
  // it set they have no effect on ReadSupplementals.
  k2DUpcE1ToUpcA, k2DCode11, k2DBooklandEan, k2DDecodeWithSupplementals,
  // The default byte 27, 0xD7, leaves just Trioptic 39 (bit 5) and the DataBar conversion (bit 3)
  // off.
  k2DIndustrial25, k2DIsbt128, k2DTrioptic39, k2DGs1128, k2DDataBarToUpcEan, k2DDataBarExpanded,
  k2DDataBarLimited, k2DDataBar14,
  // The default byte 28, 0x84, enables UPC-A and gives composite mode 1, "UPC Always Linked". Bits
  // 6 and 4 belong to the supplemental setting, so this byte mixes three kinds of setting.
  k2DUpcA, k2DSupplementalByte28Bit6, k2DUpcE1, k2DSupplementalByte28Bit4, k2DUpcCompositeMode,
  k2DCompositeCcAB, k2DCompositeCcC,
  // Bytes 29 to 36 before this hold four length pairs. Byte 37 defaults to 0xFF, which turns on
  // its eight flags.
  k2DUsPostalTransmitCd, k2DMaxicode, k2DDataMatrix, k2DQrCode, k2DUsPlanet, k2DUsPostnet, k2DMicroPdf417,
  k2DPdf417,
  // Bits 7-6 of byte 38 are 0 in the default 0x1F, "Do not verify", while the five postal flags in
  // bits 4 to 0 are on. Bit 5 has no row.
  k2DInterleaved25CheckDigitVerification, k2DJapanPostal, k2DAustralianPostal, k2DDutchPostal,
  k2DUkPostalTransmitCd, k2DUkPostal,
  // The whole byte counts seconds, so 0 to 255 can be stored; the default is 3.
  k2DDecodeTimeOut,
  // Bits 7, 6 and 5 of byte 40 are the other halves of the preambles above, and kPreambleBits in
  // barcode_settings.cpp names the same places. A change to one has to be made in both.
  k2DUpcAPreambleCountryCode, k2DUpcEPreambleCountryCode, k2DUpcE1PreambleCountryCode,
  k2DInterleaved25ToEan13, k2DMacroPdfMode, k2DMacroPdfEscape, k2DUsps4Cb,
  // The default byte 41, 0x30, turns on the aiming pattern and the illumination and gives focus
  // mode 0, "Far Focus". Bit 0 has no row.
  k2DFocusMode, k2DAimingPattern, k2DDecodingIllumination, k2DPicklist, k2DInverseDecoding1D,
  // Byte 42 is fully used: two single bits, then three two-bit choices. Its default 0 selects ISBN
  // 10, regular symbols and no mirrored ones.
  k2DUpuFics, k2DBooklandIsbnFormat, k2DDataMatrixInverse, k2DDataMatrixMirror, k2DQrCodeInverse,
  // The default byte 43, 0xC0, turns on MicroQR and Aztec and leaves the other fields at 0.
  k2DMicroQr, k2DAztec, k2DAztecInverse, k2DCouponCode, k2DChinese25, k2DCode11CheckDigitVerification,
  // The number of fields, not a field: it has no row, so passing it to FieldInfo would index one
  // past the table. It must stay last.
  kCount
};

// The helpers below fill this aggregate by position, so a member moved here must be moved in each
// of them. Names and texts are views that own nothing; the rows point them at string literals and
// constexpr arrays, which last for the whole program.
struct BitField {
  BarcodeField id;
  // Must match the row's place in the table, as BlockFields returns the two halves without looking
  // at this member.
  Block block;
  // Counted from 0 within the block, so it is at most 23 for a 1D row and 43 for a 2D row.
  std::uint8_t byte;
  std::uint8_t highBit;  // bit 7 is the most significant
  // Equal to highBit for a one-bit field; the stored value is shifted down by this amount when
  // read.
  std::uint8_t lowBit;
  FieldKind kind;
  std::string_view name;                    // what the field is, in words
  std::span<const std::string_view> meaning;  // kChoice: the text of each value, value 0 first
};

// Value texts shared by several rows.
inline constexpr std::string_view kStartStopPatterns[] = {"Industrial 25", "Interleave 25", "Matrix 25"};
// Four texts cover the four values of a two-bit field, so no stored value is undefined here.
inline constexpr std::string_view kCodabarStartStopSets[] = {"abcd / abcd", "abcd / tn*e", "ABCD / ABCD",
                                                             "ABCD / TN*E"};
inline constexpr std::string_view kTelepenFormats[] = {"AIM Telepen", "Original Telepen"};
// The field has two bits but three texts; a stored 3 is shown as "undefined value 3".
inline constexpr std::string_view kMsiVerification[] = {"Single Modulo 10", "Double Modulo 10",
                                                        "Modulo 11 and Modulo 10"};
// The position is the stored value, so these cannot be sorted by meaning: 1 is "Transmitted", and
// 0 and 2 are the two ways of leaving digits out.
inline constexpr std::string_view kMsiTransmission1D[] = {"Last digit not transmitted", "Transmitted",
                                                          "Last 2 digits not transmitted"};
inline constexpr std::string_view kMsiTransmission2D[] = {"Last check digit not transmitted",
                                                          "Both check digits transmitted",
                                                          "Both check digits not transmitted"};
inline constexpr std::string_view kRedundancies[] = {"No Redundancy", "One Time", "Two Times", "Three Times"};
// Positions are the codes in the high nibble of byte 20, so 9 to 15 are undefined. This list is
// for the 1D block alone; the 2D codes number the modes differently, with 1 for Continuous Mode
// and 7 for Test Mode.
inline constexpr std::string_view kScanModes1D[] = {"Auto Off Mode", "Continuous Mode", "Auto Power Off Mode",
                                                    "Alternate Mode", "Momentary Mode",  "Repeat Mode",
                                                    "Laser Mode",     "Test Mode",       "Aiming Mode"};
// Value 1 means "do not share", the sense of the file-space flag in barcode_settings.h.
inline constexpr std::string_view kFileSpaceChoices[] = {"Share file space", "Do not share file space"};
inline constexpr std::string_view kUpcCompositeModes[] = {"UPC Never Linked", "UPC Always Linked",
                                                          "Autodiscriminate UPC Composites"};
inline constexpr std::string_view kInterleaved25Verification[] = {"Do not verify", "USS", "OPCC"};
inline constexpr std::string_view kMacroPdfModes[] = {"Passthrough all symbols",
                                                      "Buffer all symbols, transmit when complete",
                                                      "Transmit any symbol in set, no particular order"};
inline constexpr std::string_view kFocusModes[] = {"Far Focus", "Near Focus", "Smart Focus"};
inline constexpr std::string_view kInverse1D[] = {"Decode regular 1D barcode only", "Decode inverse 1D barcode only",
                                                  "Decode both regular and inverse"};
inline constexpr std::string_view kInverse2D[] = {"Regular only", "Inverse only", "Both"};
inline constexpr std::string_view kMirrorModes[] = {"Do not decode mirrored", "Mirrored only", "Both"};
inline constexpr std::string_view kIsbnFormats[] = {"ISBN 10", "ISBN 13"};
inline constexpr std::string_view kCode11Verification[] = {"Disabled", "One check digit", "Two check digits"};

namespace detail {
using F = BarcodeField;
using K = FieldKind;
// Uses the bit as both ends of the range, which is what RowsFitTheirBlocks demands of a flag, and
// leaves the texts empty because "on" and "off" are built in.
constexpr BitField Flag1D(F id, int byte, int bit, std::string_view name) {
  return {id, Block::k1D, std::uint8_t(byte), std::uint8_t(bit), std::uint8_t(bit), K::kFlag, name, {}};
}
constexpr BitField Flag2D(F id, int byte, int bit, std::string_view name) {
  return {id, Block::k2D, std::uint8_t(byte), std::uint8_t(bit), std::uint8_t(bit), K::kFlag, name, {}};
}
// The caller lists the high bit first. The block is an argument because choices exist in both
// blocks; a one-bit choice passes the same bit twice, as the ISBN format does with 6, 6.
constexpr BitField Choice(F id, Block block, int byte, int high, int low, std::string_view name,
                          std::span<const std::string_view> meaning) {
  return {id, block, std::uint8_t(byte), std::uint8_t(high), std::uint8_t(low), K::kChoice, name, meaning};
}
// For values that are shown as digits; there are no texts, so no value of the field counts as
// undefined.
constexpr BitField Number(F id, Block block, int byte, int high, int low, std::string_view name) {
  return {id, block, std::uint8_t(byte), std::uint8_t(high), std::uint8_t(low), K::kNumber, name, {}};
}
}  // namespace detail

// To add a field, put its name in BarcodeField and its row here at the same position, 1D rows
// before 2D rows. Overlapping rows are not something the assertions below look for, so check the
// bits against the neighbouring rows and against kLengthPairFields.
inline constexpr BitField kBitFields[] = {
    // ---- Barcode1DBlock ----
    detail::Flag1D(BarcodeField::k1DCode39, 0, 7, "Code 39"),
    detail::Flag1D(BarcodeField::k1DItalianPharmacode, 0, 6, "Italian Pharmacode"),
    detail::Flag1D(BarcodeField::k1DFrenchPharmacode, 0, 5, "French Pharmacode"),
    detail::Flag1D(BarcodeField::k1DIndustrial25, 0, 4, "Industrial 25"),
    detail::Flag1D(BarcodeField::k1DInterleaved25, 0, 3, "Interleaved 25"),
    detail::Flag1D(BarcodeField::k1DMatrix25, 0, 2, "Matrix 25"),
    detail::Flag1D(BarcodeField::k1DCodabar, 0, 1, "Codabar"),
    detail::Flag1D(BarcodeField::k1DCode93, 0, 0, "Code 93"),
    detail::Flag1D(BarcodeField::k1DCode128Family, 1, 7, "Code 128 family (Code 128 or GS1-128)"),
    detail::Flag1D(BarcodeField::k1DUpcE, 1, 6, "UPC-E"),
    detail::Flag1D(BarcodeField::k1DUpcEAddOn2, 1, 5, "UPC-E add-on 2"),
    detail::Flag1D(BarcodeField::k1DUpcEAddOn5, 1, 4, "UPC-E add-on 5"),
    detail::Flag1D(BarcodeField::k1DEan8, 1, 3, "EAN-8"),
    detail::Flag1D(BarcodeField::k1DEan8AddOn2, 1, 2, "EAN-8 add-on 2"),
    detail::Flag1D(BarcodeField::k1DEan8AddOn5, 1, 1, "EAN-8 add-on 5"),
    detail::Flag1D(BarcodeField::k1DEan13UpcA, 1, 0, "EAN-13 / UPC-A"),
    detail::Flag1D(BarcodeField::k1DEan13AddOn2, 2, 7, "EAN-13 add-on 2"),
    detail::Flag1D(BarcodeField::k1DEan13AddOn5, 2, 6, "EAN-13 add-on 5"),
    detail::Flag1D(BarcodeField::k1DMsi, 2, 5, "MSI"),
    detail::Flag1D(BarcodeField::k1DPlessey, 2, 4, "Plessey"),
    detail::Flag1D(BarcodeField::k1DCoop25, 2, 3, "Coop 25"),
    detail::Flag1D(BarcodeField::k1DTelepen, 2, 2, "Telepen"),
    detail::Choice(BarcodeField::k1DTelepenFormat, Block::k1D, 2, 1, 1, "Telepen format", kTelepenFormats),
    detail::Flag1D(BarcodeField::k1DDataBarLimited, 2, 0, "GS1 DataBar Limited"),
    detail::Flag1D(BarcodeField::k1DDataBarExpanded, 3, 7, "GS1 DataBar Expanded"),
    detail::Flag1D(BarcodeField::k1DDataBar14, 3, 6, "GS1 DataBar-14"),
    detail::Flag1D(BarcodeField::k1DDataBar14CodeId, 3, 5, "GS1 DataBar-14: transmit code ID"),
    detail::Flag1D(BarcodeField::k1DDataBar14ApplicationId, 3, 4, "GS1 DataBar-14: transmit application ID"),
    detail::Flag1D(BarcodeField::k1DDataBar14TransmitCd, 3, 3, "GS1 DataBar-14: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DDataBarLimitedCodeId, 3, 2, "GS1 DataBar Limited: transmit code ID"),
    detail::Flag1D(BarcodeField::k1DDataBarLimitedApplicationId, 3, 1,
                   "GS1 DataBar Limited: transmit application ID"),
    detail::Flag1D(BarcodeField::k1DDataBarLimitedTransmitCd, 3, 0, "GS1 DataBar Limited: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DDataBarExpandedCodeId, 4, 7, "GS1 DataBar Expanded: transmit code ID"),
    detail::Flag1D(BarcodeField::k1DUpcE1, 4, 6, "UPC-E1"),
    detail::Flag1D(BarcodeField::k1DCoop25VerifyCd, 4, 1, "Coop 25: verify check digit"),
    detail::Flag1D(BarcodeField::k1DCoop25TransmitCd, 4, 0, "Coop 25: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DCode39StartStop, 5, 7, "Code 39: transmit start/stop characters"),
    detail::Flag1D(BarcodeField::k1DCode39VerifyCd, 5, 6, "Code 39: verify check digit"),
    detail::Flag1D(BarcodeField::k1DCode39TransmitCd, 5, 5, "Code 39: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DCode39FullAscii, 5, 4, "Code 39: full ASCII"),
    detail::Flag1D(BarcodeField::k1DItalianPharmacodeTransmitCd, 5, 3, "Italian Pharmacode: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DFrenchPharmacodeTransmitCd, 5, 2, "French Pharmacode: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DInterleaved25VerifyCd, 5, 1, "Interleaved 25: verify check digit"),
    detail::Flag1D(BarcodeField::k1DInterleaved25TransmitCd, 5, 0, "Interleaved 25: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DIndustrial25VerifyCd, 6, 7, "Industrial 25: verify check digit"),
    detail::Flag1D(BarcodeField::k1DIndustrial25TransmitCd, 6, 6, "Industrial 25: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DMatrix25VerifyCd, 6, 5, "Matrix 25: verify check digit"),
    detail::Flag1D(BarcodeField::k1DMatrix25TransmitCd, 6, 4, "Matrix 25: transmit check digit"),
    detail::Choice(BarcodeField::k1DInterleaved25StartStop, Block::k1D, 6, 3, 2, "Interleaved 25 start/stop pattern",
                   kStartStopPatterns),
    detail::Choice(BarcodeField::k1DIndustrial25StartStop, Block::k1D, 6, 1, 0, "Industrial 25 start/stop pattern",
                   kStartStopPatterns),
    detail::Choice(BarcodeField::k1DMatrix25StartStop, Block::k1D, 7, 7, 6, "Matrix 25 start/stop pattern",
                   kStartStopPatterns),
    detail::Choice(BarcodeField::k1DCodabarStartStopSet, Block::k1D, 7, 5, 4, "Codabar start/stop character set",
                   kCodabarStartStopSets),
    detail::Flag1D(BarcodeField::k1DCodabarTransmitStartStop, 7, 3, "Codabar: transmit start/stop characters"),
    detail::Choice(BarcodeField::k1DMsiCheckDigitVerification, Block::k1D, 9, 7, 6, "MSI check digit verification",
                   kMsiVerification),
    detail::Choice(BarcodeField::k1DMsiCheckDigitTransmission, Block::k1D, 9, 5, 4, "MSI check digit transmission",
                   kMsiTransmission1D),
    detail::Flag1D(BarcodeField::k1DPlesseyTransmitCd, 9, 3, "Plessey: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DPlesseyUkConversion, 9, 2, "Plessey: convert to UK Plessey"),
    detail::Flag1D(BarcodeField::k1DUpcEToUpcA, 9, 1, "UPC-E: convert to UPC-A"),
    detail::Flag1D(BarcodeField::k1DUpcAToEan13, 9, 0, "UPC-A: convert to EAN-13"),
    detail::Flag1D(BarcodeField::k1DEan13Isbn, 10, 7, "EAN-13: ISBN conversion"),
    detail::Flag1D(BarcodeField::k1DEan13Issn, 10, 6, "EAN-13: ISSN conversion"),
    detail::Flag1D(BarcodeField::k1DUpcETransmitCd, 10, 5, "UPC-E: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DUpcATransmitCd, 10, 4, "UPC-A: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DEan8TransmitCd, 10, 3, "EAN-8: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DEan13TransmitCd, 10, 2, "EAN-13: transmit check digit"),
    detail::Flag1D(BarcodeField::k1DUpcESystemNumber, 10, 1, "UPC-E: transmit system number"),
    detail::Flag1D(BarcodeField::k1DUpcASystemNumber, 10, 0, "UPC-A: transmit system number"),
    detail::Flag1D(BarcodeField::k1DEan8ToEan13, 11, 7, "EAN-8: convert to EAN-13"),
    detail::Flag1D(BarcodeField::k1DEan13Gtin, 11, 5, "EAN-13: GTIN"),
    detail::Flag1D(BarcodeField::k1DReadNegative, 11, 4, "Read negative (inverse) barcodes"),
    detail::Choice(BarcodeField::k1DReadRedundancy, Block::k1D, 11, 3, 2, "Read redundancy", kRedundancies),
    detail::Flag1D(BarcodeField::k1DUpcE1TripleCheck, 11, 1, "UPC-E1: triple check"),
    detail::Choice(BarcodeField::k1DScanMode, Block::k1D, 20, 7, 4, "Scan mode", kScanModes1D),
    detail::Number(BarcodeField::k1DTimeOut, Block::k1D, 21, 7, 0, "Time-out"),
    detail::Flag1D(BarcodeField::k1DCode128, 22, 7, "Code 128"),
    detail::Flag1D(BarcodeField::k1DGs1128, 22, 6, "GS1-128 (EAN-128)"),
    detail::Flag1D(BarcodeField::k1DGs1128CodeIdSuppressed, 22, 5, "GS1-128: code ID suppressed"),
    detail::Flag1D(BarcodeField::k1DIsbt128, 22, 4, "ISBT 128"),
    detail::Choice(BarcodeField::k1DFileSpace, Block::k1D, 23, 7, 0, "File space", kFileSpaceChoices),
    // ---- Barcode2DBlock ----
    detail::Flag2D(BarcodeField::k2DCode39, 0, 7, "Code 39"),
    detail::Flag2D(BarcodeField::k2DCode39ToCode32, 0, 6, "Code 39: convert to Code 32"),
    detail::Flag2D(BarcodeField::k2DInterleaved25, 0, 3, "Interleaved 25"),
    detail::Flag2D(BarcodeField::k2DMatrix25, 0, 2, "Matrix 25"),
    detail::Flag2D(BarcodeField::k2DCodabar, 0, 1, "Codabar"),
    detail::Flag2D(BarcodeField::k2DCode93, 0, 0, "Code 93"),
    detail::Flag2D(BarcodeField::k2DCode128, 1, 7, "Code 128"),
    detail::Flag2D(BarcodeField::k2DUpcE, 1, 6, "UPC-E"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte1Bit5, 1, 5, "Supplemental enable (byte 1 bit 5)"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte1Bit4, 1, 4, "Supplemental enable (byte 1 bit 4)"),
    detail::Flag2D(BarcodeField::k2DEan8, 1, 3, "EAN-8"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte1Bit2, 1, 2, "Supplemental enable (byte 1 bit 2)"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte1Bit1, 1, 1, "Supplemental enable (byte 1 bit 1)"),
    detail::Flag2D(BarcodeField::k2DEan13, 1, 0, "EAN-13"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte2Bit7, 2, 7, "Supplemental enable (byte 2 bit 7)"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte2Bit6, 2, 6, "Supplemental enable (byte 2 bit 6)"),
    detail::Flag2D(BarcodeField::k2DMsi, 2, 5, "MSI"),
    detail::Flag2D(BarcodeField::k2DCode39VerifyCd, 5, 6, "Code 39: verify check digit"),
    detail::Flag2D(BarcodeField::k2DCode39TransmitCd, 5, 5, "Code 39: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DCode39FullAscii, 5, 4, "Code 39: full ASCII"),
    detail::Flag2D(BarcodeField::k2DInterleaved25TransmitCd, 5, 0, "Interleaved 25: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DMatrix25VerifyCd, 6, 5, "Matrix 25: verify check digit"),
    detail::Flag2D(BarcodeField::k2DMatrix25TransmitCd, 6, 4, "Matrix 25: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DCodabarTransmitStartStop, 7, 3, "Codabar: transmit start/stop characters"),
    detail::Choice(BarcodeField::k2DMsiCheckDigits, Block::k2D, 9, 7, 6, "MSI check digits", kMsiVerification),
    detail::Choice(BarcodeField::k2DMsiDigitTransmission, Block::k2D, 9, 5, 4, "MSI digit transmission",
                   kMsiTransmission2D),
    detail::Flag2D(BarcodeField::k2DUpcEToUpcA, 9, 1, "UPC-E: convert to UPC-A"),
    detail::Flag2D(BarcodeField::k2DUpcAToEan13, 9, 0, "UPC-A: convert to EAN-13"),
    detail::Flag2D(BarcodeField::k2DUpcETransmitCd, 10, 5, "UPC-E: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DUpcATransmitCd, 10, 4, "UPC-A: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DUpcEPreambleSystemCharacter, 10, 1, "UPC-E preamble: system character"),
    detail::Flag2D(BarcodeField::k2DUpcAPreambleSystemCharacter, 10, 0, "UPC-A preamble: system character"),
    detail::Flag2D(BarcodeField::k2DEan8ToEan13, 11, 7, "EAN-8: convert to EAN-13"),
    detail::Number(BarcodeField::k2DScanModeCode, Block::k2D, 20, 7, 4, "Scan mode code"),
    detail::Choice(BarcodeField::k2DFileSpace, Block::k2D, 23, 7, 0, "File space", kFileSpaceChoices),
    detail::Flag2D(BarcodeField::k2DUpcE1PreambleSystemCharacter, 26, 7, "UPC-E1 preamble: system character"),
    detail::Flag2D(BarcodeField::k2DUpcE1TransmitCd, 26, 6, "UPC-E1: transmit check digit"),
    detail::Flag2D(BarcodeField::k2DCompositeGs1128Emulation, 26, 5, "Composite: GS1-128 emulation mode"),
    detail::Flag2D(BarcodeField::k2DCompositeTlc39, 26, 4, "Composite: TLC-39"),
    detail::Flag2D(BarcodeField::k2DUpcE1ToUpcA, 26, 3, "UPC-E1: convert to UPC-A"),
    detail::Flag2D(BarcodeField::k2DCode11, 26, 2, "Code 11"),
    detail::Flag2D(BarcodeField::k2DBooklandEan, 26, 1, "Bookland EAN"),
    detail::Flag2D(BarcodeField::k2DDecodeWithSupplementals, 26, 0, "Decode with supplementals (autodiscriminate)"),
    detail::Flag2D(BarcodeField::k2DIndustrial25, 27, 7, "Industrial 25"),
    detail::Flag2D(BarcodeField::k2DIsbt128, 27, 6, "ISBT 128"),
    detail::Flag2D(BarcodeField::k2DTrioptic39, 27, 5, "Code 39: Trioptic 39"),
    detail::Flag2D(BarcodeField::k2DGs1128, 27, 4, "GS1-128"),
    detail::Flag2D(BarcodeField::k2DDataBarToUpcEan, 27, 3, "Convert GS1 DataBar-14/Limited to UPC/EAN"),
    detail::Flag2D(BarcodeField::k2DDataBarExpanded, 27, 2, "GS1 DataBar Expanded"),
    detail::Flag2D(BarcodeField::k2DDataBarLimited, 27, 1, "GS1 DataBar Limited"),
    detail::Flag2D(BarcodeField::k2DDataBar14, 27, 0, "GS1 DataBar-14"),
    detail::Flag2D(BarcodeField::k2DUpcA, 28, 7, "UPC-A"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte28Bit6, 28, 6, "Supplemental enable (byte 28 bit 6)"),
    detail::Flag2D(BarcodeField::k2DUpcE1, 28, 5, "UPC-E1"),
    detail::Flag2D(BarcodeField::k2DSupplementalByte28Bit4, 28, 4, "Supplemental enable (byte 28 bit 4)"),
    detail::Choice(BarcodeField::k2DUpcCompositeMode, Block::k2D, 28, 3, 2, "UPC composite mode", kUpcCompositeModes),
    detail::Flag2D(BarcodeField::k2DCompositeCcAB, 28, 1, "Composite CC-A/B"),
    detail::Flag2D(BarcodeField::k2DCompositeCcC, 28, 0, "Composite CC-C"),
    detail::Flag2D(BarcodeField::k2DUsPostalTransmitCd, 37, 7, "Transmit US postal check digit"),
    detail::Flag2D(BarcodeField::k2DMaxicode, 37, 6, "Maxicode"),
    detail::Flag2D(BarcodeField::k2DDataMatrix, 37, 5, "Data Matrix"),
    detail::Flag2D(BarcodeField::k2DQrCode, 37, 4, "QR Code"),
    detail::Flag2D(BarcodeField::k2DUsPlanet, 37, 3, "US Planet"),
    detail::Flag2D(BarcodeField::k2DUsPostnet, 37, 2, "US Postnet"),
    detail::Flag2D(BarcodeField::k2DMicroPdf417, 37, 1, "MicroPDF417"),
    detail::Flag2D(BarcodeField::k2DPdf417, 37, 0, "PDF417"),
    detail::Choice(BarcodeField::k2DInterleaved25CheckDigitVerification, Block::k2D, 38, 7, 6,
                   "Interleaved 25 check digit verification", kInterleaved25Verification),
    detail::Flag2D(BarcodeField::k2DJapanPostal, 38, 4, "Japan Postal"),
    detail::Flag2D(BarcodeField::k2DAustralianPostal, 38, 3, "Australian Postal"),
    detail::Flag2D(BarcodeField::k2DDutchPostal, 38, 2, "Dutch Postal"),
    detail::Flag2D(BarcodeField::k2DUkPostalTransmitCd, 38, 1, "Transmit UK postal check digit"),
    detail::Flag2D(BarcodeField::k2DUkPostal, 38, 0, "UK Postal"),
    detail::Number(BarcodeField::k2DDecodeTimeOut, Block::k2D, 39, 7, 0, "Decode time-out (seconds)"),
    detail::Flag2D(BarcodeField::k2DUpcAPreambleCountryCode, 40, 7,
                   "UPC-A preamble: system character and country code"),
    detail::Flag2D(BarcodeField::k2DUpcEPreambleCountryCode, 40, 6,
                   "UPC-E preamble: system character and country code"),
    detail::Flag2D(BarcodeField::k2DUpcE1PreambleCountryCode, 40, 5,
                   "UPC-E1 preamble: system character and country code"),
    detail::Flag2D(BarcodeField::k2DInterleaved25ToEan13, 40, 4, "Interleaved 25: convert to EAN-13"),
    detail::Choice(BarcodeField::k2DMacroPdfMode, Block::k2D, 40, 3, 2, "Macro PDF transmit/decode mode",
                   kMacroPdfModes),
    detail::Flag2D(BarcodeField::k2DMacroPdfEscape, 40, 1, "Macro PDF escape characters"),
    detail::Flag2D(BarcodeField::k2DUsps4Cb, 40, 0, "USPS 4CB / One Code / Intelligent Mail"),
    detail::Choice(BarcodeField::k2DFocusMode, Block::k2D, 41, 7, 6, "Focus mode", kFocusModes),
    detail::Flag2D(BarcodeField::k2DAimingPattern, 41, 5, "Aiming pattern"),
    detail::Flag2D(BarcodeField::k2DDecodingIllumination, 41, 4, "Decoding illumination"),
    detail::Flag2D(BarcodeField::k2DPicklist, 41, 3, "Picklist mode"),
    detail::Choice(BarcodeField::k2DInverseDecoding1D, Block::k2D, 41, 2, 1, "1D inverse decoding", kInverse1D),
    detail::Flag2D(BarcodeField::k2DUpuFics, 42, 7, "UPU FICS Postal"),
    detail::Choice(BarcodeField::k2DBooklandIsbnFormat, Block::k2D, 42, 6, 6, "Bookland ISBN format", kIsbnFormats),
    detail::Choice(BarcodeField::k2DDataMatrixInverse, Block::k2D, 42, 5, 4, "Data Matrix inverse", kInverse2D),
    detail::Choice(BarcodeField::k2DDataMatrixMirror, Block::k2D, 42, 3, 2, "Data Matrix mirror", kMirrorModes),
    detail::Choice(BarcodeField::k2DQrCodeInverse, Block::k2D, 42, 1, 0, "QR Code inverse", kInverse2D),
    detail::Flag2D(BarcodeField::k2DMicroQr, 43, 7, "MicroQR"),
    detail::Flag2D(BarcodeField::k2DAztec, 43, 6, "Aztec"),
    detail::Choice(BarcodeField::k2DAztecInverse, Block::k2D, 43, 5, 4, "Aztec inverse", kInverse2D),
    detail::Flag2D(BarcodeField::k2DCouponCode, 43, 3, "Coupon Code"),
    detail::Flag2D(BarcodeField::k2DChinese25, 43, 2, "Chinese 25"),
    detail::Choice(BarcodeField::k2DCode11CheckDigitVerification, Block::k2D, 43, 1, 0,
                   "Code 11 check digit verification", kCode11Verification),
};

inline constexpr std::size_t kBitFieldCount = static_cast<std::size_t>(BarcodeField::kCount);
// Catches a name without a row or a row without a name; the order check alone would accept a table
// that is too short.
static_assert(std::size(kBitFields) == kBitFieldCount, "one row per BarcodeField");

// Row i must carry the enum value i. Two swapped rows would otherwise compile and make FieldInfo
// return the wrong bits for both names.
constexpr bool RowsFollowEnumOrder() {
  for (std::size_t i = 0; i < std::size(kBitFields); ++i) {
    if (static_cast<std::size_t>(kBitFields[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsFollowEnumOrder(), "kBitFields rows must be in BarcodeField order");

// Rejects at compile time a row that would index outside its block, a reversed or too high bit
// range, a flag wider than one bit and a choice with no texts. The accessors rely on this and do
// no range checks of their own.
constexpr bool RowsFitTheirBlocks() {
  for (const BitField& row : kBitFields) {
    const std::size_t size = row.block == Block::k1D ? kBlock1DSize : kBlock2DSize;
    // For byte 23, bit 7 passes in the 1D block of 24 bytes; byte 24 is accepted for a 2D row
    // alone.
    if (row.byte >= size || row.highBit > 7 || row.lowBit > row.highBit) return false;
    if (row.kind == FieldKind::kFlag && row.highBit != row.lowBit) return false;
    if (row.kind == FieldKind::kChoice && row.meaning.empty()) return false;
  }
  return true;
}
static_assert(RowsFitTheirBlocks(), "every row names bits inside its block");

// Relies on the order check above and does not test its argument, which must be a real field and
// not kCount.
constexpr const BitField& FieldInfo(BarcodeField field) { return kBitFields[static_cast<std::size_t>(field)]; }

// The rows of one block, in table order.
std::span<const BitField> BlockFields(Block block);

// Named accessors: the value of a field (shifted down to bit 0) and its replacement; the other
// bits of the byte stay as they are. A value wider than the field keeps only its low bits.
std::uint8_t GetField(const BarcodeSettings& settings, BarcodeField field);
// Changes one field and nothing that depends on it: k1DCode128 set this way still needs
// UpdateCode128FamilyBit, and a preamble or supplemental bit still has partner bits to keep in
// step.
void SetField(BarcodeSettings& settings, BarcodeField field, std::uint8_t value);
// The forms with a row suit a loop over BlockFields. The span must be the block the row names,
// since the row's own block member is not looked at here.
std::uint8_t GetField(std::span<const std::uint8_t> block, const BitField& row);
void SetField(std::span<std::uint8_t> block, const BitField& row, std::uint8_t value);

// The value of a row in words: "on"/"off", the value's text, the number, or
// "undefined value N" for a stored value that no list offers.
std::string FieldValueText(const BitField& row, std::uint8_t value);

// Length pairs of both blocks, one row each.
struct LengthPairField {
  // Not unique in the table: "Interleaved 25", "Matrix 25", "MSI" and "Industrial 25" occur for
  // both blocks, so a search needs the block as well.
  std::string_view symbology;
  // Also settles how the pair is read: a 1D row goes with LengthForm::k1D and a 2D row with k2D,
  // as bit 7 has another meaning in each.
  Block block;
  // The pair takes this byte and the next, so it must be at least one below the block's last byte.
  std::uint8_t firstByte;
};
// The pairs take bytes 12 to 19 of the 1D block and 14 to 19, 24 to 25 and 29 to 36 of the 2D
// block, which no row of kBitFields touches. Industrial 25 is at 12 in one block and 33 in the
// other, so a position cannot be carried across.
inline constexpr LengthPairField kLengthPairFields[] = {
    {"Industrial 25", Block::k1D, 12}, {"Interleaved 25", Block::k1D, 14}, {"Matrix 25", Block::k1D, 16},
    {"MSI", Block::k1D, 18},           {"Interleaved 25", Block::k2D, 14}, {"Matrix 25", Block::k2D, 16},
    {"MSI", Block::k2D, 18},           {"Code 39", Block::k2D, 24},        {"Code 93", Block::k2D, 29},
    {"Code 11", Block::k2D, 31},       {"Industrial 25", Block::k2D, 33},  {"Codabar", Block::k2D, 35},
};

}  // namespace zepbc::barcode
