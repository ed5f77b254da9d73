/*
 * Turns the row tables of the dialogs into one flat list of entries, each with its key, its shown
 * texts, its value range or items, and a Control that leads back to the row behind it. BuildSchema
 * runs a SchemaBuilder through the dialogs in a fixed order. Config dialogs pass through
 * AddBinding, and the barcode dialog's parameter rows through AddDialog and the AddRow overload
 * for their type. Controls that stand in no table are written out by hand. Entries point into the
 * tables instead of copying rows, so the tables must outlive the schema.
 */
#include "settings_edit/setting_schema.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "configure/barcode_grid.h"
#include "configure/barcode_slots.h"
#include "configure/config_dialogs.h"
#include "configure/control_values.h"
#include "configure/length_codings.h"

namespace zepbc::settings_edit {
namespace {

namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;

// Turns a zero-based index into the one-based number used in keys: "dbf" with index 1 is "dbf[2]".
std::string Indexed(std::string_view name, int index) { return std::string(name) + "[" + std::to_string(index + 1) + "]"; }

// With `shown` set, mnemonic marks are taken out, as for radio buttons; list items are passed
// through unchanged, because a list displays "&" as it is.
std::vector<std::string> Texts(std::span<const std::string_view> texts, bool shown) {
  std::vector<std::string> items;
  for (std::string_view text : texts) items.push_back(shown ? ShownText(text) : std::string(text));
  return items;
}

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The smallest and largest value a correction rule lets a field hold.
std::pair<int, int> RuleRange(cf::CorrectionRule rule) {
  // Finds the limits by running the rule on a number at the low end and one far above the high
  // end, so they are not repeated here. This holds for rules that pull a number back into their
  // range.
  return {cf::CorrectField(rule, "0").value, cf::CorrectField(rule, "999999").value};
}

// Collects entries in the order the Add methods are called. Several callers adjust entries.back()
// right after AddBinding, so Add must go on appending at the end.
class SchemaBuilder {
 public:
  std::vector<SettingEntry> entries;

  void Add(SettingEntry entry) { entries.push_back(std::move(entry)); }

  // One row of a Configure dialog's table.
  void AddBinding(std::string key, cf::DialogName dialog, std::string group, const ControlBinding& row, Control control,
                  std::string field) {
    SettingEntry entry{.key = std::move(key), .dialog = dialog.objectName, .dialogTitle = dialog.title,
                       .group = std::move(group), .label = ShownText(row.label), .field = std::move(field),
                       .control = control};
    // Keeps the address of the row itself, so callers must pass a reference into a lasting table
    // and not a temporary copy.
    entry.control.binding = &row;
    switch (row.kind) {
      case ControlKind::kCheckBox:
      case ControlKind::kClearedCheckBox:
        entry.kind = ValueKind::kCheck;
        break;
      case ControlKind::kChoiceList:
        entry.kind = ValueKind::kChoice;
        // The index texts come first and the choices after them, and an item's number is its
        // position in the joined list. Swapping the two would change the meaning of typed indexes.
        entry.items = Texts(row.indexTexts, false);
        for (const cf::Choice& choice : row.choices) entry.items.emplace_back(choice.text);
        break;
      case ControlKind::kNumberEdit:
      case ControlKind::kCheckedNumber:
        entry.kind = ValueKind::kNumber;
        // The lower of the two limits wins: a typed maximum of 999 on a field that holds at most
        // 255 gives 255. The minimum stays at its default of 0.
        entry.maximum = static_cast<int>(std::min(row.typedMaximum, cf::FieldMaximum(row)));
        break;
    }
    Add(std::move(entry));
  }

  void AddTarget() {
    SettingEntry entry{.key = "target", .dialog = cf::kTargetDialogName.objectName,
                       .dialogTitle = cf::kTargetDialogName.title, .label = ShownText(cf::kTargetListLabel),
                       .kind = ValueKind::kChoice, .field = "target terminal model", .control = {Section::kTarget}};
    for (const language::TerminalModel& model : language::kTerminalModels) entry.items.emplace_back(model.name);
    Add(std::move(entry));
  }

  // Added for all targets, even those whose settings hold no such ID; whether it applies is
  // decided later by AvailabilityOf.
  void AddMasterCard() {
    Add({.key = "master_card_id", .dialog = cf::kMasterCardDialogName.objectName,
         .dialogTitle = cf::kMasterCardDialogName.title, .label = ShownText(cf::kMasterCardLabel),
         .kind = ValueKind::kText, .maxLength = st::MasterCardId::kTextSize, .field = "master card ID",
         .control = {Section::kMasterCard}});
  }

  // Both ports are built from the same row table and differ only in key prefix, dialog and control
  // index, so a row added to the table appears under com1 and com2 alike.
  void AddComPorts(st::TargetTerminal target) {
    const cf::DialogName dialogs[] = {cf::kPrimaryPortDialogName, cf::kSecondaryPortDialogName};
    for (int port = 0; port < 2; ++port) {
      for (const ControlBinding& row : cf::kComPortFields) {
        const std::string name = "com" + std::to_string(port + 1);
        AddBinding(name + "." + KeyWord(row.label), dialogs[port], "", row, {Section::kComPort, port},
                   std::string(port == 0 ? "primary" : "secondary") + " COM port byte " + std::to_string(row.byte));
        // The baud rates depend on the target, so the items AddBinding took from the table are
        // replaced in the entry it has just appended.
        if (row.id == cf::kBaudListId) entries.back().items = Texts(st::BaudTexts(target), false);
      }
    }
  }

  // The table holds the data length rows of all files first, then their SD card rows, then one row
  // for the whole dialog. File 0 therefore uses rows 0 and kFiles, and the last row gets index -1
  // because it belongs to no single file.
  void AddTransactionFiles() {
    namespace d = cf::transaction_dialog;
    const auto& rows = cf::kTransactionFileFields;
    for (int file = 0; file < d::kFiles; ++file) {
      const std::string name = Indexed("transaction", file);
      const std::string group = "#" + std::to_string(file + 1);
      AddBinding(name + "." + KeyWord(rows[file].label), cf::kTransactionFileDialogName, group, rows[file],
                 {Section::kTransaction, file}, "fixed data length of transaction file " + std::to_string(file + 1));
      AddBinding(name + "." + KeyWord(rows[d::kFiles + file].label), cf::kTransactionFileDialogName, group,
                 rows[d::kFiles + file], {Section::kTransaction, file},
                 "transaction file " + std::to_string(file + 1) + " on the SD card");
    }
    AddBinding("transaction." + KeyWord(rows.back().label), cf::kTransactionFileDialogName, "", rows.back(),
               {Section::kTransaction, -1}, "file-space flag");
  }

  void AddDbfFiles(st::TargetTerminal target) {
    namespace d = cf::dbf_dialog;
    const std::span<const ControlBinding> rows = cf::DbfFieldsFor(target);
    for (int file = 0; file < static_cast<int>(st::kDbfFileCount); ++file) {
      const std::string name = Indexed("dbf", file);
      const std::string group = std::string(d::kFileListLabel) + " " + std::string(d::kFileTexts[file]);
      const std::string record = "DBF file " + std::to_string(file + 1) + " ";
      AddBinding(name + "." + KeyWord(rows[0].label), cf::kDbfFileDialogName, group, rows[0], {Section::kDbf, file},
                 record + "record length");
      AddBinding(name + "." + KeyWord(rows[1].label), cf::kDbfFileDialogName, group, rows[1], {Section::kDbf, file},
                 record + "index count");
      // After the record length and index count, rows come in pairs: rows 2 and 3 are offset and
      // length of key 0, rows 4 and 5 those of key 1. The number of keys follows from the size of
      // the target's table.
      for (std::size_t i = 2; i < rows.size(); ++i) {
        const int key = static_cast<int>(i - 2) / 2;
        const std::string_view part = i % 2 == 0 ? d::kKeyOffsetHeading : d::kKeyLengthHeading;
        AddBinding(name + "." + Indexed("index_file", key) + "." + KeyWord(part), cf::kDbfFileDialogName,
                   group + ", " + std::string(d::kKeyRowLabel) + std::to_string(key + 1), rows[i], {Section::kDbf, file},
                   record + "key " + std::to_string(key + 1) + " " + KeyWord(part));
        // The column heading takes the place of the row's own label, to match the key, which was
        // made from the heading too.
        entries.back().label = std::string(part);
      }
      SettingEntry sd{.key = name + "." + KeyWord(d::kSdBoxText), .dialog = cf::kDbfFileDialogName.objectName,
                      .dialogTitle = cf::kDbfFileDialogName.title, .group = group, .label = std::string(d::kSdBoxText),
                      .kind = ValueKind::kCheck, .field = record + "on the SD card",
                      .control = {Section::kDbf, file}};
      // This box has no table row, so its binding stays null and the box id is what tells it
      // apart. Code that handles DBF entries must look at boxId before it uses the binding.
      sd.control.boxId = d::kSdBox;
      Add(std::move(sd));
    }
    // One box serves all the files, so it is added once after the loop, with index -1 and a key
    // without a file number.
    SettingEntry share{.key = "dbf." + KeyWord(d::kShareBoxText), .dialog = cf::kDbfFileDialogName.objectName,
                       .dialogTitle = cf::kDbfFileDialogName.title, .label = std::string(d::kShareBoxText),
                       .kind = ValueKind::kCheck, .field = "file-space flag", .control = {Section::kDbf, -1}};
    share.control.boxId = d::kShareBox;
    Add(std::move(share));
  }

  void AddRfid() {
    namespace d = cf::rfid_dialog;
    const auto& rows = cf::kRfidFields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The first kTagTypes rows and the two read fields form the reading group, and what remains
      // is writing. The group is part of the key, so a label used in both groups still gives two
      // different keys.
      const bool reading = i < static_cast<std::size_t>(d::kTagTypes) || rows[i].id == d::kReadStart ||
                           rows[i].id == d::kReadMaxLength;
      const std::string_view group = reading ? d::kReadingTitle : d::kWritingTitle;
      AddBinding("rfid." + KeyWord(group) + "." + KeyWord(rows[i].label), cf::kRfidDialogName, std::string(group),
                 rows[i], {Section::kRfid}, "RFID settings byte " + std::to_string(rows[i].byte));
    }
  }

  // ---- the barcode dialog ----

  static constexpr std::string_view kBarcodeDialog = cf::barcode_dialog::kName.objectName;
  static constexpr std::string_view kBarcodeTitle = cf::barcode_dialog::kName.title;

  // The items keep the order of kReaderTypeLabels, because the item number is translated to a
  // reader type by position: item 0 is the 1D reader, item 1 the 2D reader.
  void AddReaderType() {
    Add({.key = "barcode.reader_type", .dialog = kBarcodeDialog, .dialogTitle = kBarcodeTitle,
         .group = std::string(cf::barcode_dialog::kReaderTypeGroup),
         .label = std::string(cf::barcode_dialog::kReaderTypeLabel), .kind = ValueKind::kChoice,
         .items = Texts(barcode::kReaderTypeLabels, false), .field = "reader type",
         .control = {.section = Section::kBarcode, .part = BarcodePart::kReaderType}});
    Add({.key = "barcode.reset", .dialog = kBarcodeDialog, .dialogTitle = kBarcodeTitle,
         .group = std::string(cf::barcode_dialog::kReaderTypeGroup),
         .label = std::string(cf::barcode_dialog::kResetText), .kind = ValueKind::kButton,
         .field = "the reader type and both barcode blocks, back to their defaults",
         .control = {.section = Section::kBarcode, .part = BarcodePart::kReset}});
  }

  // Adds one reader family's check boxes, each followed by the entries of the dialog its Config
  // button opens, then the dialogs that hang on no slot. Both families are added whatever reader
  // is set, under separate key prefixes.
  void AddGrid(bool twoD) {
    const std::string family = twoD ? "barcode.2d." : "barcode.1d.";
    for (int slot = 0; slot < cf::kSlotCount; ++slot) {
      const cf::BarcodeSlot& row = cf::kBarcodeSlots[slot];
      const std::string_view label = twoD ? row.label2D : row.label1D;
      // An empty label means that this family has no such check box. The slot number still counts
      // on, so Control::slot remains an index into kBarcodeSlots.
      if (label.empty()) continue;
      const std::string name = family + KeyWord(label);
      const barcode::BitField* bit = twoD ? row.field2D : row.field1D;
      Add({.key = name, .dialog = kBarcodeDialog, .dialogTitle = kBarcodeTitle,
           .group = ShownText(cf::barcode_dialog::kGridGroup),
           .label = std::string(label), .kind = ValueKind::kCheck, .field = std::string(bit->name),
           .control = {.section = Section::kBarcode, .part = BarcodePart::kSlot, .twoD = twoD, .slot = slot}});
      const cf::DialogTemplate* config = twoD ? row.config2D : row.config1D;
      if (config != nullptr) AddDialog(name, *config, {.section = Section::kBarcode, .twoD = twoD, .slot = slot});
      // The coupon dialog is not described by a row template, so AddDialog cannot produce its
      // entries.
      if (twoD && slot == cf::slot::kCoupon) AddCoupon(name, slot);
    }
    const cf::DialogTemplate& scanner = twoD ? cf::readerdialogs::kScanner2DDlg : cf::readerdialogs::kScanner1DDlg;
    // No slot is given here or for the option buttons, so it stays at -1; the opener tells readers
    // of the entry not to look one up.
    AddDialog(family + "scanner", scanner,
              {.section = Section::kBarcode, .twoD = twoD, .opener = Opener::kScannerButton});
    if (!twoD) return;
    for (const cf::OptionButton& option : cf::kOptionButtons) {
      AddDialog(family + KeyWord(option.text), *option.dialog,
                {.section = Section::kBarcode, .twoD = true, .opener = Opener::kOptionButton});
    }
  }

  void AddCoupon(const std::string& name, int slot) {
    // Both boxes carry the same field text, since they edit one mode together; couponUpcA is what
    // tells them apart.
    for (bool upcA : {true, false}) {
      namespace d = cf::coupon_dialog;
      const std::string_view label = upcA ? d::kUpcAText : d::kEan13Text;
      Add({.key = name + "." + KeyWord(label), .dialog = d::kName.objectName, .dialogTitle = d::kName.title,
           .group = std::string(d::kGroup), .label = std::string(label), .kind = ValueKind::kCheck,
           .field = "coupon code mode (the Coupon Code Content dialog applies it)",
           .control = {.section = Section::kBarcode, .part = BarcodePart::kCoupon, .twoD = true, .slot = slot,
                       .couponUpcA = upcA}});
    }
  }

  // Takes the Control by value and sets its row anew for each entry. std::visit picks the AddRow
  // overload for the row's type, so a new row type needs an overload here or the code does not
  // compile.
  void AddDialog(const std::string& name, const cf::DialogTemplate& dialog, Control opened) {
    opened.part = BarcodePart::kParameter;
    opened.dialog = &dialog;
    for (std::size_t i = 0; i < dialog.rows.size(); ++i) {
      opened.row = i;
      std::visit([&](const auto& row) { AddRow(name, dialog, row, opened); }, dialog.rows[i]);
    }
  }

  SettingEntry RowEntry(const std::string& name, const cf::DialogTemplate& dialog, const cf::GroupTemplate* group,
                        std::string_view label, std::string_view fallback, Control control) {
    std::string key = name + ".";
    if (group != nullptr) key += KeyWord(group->title) + ".";
    // A row without a label takes its key from the fallback, while the label shown stays empty.
    // Under "barcode.1d.code_39", a row labelled "Verify Check Digit" with no group becomes
    // "barcode.1d.code_39.verify_check_digit".
    key += KeyWord(label.empty() ? fallback : label);
    return {.key = std::move(key), .dialog = dialog.objectName, .dialogTitle = dialog.title,
            .group = group != nullptr ? std::string(group->title) : std::string(), .label = ShownText(label),
            .control = control};
  }

  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::CheckRow& row, Control control) {
    SettingEntry entry = RowEntry(name, dialog, row.group, row.label, row.field.name, control);
    entry.kind = ValueKind::kCheck;
    entry.field = std::string(row.field.name) + (row.inverted ? " (inverted: on stores 0)" : "");
    Add(std::move(entry));
  }

  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::ChoiceRow& row, Control control) {
    SettingEntry entry = RowEntry(name, dialog, row.group, row.label, row.field.name, control);
    entry.kind = ValueKind::kChoice;
    entry.items = Texts(row.items, row.style == cf::ChoiceRow::Style::kRadios);
    entry.field = std::string(row.field.name);
    Add(std::move(entry));
  }

  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::CodedChoiceRow& row,
              Control control) {
    // This row type offers no field name as a fallback, so it needs a label; without one the key
    // would end in a bare dot.
    SettingEntry entry = RowEntry(name, dialog, row.group, row.label, "", control);
    entry.kind = ValueKind::kChoice;
    entry.items = Texts(cf::CodingItems(row.coding), row.style == cf::ChoiceRow::Style::kRadios);
    entry.field = ShownText(row.label);
    Add(std::move(entry));
  }

  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::NumberRow& row, Control control) {
    SettingEntry entry = RowEntry(name, dialog, row.group, row.label, row.field.name, control);
    entry.kind = ValueKind::kNumber;
    std::tie(entry.minimum, entry.maximum) = RuleRange(row.rule);
    entry.field = std::string(row.field.name);
    Add(std::move(entry));
  }

  // Makes three entries out of one row: they share dialog and row index, and only Control::length
  // says which part is meant. The mode or option comes first, then the two lengths, each with the
  // range of its own rule.
  void AddLength(const std::string& name, const cf::DialogTemplate& dialog, Control control, std::string_view option,
                 std::vector<std::string> items, cf::CorrectionRule first, cf::CorrectionRule second) {
    const std::string field = "length pair of " + std::string(dialog.title);
    struct Part {
      LengthPart part;
      std::string_view label;
    };
    for (const Part& part : {Part{LengthPart::kOption, option}, Part{LengthPart::kFirst, "Length 1:"},
                             Part{LengthPart::kSecond, "Length 2:"}}) {
      control.length = part.part;
      SettingEntry entry = RowEntry(name, dialog, nullptr, part.label, "", control);
      entry.field = field;
      if (part.part == LengthPart::kOption) {
        entry.kind = ValueKind::kChoice;
        entry.items = items;
      } else {
        entry.kind = ValueKind::kNumber;
        std::tie(entry.minimum, entry.maximum) = RuleRange(part.part == LengthPart::kFirst ? first : second);
      }
      Add(std::move(entry));
    }
  }

  // The two 1D lengths are corrected by different rules, so their ranges are worked out
  // separately. The 2D overload below passes a single rule for both, chosen by the row's bounds.
  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::Length1DRow&, Control control) {
    AddLength(name, dialog, control, "Length Option", Texts(cf::kLength1DModes, true),
              cf::CorrectionRule::kLength1DFirst, cf::CorrectionRule::kLength1DSecond);
  }

  void AddRow(const std::string& name, const cf::DialogTemplate& dialog, const cf::LengthOptionRow& row,
              Control control) {
    std::vector<std::string> items;
    for (barcode::LengthOption option : cf::kLengthOptionItems) {
      items.emplace_back(barcode::LengthOptionLabel(option));
    }
    const cf::CorrectionRule rule =
        row.bounds == cf::LengthOptionRow::Bounds::kMsi ? cf::CorrectionRule::kLength2DMsi : cf::CorrectionRule::kLength2D;
    AddLength(name, dialog, control, "Length Option :", std::move(items), rule, rule);
  }
};

}  // namespace

std::string ShownText(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled mark yields one "&" and the next line skips its second half. A single mark, also
      // one at the very end, is dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') shown += '&';
      if (i + 1 < text.size() && text[i + 1] == '&') ++i;
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// A gap is only remembered, and written as "_" when another letter or digit follows. In "&Baud
// rate :" the space becomes the "_" before "rate", while the final " :" leaves nothing behind,
// giving "baud_rate". An opening parenthesis that is never closed drops the rest of the text.
std::string KeyWord(std::string_view text) {
  std::string word;
  int depth = 0;
  bool gap = false;
  for (char c : ShownText(text)) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    const auto u = static_cast<unsigned char>(c);
    // The cast to unsigned char is needed because isalnum is undefined for negative values; the
    // limit of 0x80 keeps keys plain ASCII whatever the locale.
    if (std::isalnum(u) && u < 0x80) {
      if (gap && !word.empty()) word += '_';
      gap = false;
      word += static_cast<char>(std::tolower(u));
    } else {
      gap = true;
    }
  }
  return word;
}

// The order of the calls is the order of the entries. The target shapes the baud rates and the DBF
// rows only; the other entries are the same for all targets.
std::vector<SettingEntry> BuildSchema(settings::TargetTerminal target) {
  SchemaBuilder builder;
  builder.AddTarget();
  builder.AddMasterCard();
  builder.AddComPorts(target);
  builder.AddTransactionFiles();
  builder.AddDbfFiles(target);
  builder.AddRfid();
  builder.AddReaderType();
  builder.AddGrid(false);
  builder.AddGrid(true);
  // The explicit move is needed because a member of a local object is not moved on return by
  // itself, and the whole list would be copied.
  return std::move(builder.entries);
}

// Compares the key exactly, case included, and returns the first match. The pointer leads into the
// caller's schema and is valid only as long as that storage is.
const SettingEntry* FindSetting(std::span<const SettingEntry> schema, std::string_view key) {
  const auto found = std::find_if(schema.begin(), schema.end(), [key](const SettingEntry& e) { return e.key == key; });
  return found == schema.end() ? nullptr : &*found;
}

}  // namespace zepbc::settings_edit
