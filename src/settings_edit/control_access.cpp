/*
 * Connects the settings editor's controls with the stored settings and the dialog tables of
 * configure. ImageOf copies the record behind a control into bytes and StoreImage puts such bytes
 * back, both choosing the record by section, index and target. Other helpers turn stored values
 * into shown text or list items, map reader types to the two barcode families, and answer
 * questions about dialog rows and length rules. Nothing is cached here; results come from the
 * arguments and constant tables.
 */
#include <algorithm>

#include "barcode/bit_fields.h"
#include "configure/barcode_slots.h"
#include "configure/config_images.h"
#include "settings_edit/editor_parts.h"

namespace zepbc::settings_edit::detail {

namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;

namespace {

Bytes ToBytes(std::span<const std::uint8_t> image) { return {image.begin(), image.end()}; }

// Lists come in two kinds. With indexTexts the stored value is itself the item, so 2 gives item 2
// if there are at least three texts. With choices the value is searched for: among values 0, 4 and
// 8, a stored 4 gives item 1. A value the list does not have gives nullopt.
std::optional<int> ListItemOf(const ControlBinding& row, unsigned stored) {
  if (!row.indexTexts.empty()) {
    return stored < row.indexTexts.size() ? std::optional<int>(static_cast<int>(stored)) : std::nullopt;
  }
  for (std::size_t i = 0; i < row.choices.size(); ++i) {
    if (row.choices[i].value == stored) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Row kinds not named here fall to the generic lambda and count as ungrouped, so a new kind with a
// group needs its own case. That lambda spells out its return type because std::visit needs the
// same type from each alternative.
const cf::GroupTemplate* GroupOf(const cf::ControlRow& row) {
  return std::visit(Overloaded{[](const cf::CheckRow& r) { return r.group; },
                               [](const cf::ChoiceRow& r) { return r.group; },
                               [](const cf::CodedChoiceRow& r) { return r.group; },
                               [](const cf::NumberRow& r) { return r.group; },
                               [](const auto&) -> const cf::GroupTemplate* { return nullptr; }},
                    row);
}

bool HasUpcAPreamble(const cf::DialogTemplate& dialog) {
  return std::any_of(dialog.rows.begin(), dialog.rows.end(), [](const cf::ControlRow& row) {
    const auto* coded = std::get_if<cf::CodedChoiceRow>(&row);
    return coded != nullptr && coded->coding == cf::Coding::kPreambleUpcA;
  });
}

}  // namespace

// Sections without a record image here give an empty result, and StoreImage ignores the same
// sections.
Bytes ImageOf(const Control& control, const st::ProjectSettings& settings) {
  switch (control.section) {
    case Section::kComPort:
      return ToBytes(cf::ToImage(control.index == 0 ? settings.primaryPort : settings.secondaryPort));
    case Section::kTransaction:
      return ToBytes(cf::ReadTransactionImage(settings));
    case Section::kRfid:
      return ToBytes(cf::ToImage(settings.rfid));
    case Section::kDbf:
      if (st::UsesLongRecords(settings.targetTerminal)) return ToBytes(cf::ToImage(settings.dbf17[control.index]));
      return ToBytes(cf::ToImage(settings.dbf8[control.index]));
    default:
      break;
  }
  return {};
}

// The image must come from the same control under the same target: for DBF the target decides
// between dbf17 and dbf8, so a switch in between would put one record's bytes into the other type.
void StoreImage(const Control& control, const Bytes& image, st::ProjectSettings& settings) {
  switch (control.section) {
    case Section::kComPort:
      cf::FromImage(image, control.index == 0 ? settings.primaryPort : settings.secondaryPort);
      return;
    case Section::kTransaction:
      cf::WriteTransactionImage(image, settings);
      return;
    case Section::kRfid:
      cf::FromImage(image, settings.rfid);
      return;
    case Section::kDbf:
      if (st::UsesLongRecords(settings.targetTerminal)) {
        cf::FromImage(image, settings.dbf17[control.index]);
      } else {
        cf::FromImage(image, settings.dbf8[control.index]);
      }
      return;
    default:
      return;
  }
}


std::string CheckText(bool on) { return on ? "on" : "off"; }

// No item, a negative one or one past the end gives empty text; with three items, 3 is already out
// of range.
std::string ItemText(const SettingEntry& entry, std::optional<int> item) {
  if (!item || *item < 0 || *item >= static_cast<int>(entry.items.size())) return "";
  return entry.items[static_cast<std::size_t>(*item)];
}

// The entry must have a binding, as it is dereferenced unchecked. A cleared check box is inverted:
// stored 0 shows "on". Both number kinds leave the switch and show the plain decimal value.
std::string BindingShown(const SettingEntry& entry, unsigned stored) {
  switch (entry.control.binding->kind) {
    case ControlKind::kCheckBox:
      return CheckText(stored != 0);
    case ControlKind::kClearedCheckBox:
      return CheckText(stored == 0);
    case ControlKind::kChoiceList:
      return ItemText(entry, ListItemOf(*entry.control.binding, stored));
    case ControlKind::kNumberEdit:
    case ControlKind::kCheckedNumber:
      break;
  }
  return std::to_string(stored);
}

// The types that use the 2D block share item 1, and an unknown type gives -1, no selection.
int ItemOfReaderType(barcode::ReaderType type) {
  if (type == barcode::kReader1DLaser) return 0;
  return barcode::Uses2DBlock(type) ? 1 : -1;
}
// Not a full inverse of ItemOfReaderType: every item but 0 gives kReader2D, including -1, so
// callers must deal with "no selection" beforehand.
barcode::ReaderType ReaderTypeOfItem(int item) { return item == 0 ? barcode::kReader1DLaser : barcode::kReader2D; }

// An unknown reader type matches neither family.
bool FamilyMatches(const Control& control, barcode::ReaderType type) {
  return control.twoD ? barcode::Uses2DBlock(type) : type == barcode::kReader1DLaser;
}

std::string_view FamilyReader(bool twoD) { return barcode::kReaderTypeLabels[twoD ? 1 : 0]; }

// A slot can have a different label in each family, so the key depends on both arguments. The slot
// is not range-checked and must be a valid index into kBarcodeSlots.
std::string SlotKey(bool twoD, int slot) {
  const cf::BarcodeSlot& row = cf::kBarcodeSlots[slot];
  return std::string(twoD ? "barcode.2d." : "barcode.1d.") + KeyWord(twoD ? row.label2D : row.label1D);
}


// A disabled group disables its rows whatever their own flag says. Check rows and coded choices
// are judged by their group alone.
bool RowDisabled(const cf::ControlRow& row) {
  const cf::GroupTemplate* group = GroupOf(row);
  if (group != nullptr && group->disabled) return true;
  if (const auto* choice = std::get_if<cf::ChoiceRow>(&row)) return choice->disabled;
  if (const auto* number = std::get_if<cf::NumberRow>(&row)) return number->disabled;
  return false;
}

// Gives the position in dialog.rows, not the ID. Only the two list kinds are compared, so another
// kind of row with this ID is passed over.
std::optional<std::size_t> ListRow(const cf::DialogTemplate& dialog, int listId) {
  for (std::size_t i = 0; i < dialog.rows.size(); ++i) {
    const cf::ControlRow& row = dialog.rows[i];
    if (const auto* choice = std::get_if<cf::ChoiceRow>(&row); choice && choice->id == listId) return i;
    if (const auto* coded = std::get_if<cf::CodedChoiceRow>(&row); coded && coded->id == listId) return i;
  }
  return std::nullopt;
}

// MSI bounds win over the chosen option. The at-least-one rule applies only to a range; other
// options in such a row use the plain 2D rule.
cf::CorrectionRule LengthOptionRule(cf::LengthOptionRow::Bounds bounds, barcode::LengthOption option) {
  switch (bounds) {
    case cf::LengthOptionRow::Bounds::kMsi:
      return cf::CorrectionRule::kLength2DMsi;
    case cf::LengthOptionRow::Bounds::kAtLeastOneInRange:
      return option == barcode::LengthOption::kRange ? cf::CorrectionRule::kLength2DAtLeastOne
                                                     : cf::CorrectionRule::kLength2D;
    case cf::LengthOptionRow::Bounds::kPlain:
      break;
  }
  return cf::CorrectionRule::kLength2D;
}

int MsiBound(cf::LengthOptionRow::Bounds bounds, int value) {
  return bounds == cf::LengthOptionRow::Bounds::kMsi ? cf::ApplyMsiLowerBound(value) : value;
}


// When the dialog has no UPC-A preamble row, the flags keep the caller's values and are not reset
// to false.
void CopyPreamble(const cf::DialogTemplate& dialog, const barcode::BarcodeSettings& settings, cf::CouponFlags& flags) {
  if (!HasUpcAPreamble(dialog)) return;
  flags.preambleSystem = barcode::GetField(settings, barcode::BarcodeField::k2DUpcAPreambleSystemCharacter) != 0;
  flags.preambleCountry = barcode::GetField(settings, barcode::BarcodeField::k2DUpcAPreambleCountryCode) != 0;
}

}  // namespace zepbc::settings_edit::detail
