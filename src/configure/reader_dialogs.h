/*
 * Describes the reader settings dialogs as compile-time tables. A row ties a control id and
 * caption to a model field, or to a coding or a hand-made bit view where a plain field does not
 * fit. Rows point to the group box they belong to, and a DialogTemplate joins a row array to a
 * name and a title. The declarations build on one another: groups, rows, templates, then
 * assertions that check each row array against its block. Control ids are reused between dialogs,
 * so an id means something only together with its dialog.
 */
#pragma once

// The reader settings dialogs: the scanner dialog of each reader family and the four 2D
// option dialogs (postal codes, composite codes, 2D symbologies, Macro PDF), one table each.

#include "configure/control_rows.h"

namespace zepbc::configure::readerdialogs {

using F = BarcodeField;
using Style = ChoiceRow::Style;
using barcode::Block;

// ---- 1D scanner ----

// The terminals have no second scanner port, but its controls still show bits that the
// block uses otherwise (the reserved low nibble of byte 20, bits 11.1-0 with the UPC-E1
// triple check, byte 22 with the Code 128 flags) and write them back unchanged. These are
// views over those bytes, not settings of their own, so they have no row in the model.
constexpr BitField Port2View(int byte, int highBit, int lowBit, std::string_view name) {
  // kCount stands in for a field because these views have none, so it must not be used to look one
  // up in the model. The casts are required: brace initialization rejects narrowing an int
  // parameter to a byte.
  return {BarcodeField::kCount,
          Block::k1D,
          static_cast<std::uint8_t>(byte),
          static_cast<std::uint8_t>(highBit),
          static_cast<std::uint8_t>(lowBit),
          barcode::FieldKind::kNumber,
          name,
          {}};
}
// Four bits hold 0 to 15: with byte 20 at 0xA7 the view gives 7, and the high nibble stays outside
// it.
inline constexpr BitField kPort2ScanMode = Port2View(20, 3, 0, "Port 2 scan mode");
// Two bits hold 0 to 3. A change to the UPC-E1 triple check also changes what this view shows.
inline constexpr BitField kPort2Redundancy = Port2View(11, 1, 0, "Port 2 read redundancy");
// Covers the whole byte, 0 to 255, so Code 128 flags that add up to 0x81 appear as a time-out of
// 129.
inline constexpr BitField kPort2TimeOut = Port2View(22, 7, 0, "Port 2 time-out");

inline constexpr GroupTemplate kPort1{0, "Port 1"};
// Unlike Port 1, this group has an id of its own, 201, and the labels of its three disabled
// controls follow with 202 to 204.
inline constexpr GroupTemplate kPort2{201, "Port 2", true};

// Both ports use the same item lists, but the Port 1 rows edit model fields and the Port 2 rows go
// through the views above. The Port 2 controls have to stay disabled: an edit there would
// overwrite bits of another setting, such as the Code 128 flags in byte 22.
inline constexpr ControlRow kScanner1DRows[] = {
    ChoiceRow{Style::kList, 701, "Scan Mode :", barcode::kScanModes1D, Field(F::k1DScanMode), {}, 0, false, &kPort1},
    ChoiceRow{Style::kList,
              702,
              "Read Redundancy :",
              barcode::kRedundancies,
              Field(F::k1DReadRedundancy),
              {},
              0,
              false,
              &kPort1},
    NumberRow{.id = 601, .label = "Time Out :", .field = Field(F::k1DTimeOut), .group = &kPort1},
    ChoiceRow{Style::kList, 703, "Scan Mode :", barcode::kScanModes1D, kPort2ScanMode, {}, 202, true, &kPort2},
    ChoiceRow{Style::kList, 704, "Read Redundancy :", barcode::kRedundancies, kPort2Redundancy, {}, 203, true, &kPort2},
    NumberRow{
        .id = 602, .label = "Time Out :", .field = kPort2TimeOut, .labelId = 204, .disabled = true, .group = &kPort2},
    CheckRow{101, "Read Negative Barcode", Field(F::k1DReadNegative)},
};

// ---- 2D scanner ----

inline constexpr std::string_view kOffOn[] = {"Turn Off", "Turn On"};
// The enum value doubles as the item number in list 302, which holds only while that list shows
// the scan modes in enum order.
inline constexpr int kTestModeItem = static_cast<int>(barcode::ScanMode2D::kTest);
inline constexpr GroupTemplate kReaderSettings{0, "Reader Settings"};

// The time-out row refers to the scan mode list by its id, so 302 must stay the same in both rows.
// Scan mode goes through a coding instead of a plain field, which is why its row names no item
// list.
inline constexpr ControlRow kScanner2DRows[] = {
    ChoiceRow{Style::kList,
              303,
              "Decoding Illumination :",
              kOffOn,
              Field(F::k2DDecodingIllumination),
              {},
              0,
              false,
              &kReaderSettings},
    ChoiceRow{
        Style::kList, 304, "Aiming Pattern :", kOffOn, Field(F::k2DAimingPattern), {}, 0, false, &kReaderSettings},
    CodedChoiceRow{Coding::kScanMode2D, Style::kList, 302, "Scan Mode (Port 1) :", &kReaderSettings},
    ChoiceRow{Style::kList,
              306,
              "1D Inverse Decoder :",
              barcode::kInverse1D,
              Field(F::k2DInverseDecoding1D),
              {},
              0,
              false,
              &kReaderSettings},
    CheckRow{101, "Picklist Mode", Field(F::k2DPicklist), false, &kReaderSettings},
    // No time-out in Test Mode: the reader decodes until it is switched off.
    NumberRow{.id = 601,
              .label = "Decode Time out :",
              .field = Field(F::k2DDecodeTimeOut),
              .suffix = "sec",
              .disablingListId = 302,
              .disablingItem = kTestModeItem,
              .group = &kReaderSettings},
    // The readers fitted have a fixed focus: shown, written back, never edited.
    ChoiceRow{Style::kList,
              305,
              "Focus Mode :",
              barcode::kFocusModes,
              Field(F::k2DFocusMode),
              {},
              210,
              true,
              &kReaderSettings},
};

// ---- 2D option dialogs ----

inline constexpr ControlRow kPostalRows[] = {
    CheckRow{101, "US Postnet", Field(F::k2DUsPostnet)},
    CheckRow{102, "US Planet", Field(F::k2DUsPlanet)},
    CheckRow{103, "Transmit US Postal Check Digit", Field(F::k2DUsPostalTransmitCd)},
    CheckRow{104, "UK Postal", Field(F::k2DUkPostal)},
    CheckRow{105, "Transmit UK Postal Check Digit", Field(F::k2DUkPostalTransmitCd)},
    CheckRow{106, "Japan Postal", Field(F::k2DJapanPostal)},
    CheckRow{107, "Australian Postal", Field(F::k2DAustralianPostal)},
    CheckRow{108, "Dutch Postal", Field(F::k2DDutchPostal)},
    CheckRow{109, "USPS 4CB/One Code/Intelligent Mail", Field(F::k2DUsps4Cb)},
    CheckRow{110, "UPU FICS Postal", Field(F::k2DUpuFics)},
};

// The mode list takes its captions from the model, so the order of kUpcCompositeModes has to agree
// with the values the block stores.
inline constexpr ControlRow kCompositeRows[] = {
    CheckRow{101, "Composite CC-C", Field(F::k2DCompositeCcC)},
    CheckRow{102, "Composite CC-A/B", Field(F::k2DCompositeCcAB)},
    CheckRow{103, "Composite TLC-39", Field(F::k2DCompositeTlc39)},
    CheckRow{104, "GS1-128 Emulation Mode", Field(F::k2DCompositeGs1128Emulation)},
    ChoiceRow{Style::kList, 301, "UPC Composite Mode :", barcode::kUpcCompositeModes, Field(F::k2DUpcCompositeMode)},
};

// Rows keep the address of their group, so the groups are namespace-scope constants declared ahead
// of the rows; a local object would have no address a constexpr table could hold. MicroQR and
// Maxicode belong to this box, not to the QR one.
inline constexpr GroupTemplate kPdfGroup{0, "PDF417 / MicroPDF417 / MicroQR / Maxicode"};
inline constexpr GroupTemplate kDataMatrixGroup{0, "Data Matrix"};
inline constexpr GroupTemplate kQrGroup{0, "QR Code"};
inline constexpr GroupTemplate kAztecGroup{0, "Aztec"};
// Ids do not follow row order (1006 stands between 102 and 107), so find a control by id, not by
// position. Rows of one group stand together, and each names its group explicitly. The three
// inverse lists look alike but take their items from separate tables, one per symbology.
inline constexpr ControlRow kSymbologies2DRows[] = {
    CheckRow{101, "PDF417", Field(F::k2DPdf417), false, &kPdfGroup},
    CheckRow{102, "MicroPDF417", Field(F::k2DMicroPdf417), false, &kPdfGroup},
    CheckRow{1006, "MicroQR", Field(F::k2DMicroQr), false, &kPdfGroup},
    CheckRow{107, "Maxicode", Field(F::k2DMaxicode), false, &kPdfGroup},
    CheckRow{104, "Data Matrix", Field(F::k2DDataMatrix), false, &kDataMatrixGroup},
    ChoiceRow{Style::kList,
              1007,
              "Data Matrix Inverse :",
              barcode::kDataMatrixInverse,
              Field(F::k2DDataMatrixInverse),
              {},
              0,
              false,
              &kDataMatrixGroup},
    ChoiceRow{Style::kList,
              1010,
              "Decode Mirror Image Data Matrix Barcode :",
              barcode::kDataMatrixMirror,
              Field(F::k2DDataMatrixMirror),
              {},
              0,
              false,
              &kDataMatrixGroup},
    CheckRow{106, "QR Code", Field(F::k2DQrCode), false, &kQrGroup},
    ChoiceRow{
        Style::kList, 1008, "QR Code Inverse :", barcode::kQrCodeInverse, Field(F::k2DQrCodeInverse), {}, 0, false, &kQrGroup},
    CheckRow{1925, "Aztec", Field(F::k2DAztec), false, &kAztecGroup},
    ChoiceRow{Style::kList,
              1009,
              "Aztec Inverse :",
              barcode::kAztecInverse,
              Field(F::k2DAztecInverse),
              {},
              0,
              false,
              &kAztecGroup},
};

inline constexpr ControlRow kMacroPdfRows[] = {
    ChoiceRow{Style::kList, 301, "Transmit/Decode Mode Symbols :", barcode::kMacroPdfModes, Field(F::k2DMacroPdfMode)},
    CheckRow{1002, "Macro PDF Escape Characters", Field(F::k2DMacroPdfEscape)},
};

// ---- the dialogs ----

inline constexpr DialogTemplate kScanner1DDlg{"BARCODESCANNERDLG", "Barcode Scanner settings", kScanner1DRows};
// Both scanner dialogs carry the same title; only the name in the first string tells them apart.
inline constexpr DialogTemplate kScanner2DDlg{"BARCODESCANNERDLG_2D", "Barcode Scanner settings", kScanner2DRows};
inline constexpr DialogTemplate kPostalDlg{"dlg431", "Postal Code Parameters", kPostalRows};
inline constexpr DialogTemplate kCompositeDlg{"dlg448", "Composite Parameters", kCompositeRows};
inline constexpr DialogTemplate kSymbologies2DDlg{"dlg591", "2D Symbologies Parameters", kSymbologies2DRows};
inline constexpr DialogTemplate kMacroPdfDlg{"dlg428", "Macro PDF Parameters", kMacroPdfRows};

// The Port 2 views are covered too, since Port2View sets Block::k1D itself instead of taking it
// from the model.
static_assert(RowsEdit(kScanner1DRows, Block::k1D), "the 1D scanner dialog edits the 1D block");
// Row arrays are named here by hand, so a new 2D table needs its own term or its block goes
// unchecked. A field from the wrong block then stops the build instead of reaching the user as a
// control that edits an unrelated byte.
static_assert(RowsEdit(kScanner2DRows, Block::k2D) && RowsEdit(kPostalRows, Block::k2D) &&
                  RowsEdit(kCompositeRows, Block::k2D) && RowsEdit(kSymbologies2DRows, Block::k2D) &&
                  RowsEdit(kMacroPdfRows, Block::k2D),
              "the 2D reader dialogs edit the 2D block");

}  // namespace zepbc::configure::readerdialogs
