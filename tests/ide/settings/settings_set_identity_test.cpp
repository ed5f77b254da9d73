// The bytes are the dialogs' bytes: each change the dialog tests drive, made once through the
// dialogs (then saved as the IDE saves) and once with `zepbc settings set` on the same file,
// gives the same settings file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <vector>

#include "barcode/dialog_driver.h"
#include "base/file_io.h"
#include "config/dialog_test_helpers.h"
#include "ide/dialogs/barcode/barcode_dialog.h"
#include "ide/dialogs/config/dbf_file_dialog.h"
#include "ide/dialogs/config/master_card_dialog.h"
#include "ide/dialogs/config/rfid_dialog.h"
#include "ide/dialogs/config/target_dialog.h"
#include "ide/dialogs/config/terminal_com_port_dialog.h"
#include "ide/dialogs/config/transaction_file_dialog.h"
#include "ide/user_interaction.h"
#include "ide/widgets/choice_list.h"
#include "settings/settings_file.h"
#include "settings_edit/settings_file_edit.h"

namespace zepbc::ide {
namespace {

namespace dt = dialog_testing;
namespace bt = testing;
using settings::ProjectSettings;
using settings_edit::SettingChange;

// ---- starting points ----

ProjectSettings Birch() { return {}; }
// The target goes in through ApplyTargetChoice instead of a plain assignment, so the start also
// carries whatever else choosing a target sets.
ProjectSettings Alder() {
  ProjectSettings s;
  settings::ApplyTargetChoice(s, settings::kAlder);
  return s;
}
ProjectSettings Cedar() {
  ProjectSettings s;
  settings::ApplyTargetChoice(s, settings::kCedar);
  return s;
}
// Default settings with just the reader type changed; Birch() above is the same defaults
// untouched.
ProjectSettings Birch2D() {
  ProjectSettings s;
  s.barcode.readerType = barcode::kReader2D;
  return s;
}
// The reader type is set after Cedar() has applied the target. A target choice resets the barcode
// settings, as the second case in the table checks, so the reverse order would lose the 2D reader.
ProjectSettings Cedar2D() {
  ProjectSettings s = Cedar();
  s.barcode.readerType = barcode::kReader2D;
  return s;
}

// ---- driving the dialogs ----

// A Configure dialog over the settings: `drive` works its controls, then OK.
template <class Dialog, class... Extra>
void InDialog(ProjectSettings& settings, const std::function<void(Dialog&)>& drive, const Extra&... extra) {
  // The extra arguments follow the settings into the dialog's constructor; the COM port cases use
  // this to say which port is meant.
  Dialog dialog(settings, extra...);
  drive(dialog);
  // OK is pressed even when `drive` does nothing. Two cases pass an empty drive and still expect
  // changed bytes, so there the change comes from OK alone.
  dt::ClickOk(dialog);
}

// The barcode dialog: `drive` works the grid and the dialogs it opens, then OK.
struct Barcode {
  // The dialog is shown, not executed, so control returns here and `drive` can work the grid step
  // by step.
  Barcode(ProjectSettings& settings) : dialog(settings, user, nullptr) { dialog.show(); }
  // Slots count from 0, and what a slot stands for depends on the reader type: slot 3 is
  // Industrial 25 on the 1D reader and EAN-8 on the 2D reader.
  QCheckBox* Check(int slot) { return bt::Control<QCheckBox>(&dialog, kFirstSlotCheckId + slot); }
  // Opens a slot's Config dialog (or a button's) and OKs it after `drive`.
  void Config(int buttonId, const char* name, const std::function<void(QWidget*)>& drive) {
    // Records that the handler ran. A button that opens nothing, or a dialog of another name, then
    // fails here by name and not later as an unexplained byte difference.
    bool opened = false;
    // The handler has to be armed before the click: a modal dialog holds up the click until it
    // closes, so code placed after the click would come too late to work it. The references it
    // captures are valid during that click.
    bt::WhenModal(name, [&](QWidget* d) {
      opened = true;
      drive(d);
      bt::Accept(d);
    });
    bt::Click(bt::Control<QAbstractButton>(&dialog, buttonId));
    EXPECT_TRUE(opened) << name;
  }
  // For the parameter dialogs that belong to a grid slot. Buttons outside the grid, such as 1004
  // for the scanner settings, go to Config with their own id.
  void Slot(int slot, const char* name, const std::function<void(QWidget*)>& drive) {
    Config(kFirstSlotConfigId + slot, name, drive);
  }
  // Declared before `dialog` because members are initialised in this order and the dialog is
  // constructed with `user`; it is also destroyed after the dialog.
  QtUserInteraction user;
  BarcodeDialog dialog;
};

void InBarcodeDialog(ProjectSettings& settings, const std::function<void(Barcode&)>& drive) {
  Barcode open(settings);
  drive(open);
  // Button 1 is the grid's OK. It is clicked once, after the whole drive, so a case may open
  // several parameter dialogs within one session of the grid.
  bt::Click(bt::Control<QAbstractButton>(&open.dialog, 1));
}

void TypeIn(QWidget* dialog, int id, const char* text) { bt::Type(bt::Control<QLineEdit>(dialog, id), text); }
void PickIn(QWidget* dialog, int id, int item) { bt::Pick(bt::Control<QComboBox>(dialog, id), item); }
void ClickIn(QWidget* dialog, int id) { bt::Click(bt::Control<QAbstractButton>(dialog, id)); }
// Items count from 0: in the target list item 2 is Cedar, and in the DBF dialog's file list item 2
// is file 3.
void ListItem(QWidget& dialog, int id, int item) { dt::Control<ChoiceList>(dialog, id)->setCurrentIndex(item); }

// One edit described twice: `drive` makes it through the dialogs and `changes` makes it through
// settings names and values. A new case must keep the two in step, including the order of
// dependent steps.
struct IdentityCase {
  const char* name;
  // A function and not a value, so the settings are built when the test reaches the case.
  std::function<ProjectSettings()> start;
  std::function<void(ProjectSettings&)> drive;
  // A value may be a label or a number, as in "Odd" for the parity and "2" for the flow control.
  // Text a dialog would correct is given raw, so the command has to make the same correction
  // itself.
  std::vector<SettingChange> changes;
};

// clang-format off
const IdentityCase kCases[] = {
    // ---- target and master card ----
    {"target Cedar from a 2D Birch", Birch2D,
     [](ProjectSettings& s) { InDialog<TargetDialog>(s, [](TargetDialog& d) { ListItem(d, 301, 2); }); },
     {{"target", "Cedar"}}},
    {"the same target still resets the barcode settings", Birch2D,
     [](ProjectSettings& s) { InDialog<TargetDialog>(s, [](TargetDialog&) {}); },
     {{"target", "birch"}}},
    {"master card ID cut to twenty characters", Birch,
     [](ProjectSettings& s) {
       // Twenty digits and an X make 21 characters. Both sides get the full text, so both have to
       // drop the X.
       InDialog<MasterCardDialog>(s, [](MasterCardDialog& d) { dt::TypeOver(d, 601, "12345678901234567890X"); });
     },
     {{"master_card_id", "12345678901234567890X"}}},
    // ---- COM ports ----
    {"secondary port baud and flow control",
     [] { ProjectSettings s; s.secondaryPort = {3, 0, 2, 1}; return s; },
     [](ProjectSettings& s) {
       // List 301 is the baud rate, where item 5 is 4800, and list 304 is the flow control, where
       // item 2 is written as "2".
       InDialog<TerminalComPortDialog>(s, [](TerminalComPortDialog& d) { ListItem(d, 301, 5); ListItem(d, 304, 2); },
                                       kSecondaryPortDialog);
     },
     {{"com2.baud_rate", "4800"}, {"com2.flow_control", "2"}}},
    {"primary port keeps undefined stored indexes",
     [] { ProjectSettings s; s.primaryPort = {9, 1, 7, 0}; return s; },
     [](ProjectSettings& s) {
       // Just the data bits are picked. The other stored numbers, among them the 9 and the 7 that
       // match no choice, have to come through OK and through the command alike.
       InDialog<TerminalComPortDialog>(s, [](TerminalComPortDialog& d) { ListItem(d, 302, 0); }, kPrimaryPortDialog);
     },
     {{"com1.data_bits", "7"}}},
    {"Cedar primary port", Cedar,
     [](ProjectSettings& s) {
       InDialog<TerminalComPortDialog>(s, [](TerminalComPortDialog& d) { ListItem(d, 301, 4); ListItem(d, 303, 1); },
                                       kPrimaryPortDialog);
     },
     {{"com1.baud_rate", "9600"}, {"com1.parity", "Odd"}}},
    // ---- transaction files ----
    {"transaction lengths ticked, clamped and cleared",
     [] { ProjectSettings s; s.transactionFiles.fixedLengths = {0, 0, 40, 0, 0, 0}; return s; },
     [](ProjectSettings& s) {
       // File n has tick box 100 + n and length field 400 + n. File 1 is ticked and given 300,
       // file 2 is ticked and left empty, file 3 starts at 40 and gets "5x", and file 4 is ticked,
       // given 77 and unticked again. The command gives 300 for the first and 0 for the other
       // three.
       InDialog<TransactionFileDialog>(s, [](TransactionFileDialog& d) {
         dt::Click(d, 101);
         dt::TypeOver(d, 401, "300");
         dt::Click(d, 102);
         dt::Control<QLineEdit>(d, 402)->clear();
         dt::TypeOver(d, 403, "5x");
         dt::Click(d, 104);
         dt::TypeOver(d, 404, "77");
         dt::Click(d, 104);
       });
     },
     {{"transaction[1].fix_data_length", "300"}, {"transaction[2].fix_data_length", "0"},
      {"transaction[3].fix_data_length", "0"}, {"transaction[4].fix_data_length", "0"}}},
    {"transaction files on the SD card", Birch,
     [](ProjectSettings& s) {
       // The SD card box of file n is 106 + n, so 107 is file 1 and 109 is file 3.
       InDialog<TransactionFileDialog>(s, [](TransactionFileDialog& d) { dt::Click(d, 107); dt::Click(d, 109); });
     },
     {{"transaction[1].sd_card", "on"}, {"transaction[3].sd_card", "on"}}},
    {"Alder clears SD choices an earlier target made",
     [] { ProjectSettings s = Alder(); s.transactionFiles.transactionSdMask = 0x05; return s; },
     [](ProjectSettings& s) { InDialog<TransactionFileDialog>(s, [](TransactionFileDialog&) {}); },
     {{"transaction[2].fix_data_length", "0"}}},
    {"Cedar transaction pairs and the share flag",
     [] {
       ProjectSettings s = Cedar2D();
       // Index 4 is file 5. The leading 1 is its SD card choice, which is why one click on box 111
       // below turns it off.
       s.transactionFiles.cedarPairs[4] = {1, 100};
       return s;
     },
     [](ProjectSettings& s) {
       // Box 111 goes off for file 5 and 107 goes on for file 1. Box 113 is the share flag, which
       // a single click turns off, so it starts ticked.
       InDialog<TransactionFileDialog>(s, [](TransactionFileDialog& d) {
         dt::Click(d, 111);
         dt::Click(d, 107);
         dt::Click(d, 113);
       });
     },
     {{"transaction[5].sd_card", "off"}, {"transaction[1].sd_card", "on"},
      {"transaction.share_file_space_with_other_applications", "off"}}},
    // ---- DBF files ----
    {"DBF keys normalised at OK", Birch,
     [](ProjectSettings& s) {
       // Field 601 is the record length and 602 the number of index files. Index file n has its
       // key offset in 601 + 2n and its key length in 602 + 2n, so 605 and 606 belong to index
       // file 2. The first key stays 0/0 while the second and third are filled, which gives OK a
       // gap to normalise.
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) {
         dt::TypeOver(d, 601, "12");
         dt::TypeOver(d, 602, "3");
         dt::TypeOver(d, 603, "0");
         dt::TypeOver(d, 604, "0");
         dt::TypeOver(d, 605, "10");
         dt::TypeOver(d, 606, "5");
         dt::TypeOver(d, 607, "20");
         dt::TypeOver(d, 608, "4");
       });
     },
     {{"dbf[1].record_length", "12"}, {"dbf[1].create_index_file", "3"},
      {"dbf[1].index_file[1].key_offset", "0"}, {"dbf[1].index_file[1].key_length", "0"},
      {"dbf[1].index_file[2].key_offset", "10"}, {"dbf[1].index_file[2].key_length", "5"},
      {"dbf[1].index_file[3].key_offset", "20"}, {"dbf[1].index_file[3].key_length", "4"}}},
    {"DBF record length and index counts corrected while typed", Birch,
     [](ProjectSettings& s) {
       // The dialog corrects these fields during typing, while the command receives 400 and 4
       // whole; both must end at the same stored numbers.
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) { dt::TypeOver(d, 601, "400"); dt::TypeOver(d, 602, "4"); });
     },
     {{"dbf[1].record_length", "400"}, {"dbf[1].create_index_file", "4"}}},
    {"Cedar DBF key clamped in file 3",
     [] { ProjectSettings s = Cedar(); s.dbf17[2] = {0, 100, 5, {}, {}}; return s; },
     [](ProjectSettings& s) {
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) {
         // The file is selected first because the fields below apply to the file chosen in this
         // list.
         ListItem(d, 301, 2);
         // Fields 611 and 612 are the key of index file 5, since 601 + 2 * 5 = 611. The key is
         // typed before the count goes from 5 to 6, and the changes keep that order.
         dt::TypeOver(d, 611, "251");
         dt::TypeOver(d, 612, "7");
         dt::TypeOver(d, 602, "6");
       });
     },
     {{"dbf[3].index_file[5].key_offset", "251"}, {"dbf[3].index_file[5].key_length", "7"},
      {"dbf[3].create_index_file", "6"}}},
    {"DBF SD choices back into the count bytes",
     [] {
       ProjectSettings s;
       // The high bit of the count byte is the SD card choice and the low bits are the number of
       // index files: 0x81 is one index file on the card, 0x01 one index file without it. The
       // clicks below swap this, so file 1 goes to 0x01 and file 4 to 0x81.
       s.dbf8[0] = {10, 0x81, {{{1, 2}, {}, {}}}};
       s.dbf8[3] = {10, 0x01, {{{3, 4}, {}, {}}}};
       return s;
     },
     [](ProjectSettings& s) {
       // Box 101 acts on the selected file, so it is clicked once for file 1, shown at the start,
       // and once more after item 3 selects file 4. Box 102 is the share flag, which is not tied
       // to a file.
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) {
         dt::Click(d, 101);
         ListItem(d, 301, 3);
         dt::Click(d, 101);
         dt::Click(d, 102);
       });
     },
     {{"dbf[1].create_files_on_sd_card", "off"}, {"dbf[4].create_files_on_sd_card", "on"},
      {"dbf.share_file_space_with_other_applications", "off"}}},
    {"Cedar DBF SD choice in its own byte",
     [] { ProjectSettings s = Cedar(); s.dbf17[1] = {1, 10, 0, {}, {}}; return s; },
     [](ProjectSettings& s) {
       // Here the SD card choice is the record's first byte and not a bit of the count. File 2
       // starts with 1 there and is turned off; file 5 starts without it and is turned on.
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) {
         ListItem(d, 301, 1);
         dt::Click(d, 101);
         ListItem(d, 301, 4);
         dt::Click(d, 101);
       });
     },
     {{"dbf[2].create_files_on_sd_card", "off"}, {"dbf[5].create_files_on_sd_card", "on"}}},
    {"Alder DBF keeps a stored SD bit",
     [] { ProjectSettings s = Alder(); s.dbf8[1] = {10, 0x80, {}}; return s; },
     [](ProjectSettings& s) {
       // Only the record length of file 2 is edited, from 10 to 20. The stored 0x80 in its count
       // byte has to survive on both sides although no step touches it.
       InDialog<DbfFileDialog>(s, [](DbfFileDialog& d) { ListItem(d, 301, 1); dt::TypeOver(d, 601, "20"); });
     },
     {{"dbf[2].record_length", "20"}}},
    // ---- RFID ----
    {"RFID numbers corrected and tag types",
     [] { ProjectSettings s = Cedar(); s.rfid = {0x05, 0x20, 10, 20, 30, {1, 2, 3}}; return s; },
     [](ProjectSettings& s) {
       // The start bytes get 300 and the letter "a", which the command takes as 300 and 0. The
       // reading mask 0x05 has bit 0 set and bit 1 clear, in line with box 101 going off and box
       // 102 going on; box 110 belongs to the writing tags.
       InDialog<RfidDialog>(s, [](RfidDialog& d) {
         dt::TypeOver(d, 601, "300");
         dt::TypeOver(d, 602, "a");
         dt::TypeOver(d, 603, "64");
         dt::Click(d, 101);
         dt::Click(d, 102);
         dt::Click(d, 110);
       });
     },
     {{"rfid.rfid_reading.start_byte", "300"}, {"rfid.rfid_writing.start_byte", "0"},
      {"rfid.rfid_reading.max_len", "64"}, {"rfid.rfid_reading.iso_15693", "off"},
      {"rfid.rfid_reading.tagit", "on"}, {"rfid.rfid_writing.iso_14443a", "on"}}},
    // ---- the barcode grid ----
    {"1D grid: Italy Pharmacode on, Code 128 off", Birch,
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { bt::Click(b.Check(1)); bt::Click(b.Check(23)); }); },
     {{"barcode.1d.italy_pharmacode", "on"}, {"barcode.1d.code_128", "off"}}},
    {"1D grid: Code 128 without its family bit is written off",
     [] { ProjectSettings s; barcode::SetField(s.barcode, barcode::BarcodeField::k1DCode128Family, 0); return s; },
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode&) {}); },
     {{"barcode.1d.code_39", "on"}}},
    {"reader type switched to the 2D reader", Birch,
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { bt::Pick(bt::Control<QComboBox>(&b.dialog, 301), 1); }); },
     {{"barcode.reader_type", "2D Reader"}}},
    {"Bookland EAN follows EAN-13",
     [] { ProjectSettings s = Birch2D(); barcode::SetField(s.barcode, barcode::BarcodeField::k2DBooklandEan, 1); return s; },
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { bt::Click(b.Check(4)); bt::Click(b.Check(4)); }); },
     {{"barcode.2d.ean_13", "off"}, {"barcode.2d.ean_13", "on"}}},
    {"picking the 2D reader again keeps type 3",
     [] { ProjectSettings s; s.barcode.readerType = barcode::kReader2DBasic; return s; },
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { bt::Pick(bt::Control<QComboBox>(&b.dialog, 301), 1); bt::Click(b.Check(0)); }); },
     {{"barcode.reader_type", "2D Reader"}, {"barcode.2d.upc_a", "off"}}},
    {"Reset on an Alder, the file-space flag too",
     [] {
       ProjectSettings s = Alder();
       // These two bytes give Reset something to undo. A start that already equals the reset state
       // would fail the test's last check.
       s.barcode.block1D[0] = 0x00;
       s.barcode.block1D[23] = 1;
       return s;
     },
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { ClickIn(&b.dialog, 593); }); },
     {{"barcode.reset", "press"}}},
    {"Reset returns a Cedar to the 1D reader, then a grid click",
     [] { ProjectSettings s = Cedar2D(); s.barcode.block2D[43] = 0xFF; return s; },
     [](ProjectSettings& s) { InBarcodeDialog(s, [](Barcode& b) { ClickIn(&b.dialog, 593); bt::Click(b.Check(1)); }); },
     {{"barcode.reset", "press"}, {"barcode.1d.italy_pharmacode", "on"}}},
    // ---- parameter dialogs ----
    {"1D length pair put in order", Birch,
     [](ProjectSettings& s) {
       // The slot's own box is not ticked, so the changes name the two lengths and no on/off
       // setting: the parameters can be edited while the symbology is off.
       InBarcodeDialog(s, [](Barcode& b) {
         b.Slot(3, "Industrial25Dlg", [](QWidget* d) { TypeIn(d, 601, "5"); TypeIn(d, 602, "20"); });
       });
     },
     {{"barcode.1d.industrial_25.length_1", "5"},
      {"barcode.1d.industrial_25.length_2", "20"}}},
    {"1D MSI lengths corrected", Birch,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         bt::Click(b.Check(7));
         // The second length is typed before the first, and the changes list length_2 before
         // length_1 as well. Where correcting one length can depend on the other, the order
         // belongs to the case.
         b.Slot(7, "MSIDlg", [](QWidget* d) { TypeIn(d, 602, "200"); TypeIn(d, 601, "9"); });
       });
     },
     {{"barcode.1d.msi", "on"}, {"barcode.1d.msi.length_2", "200"}, {"barcode.1d.msi.length_1", "9"}}},
    {"1D fixed length and start/stop radios", Birch,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         bt::Click(b.Check(5));
         b.Slot(5, "Matrix25Dlg", [](QWidget* d) {
           // The two radio clicks stand for two separate settings, the length option and the
           // start/stop selection, so the second click must not undo the first.
           ClickIn(d, 404);
           ClickIn(d, 403);
           TypeIn(d, 601, "8");
           TypeIn(d, 602, "12");
         });
       });
     },
     {{"barcode.1d.matrix_25", "on"}, {"barcode.1d.matrix_25.length_option", "Fixed Length"},
      {"barcode.1d.matrix_25.start_stop_selection", "2"}, {"barcode.1d.matrix_25.length_1", "8"},
      {"barcode.1d.matrix_25.length_2", "12"}}},
    {"Codabar start/stop set", Birch,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) { b.Slot(6, "CodabarDlg", [](QWidget* d) { ClickIn(d, 405); }); });
     },
     {{"barcode.1d.codabar.start_stop_character", "ABCD / TN*E"}}},
    {"GS1-128 Transmit Code ID is the inverted bit", Birch,
     [](ProjectSettings& s) {
       // One click from the defaults gives "off", so the box starts ticked. Because the stored bit
       // is inverted, unticking the box sets the bit.
       InBarcodeDialog(s, [](Barcode& b) { b.Slot(24, "EAN128DLG", [](QWidget* d) { ClickIn(d, 101); }); });
     },
     {{"barcode.1d.gs1_128.transmit_code_id", "off"}}},
    {"1D scanner time-out corrected and redundancy", Birch,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         // Button 1004 opens this dialog while the 1D reader is chosen and BARCODESCANNERDLG_2D
         // while the 2D reader is.
         b.Config(1004, "BARCODESCANNERDLG", [](QWidget* d) { TypeIn(d, 601, "300"); PickIn(d, 702, 3); });
       });
     },
     {{"barcode.1d.scanner.port_1.time_out", "300"}, {"barcode.1d.scanner.port_1.read_redundancy", "3"}}},
    {"2D length option Two Lengths then typed", Birch2D,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         // The length option is picked before the lengths are typed, and the changes follow the
         // same order, so the lengths are entered with Two Lengths already in force.
         b.Slot(9, "dlg445", [](QWidget* d) { PickIn(d, 301, 2); TypeIn(d, 401, "4"); TypeIn(d, 402, "130"); });
       });
     },
     {{"barcode.2d.code_39.length_option", "Two Lengths"}, {"barcode.2d.code_39.length_1", "4"},
      {"barcode.2d.code_39.length_2", "130"}}},
    {"2D MSI lengths bounded on leaving", Birch2D,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         bt::Click(b.Check(17));
         b.Slot(17, "dlg430", [](QWidget* d) {
           auto* first = bt::Control<QLineEdit>(d, 401);
           bt::Type(first, "2");
           // The bounds are applied when the focus leaves the field, so typing alone would not
           // trigger them. The move to the second field comes before its 45 is typed.
           bt::LeaveField(first, bt::Control<QLineEdit>(d, 402));
           TypeIn(d, 402, "45");
         });
       });
     },
     {{"barcode.2d.msi", "on"}, {"barcode.2d.msi.length_1", "2"}, {"barcode.2d.msi.length_2", "45"}}},
    {"2D scanner Test Mode", Birch2D,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) { b.Config(1004, "BARCODESCANNERDLG_2D", [](QWidget* d) { PickIn(d, 302, 3); }); });
     },
     {{"barcode.2d.scanner.reader_settings.scan_mode", "3"}}},
    {"2D option dialog: postal codes", Birch2D,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) { b.Config(541, "dlg431", [](QWidget* d) { ClickIn(d, 101); ClickIn(d, 104); }); });
     },
     {{"barcode.2d.postal_codes.us_postnet", "off"}, {"barcode.2d.postal_codes.uk_postal", "off"}}},
    {"UPC-A preamble with the country code", Cedar2D,
     [](ProjectSettings& s) {
       // Item 2 of the preamble list is the choice the command names by its label.
       InBarcodeDialog(s, [](Barcode& b) { b.Slot(0, "dlg436", [](QWidget* d) { PickIn(d, 301, 2); }); });
     },
     {{"barcode.2d.upc_a.upc_a_preamble", "System Character & Country Code"}}},
    {"supplementals shared by the UPC/EAN dialogs", Birch2D,
     [](ProjectSettings& s) {
       // The setting is changed through the EAN-8 dialog alone. Since whole files are compared, a
       // byte shared with the other UPC/EAN dialogs has to match too.
       InBarcodeDialog(s, [](Barcode& b) { b.Slot(3, "dlg452", [](QWidget* d) { PickIn(d, 301, 1); }); });
     },
     {{"barcode.2d.ean_8.decode_supplementals", "1"}}},
    // ---- the coupon flow ----
    {"UPC-A coupons with the country code preamble: warned, preamble changed",
     [] {
       ProjectSettings s = Birch2D();
       // Starting with the country code preamble is what makes the coupon dialog warn; the case
       // below, from the defaults, meets no such message.
       barcode::WritePreamble(s.barcode.block2D, barcode::PreambleSymbology::kUpcA,
                              barcode::Preamble::kSystemCharacterAndCountryCode);
       return s;
     },
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         bt::Click(b.Check(21));
         bt::WhenModal("dlg110", [](QWidget* parameters) {
           // The message box is matched without a name and armed before the clicks, since it holds
           // up the click that raises it until it is answered.
           bt::WhenModal({}, [](QWidget* box) { bt::Answer(box, QMessageBox::Ok); });
           ClickIn(parameters, 1008);
           ClickIn(parameters, 1009);
           // Accepting dlg110 opens dlg111, so its handler must be in place before the accept on
           // the next line.
           bt::WhenModal("dlg111", bt::Accept);
           bt::Accept(parameters);
         });
         // Clicked directly and not through Slot: the handler above accepts dlg110 itself, and
         // Slot would accept it a second time.
         bt::Click(bt::Control<QAbstractButton>(&b.dialog, kFirstSlotConfigId + 21));
       });
     },
     {{"barcode.2d.coupon_code", "on"}, {"barcode.2d.coupon_code.upc_a_coupon_code", "on"},
      {"barcode.2d.coupon_code.ean_13_coupon_code", "off"}}},
    {"both coupon types from the defaults", Birch2D,
     [](ProjectSettings& s) {
       InBarcodeDialog(s, [](Barcode& b) {
         bt::Click(b.Check(21));
         // No message box handler is armed, because the default preamble raises no warning; dlg111
         // still follows the accept.
         bt::WhenModal("dlg110", [](QWidget* parameters) {
           bt::WhenModal("dlg111", bt::Accept);
           bt::Accept(parameters);
         });
         bt::Click(bt::Control<QAbstractButton>(&b.dialog, kFirstSlotConfigId + 21));
       });
     },
     {{"barcode.2d.coupon_code", "on"}, {"barcode.2d.coupon_code.upc_a_coupon_code", "on"}}},
};
// clang-format on

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  const settings::SettingsFileLoad load = settings::LoadSettingsFile(path);
  // EXPECT and not ASSERT, because the fatal form needs a function returning void. After a failed
  // load the bytes are still returned and the caller carries on.
  EXPECT_EQ(load.state, settings::SettingsFileLoad::State::kLoaded) << path;
  return load.bytes;
}

// "offset: a/b" for each byte that differs, or empty.
std::string Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Files of different length are reported by size alone. This also keeps the loop below from
  // reading past the end of a shorter `b`.
  if (a.size() != b.size()) return std::to_string(a.size()) + " bytes / " + std::to_string(b.size()) + " bytes";
  std::string text;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Bytes are printed as decimal numbers: 0 in `a` against 255 in `b` at offset 12 gives "12:
    // 0/255".
    if (a[i] != b[i]) text += std::to_string(i) + ": " + std::to_string(a[i]) + "/" + std::to_string(b[i]) + "  ";
  }
  return text;
}

TEST(SettingsSetIdentity, EveryDialogCaseGivesTheDialogsBytes) {
  const std::filesystem::path folder = std::filesystem::path(ZEPBC_BINARY_DIR) / "settings_set_identity";
  // Files left by an earlier run are removed first, so a read cannot pick up an old result.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  int index = 0;
  for (const IdentityCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A separate numbered file for each case, which stays on disk after the run for a look at a
    // failing one.
    const std::filesystem::path file = folder / ("case" + std::to_string(index++) + ".ini");
    ProjectSettings start = c.start();
    // The ASSERT checks end the whole test at the first broken step, while the comparisons at the
    // end of the loop use EXPECT and let the remaining cases run.
    ASSERT_TRUE(settings::WriteSettingsFile(file, start).ok());
    const std::vector<std::uint8_t> before = FileBytes(file);

    // The IDE: open the program (its settings file), run the dialogs, save.
    ProjectSettings opened;
    // The dialogs work on settings read back from the file's bytes, not on `start`, so both sides
    // begin from what the file really holds.
    ASSERT_EQ(settings::ReadProgramSettings(before, opened), settings::ProgramSettingsStatus::kApplied);
    c.drive(opened);
    // The dialogs' result is encoded in memory and not saved, so the file still has its starting
    // bytes when the command's changes are applied to it.
    const std::vector<std::uint8_t> dialogs = settings::EncodeSettingsFile(opened);

    std::vector<std::string> notes;
    // All changes of a case go in with one call, in the order listed. That matters for lists such
    // as EAN-13 "off" then "on", where the last value equals the first state.
    const base::Status set = settings_edit::ApplySettingChanges(file, c.changes, notes);
    ASSERT_TRUE(set.ok()) << set.message();
    const std::vector<std::uint8_t> written = FileBytes(file);
    // The arguments are in the order the message names them: in "12: 0/255" the command wrote 0
    // and the dialogs gave 255.
    EXPECT_EQ(Differences(written, dialogs), "") << "offset: set / dialogs";
    // Guards against an empty match: if a drive missed its control and the changes did nothing
    // either, the two results would be equal and the check above would pass.
    EXPECT_NE(dialogs, before) << "the case changes nothing, so it shows nothing";
  }
}

}  // namespace
}  // namespace zepbc::ide
