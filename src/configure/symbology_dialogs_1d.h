/*
 * Binds the controls of the laser reader's parameter dialogs to the 1D settings block at compile
 * time. Each row array feeds one DialogTemplate, and the templates are gathered in kAllDialogs,
 * over which a constexpr loop checks that they stay within that block. Many symbologies need only
 * check boxes; others use radio groups, and four dialogs end with a pair of length fields. Names
 * such as kCode39Rows also exist in the 2D header, and only the namespace keeps the two sets
 * apart.
 */
#pragma once

// The symbology parameter dialogs of the 1D laser reader, one table each. The Config
// buttons of the barcode settings dialog open them (barcode_slots.h).

#include "configure/control_rows.h"

namespace zepbc::configure::dialogs1d {

using F = BarcodeField;
using Style = ChoiceRow::Style;

// Items shared by several dialogs.
inline constexpr std::string_view kMsiVerificationItems[] = {"Single Modulo 10", "Double Modulo 10", "Modulo 11 && 10"};
// The order here is the order of the radio buttons, not of the stored values. The code array below
// translates by position, so both arrays must keep the same length and order.
inline constexpr std::string_view kTelepenItems[] = {"Original Telepen", "AIM Telepen"};
// Item 0 stores 1 and item 1 stores 0, so a block with the bit clear selects "AIM Telepen".
inline constexpr int kTelepenCodes[] = {1, 0};  // bit 2.1 set is "Original Telepen"

// ---- check-box dialogs ----

inline constexpr ControlRow kCode39Rows[] = {
    CheckRow{101, "Transmit Start/Stop", Field(F::k1DCode39StartStop)},
    CheckRow{102, "Verify Check Digit", Field(F::k1DCode39VerifyCd)},
    CheckRow{103, "Transmit Check Digit", Field(F::k1DCode39TransmitCd)},
    CheckRow{104, "Code 39 Full ASCII", Field(F::k1DCode39FullAscii)},
};
inline constexpr ControlRow kItalyPharmaRows[] = {
    CheckRow{101, "Transmit Check Digit", Field(F::k1DItalianPharmacodeTransmitCd)},
};
// Same id and caption as in the Italian dialog, but a separate field: changing one leaves the
// other alone.
inline constexpr ControlRow kFrenchPharmaRows[] = {
    CheckRow{101, "Transmit Check Digit", Field(F::k1DFrenchPharmacodeTransmitCd)},
};
inline constexpr ControlRow kPlesseyRows[] = {
    CheckRow{101, "Convert to UK Plessey", Field(F::k1DPlesseyUkConversion)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DPlesseyTransmitCd)},
};
inline constexpr ControlRow kDataBar14Rows[] = {
    CheckRow{101, "Transmit Code ID", Field(F::k1DDataBar14CodeId)},
    CheckRow{102, "Transmit Application ID", Field(F::k1DDataBar14ApplicationId)},
    CheckRow{103, "Transmit Check Digit", Field(F::k1DDataBar14TransmitCd)},
};
// Repeats the ids and captions of the DataBar 14 dialog over the Limited fields, so a row copied
// between the two needs its field changed.
inline constexpr ControlRow kDataBarLimitedRows[] = {
    CheckRow{101, "Transmit Code ID", Field(F::k1DDataBarLimitedCodeId)},
    CheckRow{102, "Transmit Application ID", Field(F::k1DDataBarLimitedApplicationId)},
    CheckRow{103, "Transmit Check Digit", Field(F::k1DDataBarLimitedTransmitCd)},
};
// Only the code ID can be set here; there are no application ID or check digit rows as in the
// other two DataBar dialogs.
inline constexpr ControlRow kDataBarExpandedRows[] = {
    CheckRow{101, "Transmit Code ID", Field(F::k1DDataBarExpandedCodeId)},
};
// The triple check shares bits 11.1-0 with the Port 2 redundancy view of the 1D scanner dialog.
// That dialog writes the bits back, so it has to start from the block's current content or it
// would undo a choice made here.
inline constexpr ControlRow kUpcERows[] = {
    CheckRow{101, "Convert to UPCA", Field(F::k1DUpcEToUpcA)},
    CheckRow{102, "Transmit System Number", Field(F::k1DUpcESystemNumber)},
    CheckRow{103, "Transmit Check Digit", Field(F::k1DUpcETransmitCd)},
    CheckRow{104, "Enable UPC-E1", Field(F::k1DUpcE1)},
    CheckRow{105, "Enable UPC-E1 Triple Check ", Field(F::k1DUpcE1TripleCheck)},
};
inline constexpr ControlRow kEan8Rows[] = {
    CheckRow{101, "Convert to EAN13", Field(F::k1DEan8ToEan13)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DEan8TransmitCd)},
};
// UPC-A has no dialog of its own among the 1D tables, so its system number, check digit and
// conversion are set here. Rows 103 and 105 are different settings: the first is for EAN 13, the
// second for UPC-A.
inline constexpr ControlRow kEan13Rows[] = {
    CheckRow{101, "ISBN Conversion", Field(F::k1DEan13Isbn)},
    CheckRow{102, "ISSN Conversion", Field(F::k1DEan13Issn)},
    CheckRow{103, "Transmit EAN 13 Check Digit", Field(F::k1DEan13TransmitCd)},
    CheckRow{104, "Transmit UPCA System Number", Field(F::k1DUpcASystemNumber)},
    CheckRow{105, "Transmit UPCA Check Digit", Field(F::k1DUpcATransmitCd)},
    CheckRow{106, "Convert UPCA to EAN 13", Field(F::k1DUpcAToEan13)},
    CheckRow{107, "GTIN for EAN 13", Field(F::k1DEan13Gtin)},
};
// The trailing true inverts the box: a stored 1 shows it cleared, and ticking it stores 0.
inline constexpr ControlRow kGs1128Rows[] = {
    // The block stores "code ID suppressed"; the dialog asks the opposite question.
    CheckRow{101, "Transmit Code ID", Field(F::k1DGs1128CodeIdSuppressed), true},
};
// Unlike the Industrial, Interleave and Matrix 25 dialogs, this one offers neither a start/stop
// choice nor lengths.
inline constexpr ControlRow kCoop25Rows[] = {
    CheckRow{101, "Verify Check Digit", Field(F::k1DCoop25VerifyCd)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DCoop25TransmitCd)},
};

// ---- radio-button dialogs ----

inline constexpr ControlRow kCodabarRows[] = {
    CodedChoiceRow{Coding::kCodabarStartStop, Style::kRadios, 401, "Start/Stop Character"},
};
// The code array is needed because item number and stored bit run opposite ways; without it the
// two formats would change places. The caption is left empty.
inline constexpr ControlRow kTelepenRows[] = {
    ChoiceRow{Style::kRadios, 401, "", kTelepenItems, Field(F::k1DTelepenFormat), kTelepenCodes},
};

// ---- length dialogs: start/stop or check digit radios, check boxes, lengths ----

inline constexpr ControlRow kIndustrial25Rows[] = {
    ChoiceRow{Style::kRadios, 401, "Start/Stop Selection", barcode::kStartStopPatterns,
              Field(F::k1DIndustrial25StartStop)},
    CheckRow{101, "Verify Check Digit", Field(F::k1DIndustrial25VerifyCd)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DIndustrial25TransmitCd)},
    Length1DRow{404, 12},
};
// Same layout as Industrial 25, but with its own fields and its length pair at 14 instead of 12. A
// pair takes two bytes, so neighbouring pairs do not overlap. Typing 6 and 10 stores 10 in the
// first byte and 6 in the second.
inline constexpr ControlRow kInterleave25Rows[] = {
    ChoiceRow{Style::kRadios, 401, "Start/Stop Selection", barcode::kStartStopPatterns,
              Field(F::k1DInterleaved25StartStop)},
    CheckRow{101, "Verify Check Digit", Field(F::k1DInterleaved25VerifyCd)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DInterleaved25TransmitCd)},
    Length1DRow{404, 14},
};
inline constexpr ControlRow kMatrix25Rows[] = {
    ChoiceRow{Style::kRadios, 401, "Start/Stop Selection", barcode::kStartStopPatterns, Field(F::k1DMatrix25StartStop)},
    CheckRow{101, "Verify Check Digit", Field(F::k1DMatrix25VerifyCd)},
    CheckRow{102, "Transmit Check Digit", Field(F::k1DMatrix25TransmitCd)},
    Length1DRow{404, 16},
};
// "Modulo 11 && 10" appears with one ampersand, because Qt and Win32 take a single one in button
// text as a shortcut mark. The ids 401, 404 and 407 lie three apart, matching the three
// verification items, so check the later ids for clashes before adding a fourth.
inline constexpr ControlRow kMsiRows[] = {
    ChoiceRow{Style::kRadios, 401, "Check Digit Verification", kMsiVerificationItems,
              Field(F::k1DMsiCheckDigitVerification)},
    ChoiceRow{Style::kRadios, 404, "Check Digit Transmission", barcode::kMsiTransmission1D,
              Field(F::k1DMsiCheckDigitTransmission)},
    Length1DRow{407, 18},
};

// ---- the dialogs ----

inline constexpr DialogTemplate kCode39Dlg{"Code39Dlg", "Code 39 Parameters", kCode39Rows};
inline constexpr DialogTemplate kItalyPharmaDlg{"ItalyPharmaDlg", "Italy Pharmacode Parameters", kItalyPharmaRows};
inline constexpr DialogTemplate kFrenchPharmaDlg{"FrenchPharmaDlg", "French Pharmacode Parameters", kFrenchPharmaRows};
inline constexpr DialogTemplate kIndustrial25Dlg{"Industrial25Dlg", "Industrial 25 Parameters", kIndustrial25Rows};
inline constexpr DialogTemplate kInterleave25Dlg{"Interleave25Dlg", "Interleave 25 Parameters", kInterleave25Rows};
inline constexpr DialogTemplate kMatrix25Dlg{"Matrix25Dlg", "Matrix 25 Parameters", kMatrix25Rows};
inline constexpr DialogTemplate kCodabarDlg{"CodabarDlg", "Codabar Parameters", kCodabarRows};
inline constexpr DialogTemplate kMsiDlg{"MSIDlg", "MSI Parameters", kMsiRows};
inline constexpr DialogTemplate kPlesseyDlg{"PlesseyDlg", "Plessey Parameters", kPlesseyRows};
// RSS-14 is the older name of the symbology that the title calls GS1 Databar. Name and title are
// separate strings, so rewording the title does not affect the name.
inline constexpr DialogTemplate kDataBar14Dlg{"RSS14Dlg", "GS1 Databar Parameters", kDataBar14Rows};
inline constexpr DialogTemplate kDataBarLimitedDlg{"RSS14LimitedDlg", "GS1 Databar Limited Parameters",
                                               kDataBarLimitedRows};
inline constexpr DialogTemplate kDataBarExpandedDlg{"RSS14ExpandedDlg", "GS1 Databar Expanded Parameters",
                                                kDataBarExpandedRows};
inline constexpr DialogTemplate kUpcEDlg{"UPCEDlg", "UPCE Parameters", kUpcERows};
inline constexpr DialogTemplate kEan8Dlg{"EAN8Dlg", "EAN 8 Parameters", kEan8Rows};
inline constexpr DialogTemplate kEan13Dlg{"EAN13Dlg", "EAN 13 Parameters", kEan13Rows};
inline constexpr DialogTemplate kTelepenDlg{"TelepenDlg", "Telepen Parameters", kTelepenRows};
inline constexpr DialogTemplate kGs1128Dlg{"EAN128DLG", "GS1-128 (EAN128) Parameters", kGs1128Rows};
inline constexpr DialogTemplate kCoop25Dlg{"COOP25DLG", "Coop 25 Parameters", kCoop25Rows};

// A new dialog has to be entered here as well, since the check below sees only the templates on
// this list.
inline constexpr const DialogTemplate* kAllDialogs[] = {
    &kCode39Dlg,  &kItalyPharmaDlg, &kFrenchPharmaDlg, &kIndustrial25Dlg, &kInterleave25Dlg,   &kMatrix25Dlg,
    &kCodabarDlg, &kMsiDlg,         &kPlesseyDlg,      &kDataBar14Dlg,    &kDataBarLimitedDlg, &kDataBarExpandedDlg,
    &kUpcEDlg,    &kEan8Dlg,        &kEan13Dlg,        &kTelepenDlg,      &kGs1128Dlg,         &kCoop25Dlg,
};

// Being constexpr lets the static_assert run the loop in the compiler. It stops at the first
// dialog with a row outside the 1D block.
constexpr bool AllEdit1DBlock() {
  for (const DialogTemplate* dialogTemplate : kAllDialogs) {
    if (!RowsEdit(dialogTemplate->rows, barcode::Block::k1D)) return false;
  }
  return true;
}
// The message does not say which dialog failed, so look first at the row arrays changed last.
static_assert(AllEdit1DBlock(), "the 1D parameter dialogs edit the 1D block only");

}  // namespace zepbc::configure::dialogs1d
