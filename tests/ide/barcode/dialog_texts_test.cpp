// The texts the barcode dialogs show, written out here letter for letter and
// compared with the widgets, so a text changed in a dialog table cannot slip
// through unnoticed.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <map>
#include <string>

#include "barcode/dialog_driver.h"
#include "configure/barcode_grid.h"
#include "ide/dialogs/configure_names.h"
#include "ide/dialogs/barcode/parameter_dialog.h"

namespace zepbc::ide {
namespace {

using namespace zepbc::ide::testing;

// One dialog of a table over default blocks, with the control a case names.
template <class Widget>
struct ControlOf {
  // `settings` is initialised before `dialog`, which is handed it here. The control is looked up
  // in the body because it exists only once the dialog has been built. Null is passed where a
  // caller could supply coupon flags.
  ControlOf(const DialogTemplate& dialogTemplate, int id) : dialog(dialogTemplate, settings, nullptr, nullptr) {
    widget = Control<Widget>(&dialog, id);
  }
  // The id is passed in again because the struct does not keep it. The result, such as "dlg445
  // id501", tells a failing table row apart from the others.
  std::string Where(int id) const { return dialog.objectName().toStdString() + " id" + std::to_string(id); }
  // This must stay declared before `dialog`: members are built in this order and destroyed in
  // reverse, so the settings exist for as long as the dialog that works on them.
  barcode::BarcodeSettings settings;
  ParameterDialog dialog;
  // Stays null when the dialog has no child of this type and id. Control records the failure but
  // lets the test go on, so callers must check before using it.
  Widget* widget = nullptr;
};

TEST(DialogTexts, EveryDialogHasItsTemplateNameAndTitle) {
  // The object name is the key because titles are not unique: "Code 39 Parameters" belongs to both
  // Code39Dlg and dlg445, and "Barcode Scanner settings" to both scanner dialogs.
  const std::map<std::string, std::string> titles = {
      {"Code39Dlg", "Code 39 Parameters"},
      {"ItalyPharmaDlg", "Italy Pharmacode Parameters"},
      {"FrenchPharmaDlg", "French Pharmacode Parameters"},
      {"Industrial25Dlg", "Industrial 25 Parameters"},
      {"Interleave25Dlg", "Interleave 25 Parameters"},
      {"Matrix25Dlg", "Matrix 25 Parameters"},
      {"CodabarDlg", "Codabar Parameters"},
      {"MSIDlg", "MSI Parameters"},
      {"PlesseyDlg", "Plessey Parameters"},
      {"RSS14Dlg", "GS1 Databar Parameters"},
      {"RSS14LimitedDlg", "GS1 Databar Limited Parameters"},
      {"RSS14ExpandedDlg", "GS1 Databar Expanded Parameters"},
      {"UPCEDlg", "UPCE Parameters"},
      {"EAN8Dlg", "EAN 8 Parameters"},
      {"EAN13Dlg", "EAN 13 Parameters"},
      {"TelepenDlg", "Telepen Parameters"},
      {"EAN128DLG", "GS1-128 (EAN128) Parameters"},
      {"COOP25DLG", "Coop 25 Parameters"},
      {"dlg436", "UPC-A Parameters"},
      {"dlg440", "UPC-E Parameters"},
      {"dlg438", "UPC-E1 Parameters"},
      {"dlg452", "EAN-8 Parameters"},
      {"dlg580", "EAN13 Parameters"},
      {"dlg592", "Bookland EAN Parameters"},
      {"dlg445", "Code 39 Parameters"},
      {"dlg447", "Code 93 Parameters"},
      {"CodaBarDlg_2D", "Codabar Parameters"},
      {"dlg450", "Industrial 25 Parameters"},
      {"dlg427", "Interleaved 25 Parameters"},
      {"dlg434", "GS1 Databar-14/Limited Parameters"},
      {"dlg430", "MSI Parameters"},
      {"dlg443", "Code 11 Parameters"},
      {"dlg590", "Matrix 25 Parameters"},
      {"BARCODESCANNERDLG", "Barcode Scanner settings"},
      {"BARCODESCANNERDLG_2D", "Barcode Scanner settings"},
      {"dlg431", "Postal Code Parameters"},
      {"dlg448", "Composite Parameters"},
      {"dlg591", "2D Symbologies Parameters"},
      {"dlg428", "Macro PDF Parameters"},
  };
  const std::vector<const DialogTemplate*> all = AllParameterDialogs();
  // The loop below looks up only the dialogs it is given, so one dropped from AllParameterDialogs
  // would go unnoticed without this count.
  EXPECT_EQ(all.size(), titles.size());
  for (const DialogTemplate* dialogTemplate : all) {
    barcode::BarcodeSettings settings;
    ParameterDialog dialog(*dialogTemplate, settings, nullptr, nullptr);
    const std::string name = dialog.objectName().toStdString();
    SCOPED_TRACE(name);
    // map::at throws on an unknown key, so a dialog without an entry has to stop the test before
    // the title is compared.
    ASSERT_EQ(titles.count(name), 1u);
    EXPECT_EQ(dialog.windowTitle().toStdString(), titles.at(name));
  }
}

TEST(DialogTexts, GridSlotsAreLabelledForEachReaderFamily) {
  // The position in the array is the slot number. A label too many does not compile, and a label
  // too few leaves a null pointer at the end, so a change of kSlotCount has to be matched here.
  const char* const labels1D[kSlotCount] = {"Code 39",
                                            "Italy Pharmacode",
                                            "French Pharmacode",
                                            "Industrial 25",
                                            "Interleaved 25",
                                            "Matrix 25",
                                            "Codabar",
                                            "MSI",
                                            "Plessey",
                                            "GS1 Databar-14",
                                            "GS1 Databar Limited",
                                            "GS1 Databar Expand",
                                            "UPCE",
                                            "UPCE Addon 2",
                                            "UPCE Addon 5",
                                            "EAN8",
                                            "EAN8 Addon 2",
                                            "EAN8 Addon 5",
                                            "EAN13 / UPCA",
                                            "EAN13 Addon 2",
                                            "EAN13 Addon 5",
                                            "Telepen",
                                            "Code 93",
                                            "Code 128",
                                            "GS1-128 (EAN128)",
                                            "Coop 25",
                                            "ISBT 128"};
  // kLast2D is the last slot number in use, not a count, hence the + 1 here and the <= in the loop
  // below. The same label can sit in another slot than for the 1D reader: "Code 39" is slot 0
  // there and slot 9 here.
  const char* const labels2D[slot::kLast2D + 1] = {"UPC-A",
                                                   "UPC-E",
                                                   "UPC-E1",
                                                   "EAN-8",
                                                   "EAN-13",
                                                   "Bookland EAN",
                                                   "Code 128",
                                                   "GS1-128 (EAN128)",
                                                   "ISBT 128",
                                                   "Code 39",
                                                   "Code 93",
                                                   "Codabar",
                                                   "Industrial 25",
                                                   "Interleaved 25",
                                                   "GS1 Databar-14",
                                                   "GS1 Databar Limited",
                                                   "GS1 Databar Expanded",
                                                   "MSI",
                                                   "Code 11",
                                                   "Matrix 25",
                                                   "Chinese 25",
                                                   "Coupon Code"};
  barcode::BarcodeSettings settings;
  // One grid is loaded three times, so each Load has to replace the labels of the one before: slot
  // 0 goes from "Code 39" to "UPC-A".
  BarcodeGrid grid;
  grid.Load(settings);
  // Default settings give the 1D labels, as no reader type has been set yet.
  for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(grid.Slot(i).label, labels1D[i]) << i;
  // Both 2D reader types must show the same labels. Slots above kLast2D are not compared for them.
  for (barcode::ReaderType type : {barcode::kReader2D, barcode::kReader2DBasic}) {
    settings.readerType = type;
    grid.Load(settings);
    for (int i = 0; i <= slot::kLast2D; ++i) EXPECT_EQ(grid.Slot(i).label, labels2D[i]) << i;
  }
}

// Texts that are easy to "tidy" by mistake: double spaces, a trailing space,
// "&" shown through a doubled mnemonic sign, and colons with or without a space
// before them.
TEST(DialogTexts, ControlTextsKeepTheirExactSpelling) {
  struct Case {
    const DialogTemplate* dialog;
    int id;
    const char* text;
  };
  // An id means something only together with its dialog: 403 is "Modulo 11 && 10" in the MSI
  // dialog and "abcd / tn*e" in the Codabar one.
  const Case cases[] = {
      {&dialogs1d::kUpcEDlg, 105, "Enable UPC-E1 Triple Check "},
      {&dialogs1d::kMsiDlg, 403, "Modulo 11 && 10"},
      {&dialogs1d::kCodabarDlg, 403, "abcd / tn*e"},
      {&dialogs1d::kCodabarDlg, 405, "ABCD / TN*E"},
      {&dialogs1d::kIndustrial25Dlg, 402, "Interleave 25"},
      {&dialogs1d::kIndustrial25Dlg, 405, "Max / Min Length"},
      {&dialogs1d::kIndustrial25Dlg, 501, "Max Length :"},
      {&dialogs1d::kEan13Dlg, 103, "Transmit EAN 13 Check Digit"},
      {&dialogs1d::kTelepenDlg, 402, "AIM Telepen"},
      {&dialogs2d::kCode39Dlg, 501, "Max Length :"},
      {&dialogs2d::kCode39Dlg, 502, "Min Length :"},
      {&dialogs2d::kInterleaved25Dlg, 103, "Convert Interleaved 25 to EAN13"},
      {&dialogs2d::kUpcEDlg, 102, "Convert UPC-E to A"},
      {&dialogs2d::kDataBarDlg, 101, "Convert GS1 Databar-14/Limited to UPC/EAN"},
      {&readerdialogs::kPostalDlg, 109, "USPS 4CB/One Code/Intelligent Mail"},
      {&readerdialogs::kScanner1DDlg, 101, "Read Negative Barcode"},
      {&readerdialogs::kScanner1DDlg, 202, "Scan Mode :"},
      {&readerdialogs::kScanner1DDlg, 204, "Time Out :"},
      {&readerdialogs::kScanner2DDlg, 210, "Focus Mode :"},
      {&readerdialogs::kMacroPdfDlg, 1002, "Macro PDF Escape Characters"},
  };
  for (const Case& c : cases) {
    // The control is looked up as a plain QWidget because a row may name a button or a label; the
    // casts below find out which.
    const ControlOf<QWidget> shown(*c.dialog, c.id);
    SCOPED_TRACE(shown.Where(c.id));
    // This ends the whole test, later rows included, when an id is not found, so one wrong id
    // hides the results of the rows after it.
    ASSERT_NE(shown.widget, nullptr);
    QWidget* control = shown.widget;
    // The text stays empty for a control that is neither a button nor a label. No expected text is
    // empty, so such a control fails the comparison.
    QString text;
    // QAbstractButton::text returns the text as it was set, mnemonic signs included. That is why
    // the MSI row expects "&&" although the user sees a single "&".
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    EXPECT_EQ(text.toStdString(), c.text);
  }
}

TEST(DialogTexts, ListsHoldTheirItemsInOrder) {
  struct Case {
    const DialogTemplate* dialog;
    int id;
    std::vector<const char*> items;
  };
  // Order matters because the dialogs work with item positions. In the 1D scanner list "Continuous
  // Mode" is item 1, and picking it stores 1 in the upper four bits of its byte. The 2D scanner
  // list holds the same modes in a different order, so the two lists cannot be swapped.
  const Case cases[] = {
      {&readerdialogs::kScanner1DDlg,
       701,
       {"Auto Off Mode", "Continuous Mode", "Auto Power Off Mode", "Alternate Mode", "Momentary Mode", "Repeat Mode",
        "Laser Mode", "Test Mode", "Aiming Mode"}},
      {&readerdialogs::kScanner1DDlg, 704, {"No Redundancy", "One Time", "Two Times", "Three Times"}},
      {&readerdialogs::kScanner2DDlg,
       302,
       {"Auto Off Mode", "Laser Mode", "Test Mode", "Aiming Mode", "Continuous Mode", "Alternate Mode"}},
      {&readerdialogs::kScanner2DDlg, 305, {"Far Focus", "Near Focus", "Smart Focus"}},
      {&dialogs2d::kCode93Dlg, 301, {"Any Length", "One Length", "Two Lengths", "Range"}},
      {&dialogs2d::kUpcADlg, 301, {"No Preamble", "System Character", "System Character & Country Code"}},
      {&dialogs2d::kEan13Dlg,
       1910,
       {"Ignore Supplementals", "Decode Only With Supplementals", "Decode With Supplementals"}},
      {&dialogs2d::kMsiDlg,
       303,
       {"Last Check Digit is NOT transmitted", "Both Check Digits are transmitted",
        "Both Check Digits are NOT transmitted"}},
      {&dialogs2d::kBooklandDlg, 1005, {"UPC/EAN-Bookland ISBN 10", "UPC/EAN-Bookland ISBN 13"}},
      {&readerdialogs::kCompositeDlg, 301, {"UPC Never Linked", "UPC Always Linked", "Autodiscriminate UPC Composite"}},
      {&readerdialogs::kSymbologies2DDlg,
       1010,
       {"Do not decode mirrored Data Matrix barcode", "Decode mirrored Data Matrix barcode only",
        "Decode both mirrored and unmirrored"}},
      {&readerdialogs::kMacroPdfDlg,
       301,
       {"Passthrough all symbols", "Buffer all symbols / Transmit macro PDF when complete",
        "Transmit any symbol in set / No particular order"}},
  };
  for (const Case& c : cases) {
    // The search is by type as well as id, so a control with the right id that is not a combo box
    // counts as not found.
    const ControlOf<QComboBox> shown(*c.dialog, c.id);
    SCOPED_TRACE(shown.Where(c.id));
    ASSERT_NE(shown.widget, nullptr);
    const QComboBox* list = shown.widget;
    // The loop below runs up to the list's own count and indexes the expected items with it. A
    // longer list would read past their end, and a shorter one would leave items unchecked, so a
    // mismatch stops here.
    ASSERT_EQ(list->count(), static_cast<int>(c.items.size()));
    // The trace names the dialog and the list; the item number added here completes the position
    // of a wrong text.
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i).toStdString(), c.items[i]) << i;
  }
}

}  // namespace
}  // namespace zepbc::ide
