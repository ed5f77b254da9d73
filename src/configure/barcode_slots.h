#pragma once

// The 27 slots of the barcode settings dialog's grid: for each reader family the label, the
// enable bit and the parameter dialog behind the slot's "Config.." button.

#include <array>
#include <cstddef>
#include <string_view>

#include <iterator>
#include <vector>

#include "configure/reader_dialogs.h"
#include "configure/symbology_dialogs_1d.h"
#include "configure/symbology_dialogs_2d.h"

namespace zepbc::configure {

inline constexpr int kSlotCount = 27;
inline constexpr int kSlotsPerColumn = 9;
// Check box ids are 111 + slot, Config button ids 211 + slot.
inline constexpr int kFirstSlotCheckId = 111;
inline constexpr int kFirstSlotConfigId = 211;

struct BarcodeSlot {
  std::string_view label1D;  // string 500 + slot
  const BitField* field1D;
  const DialogTemplate* config1D;  // null: no Config button for the 1D reader
  std::string_view label2D;    // string 530 + slot; empty: the slot is hidden
  const BitField* field2D;
  const DialogTemplate* config2D;  // null: no Config button (the Coupon Code slot has its own)
};

namespace slottable {
using F = BarcodeField;
constexpr const BitField* Bit(F id) { return &barcode::FieldInfo(id); }

// clang-format off
inline constexpr BarcodeSlot kRows[kSlotCount] = {
    // 1D label, enable bit, Config dialog
    //   2D label, enable bit, Config dialog (slots 22-26 are hidden for the 2D reader)
    {"Code 39", Bit(F::k1DCode39), &dialogs1d::kCode39Dlg,  // slot 0
     "UPC-A", Bit(F::k2DUpcA), &dialogs2d::kUpcADlg},
    {"Italy Pharmacode", Bit(F::k1DItalianPharmacode), &dialogs1d::kItalyPharmaDlg,  // slot 1
     "UPC-E", Bit(F::k2DUpcE), &dialogs2d::kUpcEDlg},
    {"French Pharmacode", Bit(F::k1DFrenchPharmacode), &dialogs1d::kFrenchPharmaDlg,  // slot 2
     "UPC-E1", Bit(F::k2DUpcE1), &dialogs2d::kUpcE1Dlg},
    {"Industrial 25", Bit(F::k1DIndustrial25), &dialogs1d::kIndustrial25Dlg,  // slot 3
     "EAN-8", Bit(F::k2DEan8), &dialogs2d::kEan8Dlg},
    {"Interleaved 25", Bit(F::k1DInterleaved25), &dialogs1d::kInterleave25Dlg,  // slot 4
     "EAN-13", Bit(F::k2DEan13), &dialogs2d::kEan13Dlg},
    {"Matrix 25", Bit(F::k1DMatrix25), &dialogs1d::kMatrix25Dlg,  // slot 5
     "Bookland EAN", Bit(F::k2DBooklandEan), &dialogs2d::kBooklandDlg},
    {"Codabar", Bit(F::k1DCodabar), &dialogs1d::kCodabarDlg,  // slot 6
     "Code 128", Bit(F::k2DCode128), nullptr},
    {"MSI", Bit(F::k1DMsi), &dialogs1d::kMsiDlg,  // slot 7
     "GS1-128 (EAN128)", Bit(F::k2DGs1128), nullptr},
    {"Plessey", Bit(F::k1DPlessey), &dialogs1d::kPlesseyDlg,  // slot 8
     "ISBT 128", Bit(F::k2DIsbt128), nullptr},
    {"GS1 Databar-14", Bit(F::k1DDataBar14), &dialogs1d::kDataBar14Dlg,  // slot 9
     "Code 39", Bit(F::k2DCode39), &dialogs2d::kCode39Dlg},
    {"GS1 Databar Limited", Bit(F::k1DDataBarLimited), &dialogs1d::kDataBarLimitedDlg,  // slot 10
     "Code 93", Bit(F::k2DCode93), &dialogs2d::kCode93Dlg},
    {"GS1 Databar Expand", Bit(F::k1DDataBarExpanded), &dialogs1d::kDataBarExpandedDlg,  // slot 11
     "Codabar", Bit(F::k2DCodabar), &dialogs2d::kCodabarDlg},
    {"UPCE", Bit(F::k1DUpcE), &dialogs1d::kUpcEDlg,  // slot 12
     "Industrial 25", Bit(F::k2DIndustrial25), &dialogs2d::kIndustrial25Dlg},
    {"UPCE Addon 2", Bit(F::k1DUpcEAddOn2), nullptr,  // slot 13
     "Interleaved 25", Bit(F::k2DInterleaved25), &dialogs2d::kInterleaved25Dlg},
    {"UPCE Addon 5", Bit(F::k1DUpcEAddOn5), nullptr,  // slot 14
     "GS1 Databar-14", Bit(F::k2DDataBar14), &dialogs2d::kDataBarDlg},
    {"EAN8", Bit(F::k1DEan8), &dialogs1d::kEan8Dlg,  // slot 15
     "GS1 Databar Limited", Bit(F::k2DDataBarLimited), nullptr},
    {"EAN8 Addon 2", Bit(F::k1DEan8AddOn2), nullptr,  // slot 16
     "GS1 Databar Expanded", Bit(F::k2DDataBarExpanded), nullptr},
    {"EAN8 Addon 5", Bit(F::k1DEan8AddOn5), nullptr,  // slot 17
     "MSI", Bit(F::k2DMsi), &dialogs2d::kMsiDlg},
    {"EAN13 / UPCA", Bit(F::k1DEan13UpcA), &dialogs1d::kEan13Dlg,  // slot 18
     "Code 11", Bit(F::k2DCode11), &dialogs2d::kCode11Dlg},
    {"EAN13 Addon 2", Bit(F::k1DEan13AddOn2), nullptr,  // slot 19
     "Matrix 25", Bit(F::k2DMatrix25), &dialogs2d::kMatrix25Dlg},
    {"EAN13 Addon 5", Bit(F::k1DEan13AddOn5), nullptr,  // slot 20
     "Chinese 25", Bit(F::k2DChinese25), nullptr},
    {"Telepen", Bit(F::k1DTelepen), &dialogs1d::kTelepenDlg,  // slot 21
     "Coupon Code", Bit(F::k2DCouponCode), nullptr},
    {"Code 93", Bit(F::k1DCode93), nullptr,  // slot 22
     {}, nullptr, nullptr},
    {"Code 128", Bit(F::k1DCode128), nullptr,  // slot 23
     {}, nullptr, nullptr},
    {"GS1-128 (EAN128)", Bit(F::k1DGs1128), &dialogs1d::kGs1128Dlg,  // slot 24
     {}, nullptr, nullptr},
    {"Coop 25", Bit(F::k1DCoop25), &dialogs1d::kCoop25Dlg,  // slot 25
     {}, nullptr, nullptr},
    {"ISBT 128", Bit(F::k1DIsbt128), nullptr,  // slot 26
     {}, nullptr, nullptr},
};
// clang-format on
}  // namespace slottable

inline constexpr const auto& kBarcodeSlots = slottable::kRows;

// Slots with a rule of their own.
namespace slot {
inline constexpr int kUpcA = 0;             // 2D: F0
inline constexpr int kEan13 = 4;            // 2D: F1; Bookland EAN needs it
inline constexpr int kBookland = 5;         // 2D
inline constexpr int kGs1128 = 7;           // 2D: F2
inline constexpr int kDataBar14 = 14;       // 2D: its Config serves DataBar-14 and Limited
inline constexpr int kDataBarLimited = 15;  // 2D
inline constexpr int kMatrix25 = 19;        // 2D: not for reader type 3
inline constexpr int kChinese25 = 20;       // 2D: not for reader type 3
inline constexpr int kCoupon = 21;          // 2D: F3, opens the Coupon Code dialogs
inline constexpr int kLast2D = 21;
inline constexpr int kCode128 = 23;     // 1D: shown through the Code 128 family bit
inline constexpr int kGs1128In1D = 24;  // 1D: likewise
}  // namespace slot

// The 2D-only option buttons stand over the last four slots of the third column.
inline constexpr int kFirstOptionButtonSlot = 23;
struct OptionButton {
  int id;
  std::string_view text;
  const DialogTemplate* dialog;
};
inline constexpr OptionButton kOptionButtons[] = {
    {541, "Postal Codes...", &readerdialogs::kPostalDlg},
    {542, "Composite...", &readerdialogs::kCompositeDlg},
    {543, "2D Symbologies...", &readerdialogs::kSymbologies2DDlg},
    {544, "Macro PDF...", &readerdialogs::kMacroPdfDlg},
};

// Every table-driven dialog reached from the barcode settings dialog.
inline std::vector<const DialogTemplate*> AllParameterDialogs() {
  std::vector<const DialogTemplate*> all(std::begin(dialogs1d::kAllDialogs), std::end(dialogs1d::kAllDialogs));
  all.insert(all.end(), std::begin(dialogs2d::kAllDialogs), std::end(dialogs2d::kAllDialogs));
  for (const OptionButton& option : kOptionButtons) all.push_back(option.dialog);
  all.push_back(&readerdialogs::kScanner1DDlg);
  all.push_back(&readerdialogs::kScanner2DDlg);
  return all;
}

}  // namespace zepbc::configure
