#pragma once

// Every setting of a program's settings file as the Configure and barcode dialogs show it,
// under a stable dotted key (`com1.baud_rate`, `dbf[2].index_file[1].key_offset`,
// `barcode.1d.code_39.verify_check_digit`). The entries are generated from the dialogs' row
// tables (configure/), never listed by hand, so a row added to a dialog is a key here.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "configure/control_binding.h"
#include "configure/control_rows.h"
#include "settings/project_settings.h"

namespace zepbc::settings_edit {

// kButton: a push button whose click changes settings (the barcode dialog's Reset); its only
// value is "press", and it shows none.
enum class ValueKind { kCheck, kChoice, kNumber, kText, kButton };

// Which dialog (or which part of the barcode dialog) an entry's control lives in.
enum class Section {
  kTarget,
  kMasterCard,
  kComPort,      // index: 0 primary, 1 secondary
  kTransaction,  // the transaction file dialog
  kDbf,          // the DBF dialog; index: the file 0-4 (-1 for the share box)
  kRfid,
  kBarcode,  // the barcode dialog and everything opened from it
};

// The barcode dialog's parts.
enum class BarcodePart {
  kReaderType,
  kReset,      // the Reset button
  kSlot,       // a grid check box
  kParameter,  // a row of a parameter, scanner or option dialog
  kCoupon,     // a check box of "Coupon Code Parameters"
};

// How a parameter dialog is opened from the barcode dialog.
enum class Opener { kConfigButton, kScannerButton, kOptionButton };

// A length row stands for three controls: the mode (1D) or option (2D), and two fields.
enum class LengthPart { kNone, kOption, kFirst, kSecond };

// The control behind an entry. Only the members of its section are set.
struct Control {
  Section section;
  int index = 0;
  const configure::ControlBinding* binding = nullptr;  // config dialogs: the row, or null for the
                                                       // controls outside the tables
  int boxId = 0;                                       // config dialogs: the id of a box outside the tables
  BarcodePart part = BarcodePart::kReaderType;
  bool twoD = false;  // barcode: which reader family's grid and dialogs
  int slot = -1;      // barcode: the grid slot (kSlot, and the Config button that opens a dialog)
  Opener opener = Opener::kConfigButton;
  const configure::DialogTemplate* dialog = nullptr;  // kParameter
  std::size_t row = 0;                                // kParameter: the row of `dialog`
  LengthPart length = LengthPart::kNone;
  bool couponUpcA = false;  // kCoupon: the UPC-A box, else the EAN-13 box
};

struct SettingEntry {
  std::string key{};
  std::string_view dialog{};       // the dialog's template name
  std::string_view dialogTitle{};  // its title
  std::string group{};             // the group box or grid the control stands in, as shown
  std::string label{};             // the control's text or the label in front of it, as shown
  ValueKind kind = ValueKind::kCheck;
  std::vector<std::string> items{};  // kChoice: the item texts, in list order
  int minimum = 0;                 // kNumber: the values the field can end up holding
  int maximum = 0;
  std::size_t maxLength = 0;       // kText
  std::string field{};               // what the control edits in the settings, in words
  Control control{};
};

// The whole schema, generated once per call.
// The schema for a target: its baud rates, the DBF record form it uses.
std::vector<SettingEntry> BuildSchema(settings::TargetTerminal target);

// The entry for `key`, or null.
const SettingEntry* FindSetting(std::span<const SettingEntry> schema, std::string_view key);

// The key part made from a dialog text: mnemonics and parenthesised ranges dropped, lower
// case, runs of anything but letters and digits as one "_" ("Fix data length (1..255)" is
// "fix_data_length").
std::string KeyWord(std::string_view text);
// A dialog text as the dialog shows it ("&Baud rate :" is "Baud rate :", "A && B" is "A & B").
std::string ShownText(std::string_view text);

}  // namespace zepbc::settings_edit
