/*
 * Ties the controls of the 2D reader's symbology dialogs to the 2D settings block through
 * compile-time tables. Eight dialogs begin with a length-option row, in which an option list, two
 * number fields and a stored pair work as one unit. The five UPC/EAN dialogs all include the same
 * supplementals coding, so a choice made in one is also the choice of the others. Templates give
 * each row array a name and title, and kAllDialogs passes them to a check that can stop the build.
 */
#pragma once

// The symbology parameter dialogs of the 2D reader, one table each: the length-option
// dialogs, the UPC/EAN dialogs with the shared supplemental setting, and the two
// single-control dialogs. The Coupon Code pair has its own classes (coupon_dialogs.h).

#include "configure/control_rows.h"

namespace zepbc::configure::dialogs2d {

using F = BarcodeField;
using Style = ChoiceRow::Style;
using Bounds = LengthOptionRow::Bounds;


// ---- length-option dialogs ----

inline constexpr ControlRow kCode39Rows[] = {
    LengthOptionRow{301, 401, 402, 24},
    CheckRow{101, "Convert Code 39 to Code 32", Field(F::k2DCode39ToCode32)},
    CheckRow{103, "Verify Check Digit", Field(F::k2DCode39VerifyCd)},
    CheckRow{104, "Transmit Check Digit", Field(F::k2DCode39TransmitCd)},
    CheckRow{105, "Code 39 Full ASCII", Field(F::k2DCode39FullAscii)},
    CheckRow{106, "Trioptic 39", Field(F::k2DTrioptic39)},
};
// One length row makes up the whole dialog: 301 is the option list, 401 and 402 are the two length
// fields, and 29 is the position of the pair in the block. Any Length locks both fields, One
// Length only the second.
inline constexpr ControlRow kCode93Rows[] = {
    LengthOptionRow{301, 401, 402, 29},
};
inline constexpr ControlRow kCodabarRows[] = {
    LengthOptionRow{301, 401, 402, 35},
    CheckRow{102, "Transmit Start/Stop Character", Field(F::k2DCodabarTransmitStartStop)},
};
inline constexpr ControlRow kIndustrial25Rows[] = {
    LengthOptionRow{301, 401, 402, 33},
};
// Verification is a list here, while the 1D dialog has a check box for it. The 14 also appears in
// the 1D Interleave 25 row, but there it counts within the other block.
inline constexpr ControlRow kInterleaved25Rows[] = {
    LengthOptionRow{301, 401, 402, 14},
    ChoiceRow{Style::kList, 302, "Verify Check Digit", barcode::kInterleaved25Verification,
              Field(F::k2DInterleaved25CheckDigitVerification)},
    CheckRow{102, "Transmit Check Digit", Field(F::k2DInterleaved25TransmitCd)},
    CheckRow{103, "Convert Interleaved 25 to EAN13", Field(F::k2DInterleaved25ToEan13)},
};
// kMsi narrows the lengths to what the reader decodes. A typed 45 becomes 31 at once, but a 2 is
// left alone, as it may be the start of 25, and becomes 3 only when the field is left. A 0 stays
// 0.
inline constexpr ControlRow kMsiRows[] = {
    LengthOptionRow{301, 401, 402, 18, Bounds::kMsi},
    ChoiceRow{Style::kList, 302, "Check Digits :", barcode::kMsiVerification2D, Field(F::k2DMsiCheckDigits)},
    ChoiceRow{Style::kList, 303, "Digit Transmission :", barcode::kMsiTransmission2D, Field(F::k2DMsiDigitTransmission)},
};
// The pair at 31 takes two bytes and ends just before the Industrial 25 pair at 33, which in turn
// ends before Codabar's at 35.
inline constexpr ControlRow kCode11Rows[] = {
    LengthOptionRow{301, 401, 402, 31},
    ChoiceRow{Style::kList, 1007, "Verify Check Digit :", barcode::kCode11Verification,
              Field(F::k2DCode11CheckDigitVerification)},
};
// The extra bound applies while Range is selected: a typed 0 is then replaced by 1, whereas other
// options accept it. The ids differ from the other length dialogs, so code must not assume 301,
// 401 and 402.
inline constexpr ControlRow kMatrix25Rows[] = {
    LengthOptionRow{1936, 1934, 1935, 16, Bounds::kAtLeastOneInRange},
    CheckRow{1941, "Verify Check Digit", Field(F::k2DMatrix25VerifyCd)},
    CheckRow{1940, "Transmit Check Digit", Field(F::k2DMatrix25TransmitCd)},
};

// ---- UPC/EAN dialogs ----

inline constexpr ControlRow kUpcARows[] = {
    CodedChoiceRow{Coding::kPreambleUpcA, Style::kList, 301, "UPC-A Preamble :"},
    CodedChoiceRow{Coding::kSupplementals, Style::kList, 302, "Decode Supplementals :"},
    CheckRow{101, "Transmit Check Digit", Field(F::k2DUpcATransmitCd)},
    CheckRow{102, "Convert UPC-A to EAN-13", Field(F::k2DUpcAToEan13)},
};
// Each UPC dialog has its own preamble coding, so the three preambles are set independently,
// unlike the supplementals.
inline constexpr ControlRow kUpcERows[] = {
    CodedChoiceRow{Coding::kPreambleUpcE, Style::kList, 301, "UPC-E Preamble :"},
    CodedChoiceRow{Coding::kSupplementals, Style::kList, 302, "Decode Supplementals :"},
    CheckRow{101, "Transmit Check Digit", Field(F::k2DUpcETransmitCd)},
    CheckRow{102, "Convert UPC-E to A", Field(F::k2DUpcEToUpcA)},
};
inline constexpr ControlRow kUpcE1Rows[] = {
    CodedChoiceRow{Coding::kPreambleUpcE1, Style::kList, 301, "UPC-E1 Preamble :"},
    CodedChoiceRow{Coding::kSupplementals, Style::kList, 302, "Decode Supplementals :"},
    CheckRow{101, "Transmit Check Digit", Field(F::k2DUpcE1TransmitCd)},
    CheckRow{102, "Convert UPC-E1 to A", Field(F::k2DUpcE1ToUpcA)},
};
// The shared supplementals list has id 301 here, 302 in the UPC dialogs and 1910 in the EAN-13
// dialog, so its id alone does not identify it.
inline constexpr ControlRow kEan8Rows[] = {
    CodedChoiceRow{Coding::kSupplementals, Style::kList, 301, "Decode Supplementals :"},
    CheckRow{101, "Convert EAN-8 to EAN-13", Field(F::k2DEan8ToEan13)},
};
inline constexpr ControlRow kEan13Rows[] = {
    CodedChoiceRow{Coding::kSupplementals, Style::kList, 1910, "Decode Supplementals :"},
};

// ---- single-control dialogs ----

inline constexpr ControlRow kBooklandRows[] = {
    ChoiceRow{Style::kList, 1005, "UPC/EAN - Bookland ISBN Format :", barcode::kIsbnFormats,
              Field(F::k2DBooklandIsbnFormat)},
};
// One setting covers both DataBar-14 and Limited; they cannot be converted separately.
inline constexpr ControlRow kDataBarRows[] = {
    CheckRow{101, "Convert GS1 Databar-14/Limited to UPC/EAN", Field(F::k2DDataBarToUpcEan)},
};

// ---- the dialogs ----

inline constexpr DialogTemplate kUpcADlg{"dlg436", "UPC-A Parameters", kUpcARows};
inline constexpr DialogTemplate kUpcEDlg{"dlg440", "UPC-E Parameters", kUpcERows};
inline constexpr DialogTemplate kUpcE1Dlg{"dlg438", "UPC-E1 Parameters", kUpcE1Rows};
inline constexpr DialogTemplate kEan8Dlg{"dlg452", "EAN-8 Parameters", kEan8Rows};
inline constexpr DialogTemplate kEan13Dlg{"dlg580", "EAN13 Parameters", kEan13Rows};
inline constexpr DialogTemplate kBooklandDlg{"dlg592", "Bookland EAN Parameters", kBooklandRows};
inline constexpr DialogTemplate kCode39Dlg{"dlg445", "Code 39 Parameters", kCode39Rows};
inline constexpr DialogTemplate kCode93Dlg{"dlg447", "Code 93 Parameters", kCode93Rows};
// The ending _2D keeps this name apart from the 1D reader's "CodabarDlg".
inline constexpr DialogTemplate kCodabarDlg{"CodaBarDlg_2D", "Codabar Parameters", kCodabarRows};
inline constexpr DialogTemplate kIndustrial25Dlg{"dlg450", "Industrial 25 Parameters", kIndustrial25Rows};
inline constexpr DialogTemplate kInterleaved25Dlg{"dlg427", "Interleaved 25 Parameters", kInterleaved25Rows};
inline constexpr DialogTemplate kDataBarDlg{"dlg434", "GS1 Databar-14/Limited Parameters", kDataBarRows};
inline constexpr DialogTemplate kMsiDlg{"dlg430", "MSI Parameters", kMsiRows};
inline constexpr DialogTemplate kCode11Dlg{"dlg443", "Code 11 Parameters", kCode11Rows};
inline constexpr DialogTemplate kMatrix25Dlg{"dlg590", "Matrix 25 Parameters", kMatrix25Rows};

// Leaving a template out of this list causes no error, but its rows then escape the block check
// below.
inline constexpr const DialogTemplate* kAllDialogs[] = {
    &kUpcADlg,          &kUpcEDlg,    &kUpcE1Dlg,  &kEan8Dlg,    &kEan13Dlg,
    &kBooklandDlg,      &kCode39Dlg,  &kCode93Dlg, &kCodabarDlg, &kIndustrial25Dlg,
    &kInterleaved25Dlg, &kDataBarDlg, &kMsiDlg,    &kCode11Dlg,  &kMatrix25Dlg,
};

// Runs during compilation and returns false at the first template with a row outside the 2D block.
constexpr bool AllEdit2DBlock() {
  for (const DialogTemplate* dialogTemplate : kAllDialogs) {
    if (!RowsEdit(dialogTemplate->rows, barcode::Block::k2D)) return false;
  }
  return true;
}
// Guards against a 1D field slipping in, which is easy because many fields differ only in the k1D
// or k2D prefix.
static_assert(AllEdit2DBlock(), "the 2D parameter dialogs edit the 2D block only");

}  // namespace zepbc::configure::dialogs2d
