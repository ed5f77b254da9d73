// Which settings a file holds and which controls can be used now, and what enables each.

#include <algorithm>

#include "configure/barcode_slots.h"
#include "configure/config_dialogs.h"
#include "configure/length_codings.h"
#include "settings_edit/editor_parts.h"
#include "settings_edit/settings_editor.h"

namespace zepbc::settings_edit {

using namespace detail;
namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;

namespace {

// A false first flag says the settings hold no such value for this target or reader. Disabled()
// sets that flag, so there the value is held but its control cannot be used now.
Availability NotStored(std::string reason) { return {false, false, std::move(reason)}; }
Availability Disabled(std::string reason) { return {true, false, std::move(reason)}; }

// "a Birch terminal", "an Alder terminal".
std::string ATerminal(st::TargetTerminal target) {
  const std::string_view name = st::TargetName(target);
  // A target without a name still gets a usable phrase, and name.front() below needs a name that
  // is not empty.
  if (name.empty()) return "this terminal";
  const bool vowel = std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
  return std::string(vowel ? "an " : "a ") + std::string(name) + " terminal";
}

}  // namespace

// Judges by the target, the reader type and the values now in settings_, so the answer for one key
// can change after another key is set. A default Availability is returned when nothing stands in
// the way. EnabledBy words the same conditions for display, so a condition changed in one has to
// be changed in the other.
Availability SettingsEditor::AvailabilityOf(const SettingEntry& entry) {
  const Control& control = entry.control;
  const language::TerminalModel& model = st::TerminalModelOf(settings_.targetTerminal);
  const bool shortLayout = model.settingsLayout == language::SettingsLayout::kShort;
  const std::string terminal = ATerminal(settings_.targetTerminal);
  switch (control.section) {
    case Section::kTarget:
      return {};
    case Section::kMasterCard:
      // The layout is tested before the reader, so that a target whose layout has no room for the
      // ID is not answered with a hint about the reader type.
      if (!shortLayout) return NotStored("the settings of " + terminal + " hold no master card ID");
      if (settings_.barcode.readerType != barcode::kReader1DLaser) {
        return NotStored("the settings hold the master card ID only with the 1D Laser Reader");
      }
      return {};
    case Section::kComPort:
      if (control.index == 1 && !shortLayout) {
        return NotStored("the settings of " + terminal + " hold no secondary COM port");
      }
      return {};
    case Section::kTransaction:
      if (control.binding->kind == ControlKind::kCheckBox && !model.hasSdCard) {
        return Disabled(terminal + " has no SD card");
      }
      return {};
    case Section::kDbf:
      return DbfAvailability(entry);
    case Section::kRfid:
      if (!model.hasRfid) return NotStored(terminal + " has no RFID reader");
      return {};
    case Section::kBarcode:
      return BarcodeAvailability(entry);
  }
  return {};
}

// Goes from the widest condition to the narrowest: SD card, record length, index count, then the
// single key. The first one that fails supplies the reason.
Availability SettingsEditor::DbfAvailability(const SettingEntry& entry) {
  const Control& control = entry.control;
  const language::TerminalModel& model = st::TerminalModelOf(settings_.targetTerminal);
  if (control.boxId == cf::dbf_dialog::kSdBox && !model.hasSdCard) {
    return Disabled(ATerminal(settings_.targetTerminal) + " has no SD card");
  }
  // Controls outside the table have a null binding, so this test must come before the later uses
  // of binding->id. It also lets the share box out before its index of -1 could be taken for a
  // file.
  if (control.binding == nullptr || control.binding->id == cf::dbf_dialog::kRecordLength) return {};
  const std::span<const ControlBinding> rows = cf::DbfFieldsFor(settings_.targetTerminal);
  const Bytes image = ImageOf(control, settings_);
  const std::string file = "dbf[" + std::to_string(control.index + 1) + "].";
  // Relies on rows[0] being the record length and rows[1] the index count, the order in which the
  // schema builder reads the same table.
  if (cf::ReadField(image, rows[0]) == 0) return Disabled("only while " + file + "record_length is not 0");
  if (control.binding->id == cf::dbf_dialog::kIndexCount) return {};
  const unsigned count = cf::ReadField(image, rows[1]);
  // A count above kMaxShownCount enables no key at all; a smaller one is cut to the key rows the
  // target has.
  const unsigned enabled =
      count > cf::dbf_dialog::kMaxShownCount ? 0 : std::min(count, static_cast<unsigned>(model.indexKeyRows));
  // Key edits are numbered in pairs, offset then length: kFirstKeyEdit and the id after it give
  // key 0, the next two give key 1. With an index count of 1, key 1 is disabled and the reason
  // asks for at least 2.
  const int key = (control.binding->id - cf::dbf_dialog::kFirstKeyEdit) / 2;
  if (key >= static_cast<int>(enabled)) {
    return Disabled("only while " + file + "create_index_file is at least " + std::to_string(key + 1));
  }
  return {};
}

Availability SettingsEditor::BarcodeAvailability(const SettingEntry& entry) {
  const Control& control = entry.control;
  if (control.part == BarcodePart::kReset) return {};
  if (control.part == BarcodePart::kReaderType) {
    if (!st::TerminalModelOf(settings_.targetTerminal).has2DReader) {
      return Disabled(ATerminal(settings_.targetTerminal) + " has the 1D reader only");
    }
    return {};
  }
  const cf::BarcodeGrid& grid = Grid();
  // Comes before any slot is looked up, because the grid describes the current reader and says
  // nothing useful about an entry of the other family.
  if (!FamilyMatches(control, grid.ReaderType())) {
    return NotStored("only with barcode.reader_type = " + std::string(FamilyReader(control.twoD)));
  }
  switch (control.part) {
    case BarcodePart::kSlot: {
      const cf::SlotView& view = grid.Slot(control.slot);
      // Bookland is tested ahead of the general case, whose reason would blame the reader instead
      // of the EAN-13 box.
      if (!view.enabled && control.slot == cf::slot::kBookland) {
        return Disabled("only while " + SlotKey(true, cf::slot::kEan13) + " is on");
      }
      if (!view.shown || !view.enabled) return Disabled("the 2D reader of type 3 does not decode it");
      return {};
    }
    case BarcodePart::kCoupon:
    case BarcodePart::kParameter:
      // The opener has to be tested first: entries of the scanner and option dialogs leave slot at
      // -1, which is no grid slot.
      if (control.opener == Opener::kConfigButton && !grid.Slot(control.slot).configEnabled) {
        return Disabled("only while " + SlotKey(control.twoD, control.slot) + " is on");
      }
      if (control.opener == Opener::kOptionButton && !grid.OptionButtonsShown()) {
        return Disabled("the 2D reader of type 3 has no such options");
      }
      if (control.part == BarcodePart::kParameter) return RowAvailability(entry);
      return {};
    case BarcodePart::kReaderType:
    case BarcodePart::kReset:
      break;
  }
  return {};
}

Availability SettingsEditor::RowAvailability(const SettingEntry& entry) {
  const Control& control = entry.control;
  const cf::ControlRow& row = control.dialog->rows[control.row];
  if (RowDisabled(row)) return Disabled("the dialog shows it disabled");
  // The values run parallel to dialog->rows, so a row index found in one serves for the other.
  const std::vector<cf::ControlValue> values = RowValues(*control.dialog);
  if (const auto* number = std::get_if<cf::NumberRow>(&row); number && number->disablingListId != 0) {
    const std::optional<std::size_t> list = ListRow(*control.dialog, number->disablingListId);
    // A list with no item chosen holds an empty optional, which equals no number, so the field
    // then stays enabled.
    if (list && std::get<std::optional<int>>(values[*list]) == number->disablingItem) {
      return Disabled("not while the list above it shows item " + std::to_string(number->disablingItem));
    }
  }
  // The option is left out because it is the control that switches the two fields. A Length1DRow
  // does not match either, so its fields get no such condition.
  if (std::holds_alternative<cf::LengthOptionRow>(row) && control.length != LengthPart::kOption) {
    const barcode::LengthOption option = std::get<cf::LengthValues>(values[control.row]).option;
    const bool on = control.length == LengthPart::kFirst ? cf::FirstLengthEnabled(option)
                                                          : cf::SecondLengthEnabled(option);
    if (!on) return Disabled("not with the length option " + std::string(barcode::LengthOptionLabel(option)));
  }
  return {};
}

// Describes the standing conditions from the entry alone, without reading the current settings, so
// the text is the same whether or not they are met.
std::string EnabledBy(const SettingEntry& entry) {
  const Control& control = entry.control;
  switch (control.section) {
    case Section::kTarget:
      return "always";
    case Section::kMasterCard:
      return "Alder and Birch with barcode.reader_type = " + std::string(FamilyReader(false));
    case Section::kComPort:
      return control.index == 0 ? "always" : "Alder and Birch (Cedar settings hold no secondary port)";
    case Section::kRfid:
      return "targets with an RFID reader";
    case Section::kTransaction:
      return control.binding->kind == ControlKind::kCheckBox ? "targets with an SD card" : "always";
    case Section::kDbf: {
      const std::string file = "dbf[" + std::to_string(control.index + 1) + "].";
      if (control.boxId == cf::dbf_dialog::kSdBox) return "targets with an SD card";
      if (control.binding == nullptr || control.binding->id == cf::dbf_dialog::kRecordLength) return "always";
      if (control.binding->id == cf::dbf_dialog::kIndexCount) return file + "record_length is not 0";
      const int key = (control.binding->id - cf::dbf_dialog::kFirstKeyEdit) / 2;
      return file + "record_length is not 0 and " + file + "create_index_file is at least " + std::to_string(key + 1);
    }
    case Section::kBarcode:
      break;
  }
  // These two return before the reader family is put in front of the text, since they belong to
  // neither family.
  if (control.part == BarcodePart::kReaderType) return "targets with a 2D reader";
  if (control.part == BarcodePart::kReset) return "always";
  std::string text = "barcode.reader_type = " + std::string(FamilyReader(control.twoD));
  if (control.part == BarcodePart::kSlot && control.slot == cf::slot::kBookland && control.twoD) {
    text += " and " + SlotKey(true, cf::slot::kEan13) + " = on";
  }
  if (control.part == BarcodePart::kSlot && control.twoD &&
      (control.slot == cf::slot::kMatrix25 || control.slot == cf::slot::kChinese25)) {
    text += " (not the 2D reader of type 3)";
  }
  // A grid check box keeps the default opener, kConfigButton. Without the test of its part, its
  // text would say that it needs itself to be on.
  if (control.part != BarcodePart::kSlot && control.opener == Opener::kConfigButton) {
    text += " and " + SlotKey(control.twoD, control.slot) + " = on";
    // For this slot either of two check boxes is enough, so the text names both.
    if (control.twoD && control.slot == cf::slot::kDataBar14) {
      text += " (or " + SlotKey(true, cf::slot::kDataBarLimited) + " = on)";
    }
  }
  if (control.opener == Opener::kOptionButton) text += " (not the 2D reader of type 3)";
  // Comes last because a permanently disabled row replaces the conditions gathered so far.
  if (control.part == BarcodePart::kParameter && RowDisabled(control.dialog->rows[control.row])) {
    return "never: the dialog shows it disabled";
  }
  return text;
}

}  // namespace zepbc::settings_edit
