#include "settings_edit/settings_editor.h"

#include <algorithm>
#include <cctype>

#include "barcode/bit_fields.h"
#include "configure/config_dialogs.h"
#include "configure/config_images.h"
#include "configure/field_corrections.h"
#include "configure/length_codings.h"
#include "settings_edit/latin_text.h"

namespace zepbc::settings_edit {
namespace {

namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;
using Bytes = std::vector<std::uint8_t>;

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

base::Failure Refuse(const SettingEntry& entry, std::string_view problem) {
  return base::Failure{entry.key + ": " + std::string(problem)};
}

Availability NotStored(std::string reason) { return {false, false, std::move(reason)}; }
Availability Disabled(std::string reason) { return {true, false, std::move(reason)}; }

// "a Birch terminal", "an Alder terminal".
std::string ATerminal(st::TargetTerminal target) {
  const std::string_view name = st::TargetName(target);
  if (name.empty()) return "this terminal";
  const bool vowel = std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
  return std::string(vowel ? "an " : "a ") + std::string(name) + " terminal";
}

bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// ---- values as typed ----

constexpr std::string_view kOnTexts[] = {"on", "1", "true"};
constexpr std::string_view kOffTexts[] = {"off", "0", "false"};

base::Result<bool> ParseCheck(const SettingEntry& entry, std::string_view value) {
  for (std::string_view on : kOnTexts) {
    if (SameText(value, on)) return true;
  }
  for (std::string_view off : kOffTexts) {
    if (SameText(value, off)) return false;
  }
  return Refuse(entry, "'" + std::string(value) + "' is not a check box state; allowed: on, off (or 1, 0)");
}

std::string AllowedItems(const SettingEntry& entry) {
  std::string list;
  for (const std::string& item : entry.items) list += (list.empty() ? "" : ", ") + ("'" + item + "'");
  return list + " (or their index 0-" + std::to_string(entry.items.size() - 1) + ")";
}

base::Result<int> ParseChoice(const SettingEntry& entry, std::string_view value) {
  // The exact text first: some lists differ only in case ("abcd / tn*e", "ABCD / TN*E").
  for (std::size_t i = 0; i < entry.items.size(); ++i) {
    if (value == entry.items[i]) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < entry.items.size(); ++i) {
    if (SameText(value, entry.items[i])) return static_cast<int>(i);
  }
  const std::optional<int> index = cf::ParseFieldNumber(value);
  if (index && *index < static_cast<int>(entry.items.size())) return *index;
  return Refuse(entry, "'" + std::string(value) + "' is not an item of the list; allowed: " + AllowedItems(entry));
}

base::Result<int> ParseNumber(const SettingEntry& entry, std::string_view value) {
  const std::optional<int> number = cf::ParseFieldNumber(value);
  if (number) return *number;
  return Refuse(entry, "'" + std::string(value) + "' is not a number; allowed: " + std::to_string(entry.minimum) +
                           " to " + std::to_string(entry.maximum));
}

void NoteCorrection(const SettingEntry& entry, std::string_view typed, int value, std::vector<std::string>& notes) {
  if (cf::ParseFieldNumber(typed) == value) return;
  notes.push_back(entry.key + ": " + std::string(typed) + " became " + std::to_string(value) +
                  ", as the dialog corrects it");
}

// A number typed into a row of the dialog tables: the edit lets no more than its maximum
// stand, and the field keeps what it can hold.
int TypedNumber(const ControlBinding& row, int typed) {
  const unsigned kept = std::min({static_cast<unsigned>(typed), row.typedMaximum, cf::FieldMaximum(row)});
  return static_cast<int>(kept);
}

// ---- the byte images of the Configure dialogs ----

Bytes ToBytes(std::span<const std::uint8_t> image) { return {image.begin(), image.end()}; }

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

std::optional<int> ListItemOf(const ControlBinding& row, unsigned stored) {
  if (!row.indexTexts.empty()) {
    return stored < row.indexTexts.size() ? std::optional<int>(static_cast<int>(stored)) : std::nullopt;
  }
  for (std::size_t i = 0; i < row.choices.size(); ++i) {
    if (row.choices[i].value == stored) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string CheckText(bool on) { return on ? "on" : "off"; }

std::string ItemText(const SettingEntry& entry, std::optional<int> item) {
  if (!item || *item < 0 || *item >= static_cast<int>(entry.items.size())) return "";
  return entry.items[static_cast<std::size_t>(*item)];
}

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

// ---- the barcode dialog ----

int ItemOfReaderType(barcode::ReaderType type) {
  if (type == barcode::kReader1DLaser) return 0;
  return barcode::Uses2DBlock(type) ? 1 : -1;
}
barcode::ReaderType ReaderTypeOfItem(int item) { return item == 0 ? barcode::kReader1DLaser : barcode::kReader2D; }

bool FamilyMatches(const Control& control, barcode::ReaderType type) {
  return control.twoD ? barcode::Uses2DBlock(type) : type == barcode::kReader1DLaser;
}

std::string_view FamilyReader(bool twoD) { return barcode::kReaderTypeLabels[twoD ? 1 : 0]; }

std::string SlotKey(bool twoD, int slot) {
  const cf::BarcodeSlot& row = cf::kBarcodeSlots[slot];
  return std::string(twoD ? "barcode.2d." : "barcode.1d.") + KeyWord(twoD ? row.label2D : row.label1D);
}

const cf::GroupTemplate* GroupOf(const cf::ControlRow& row) {
  return std::visit(Overloaded{[](const cf::CheckRow& r) { return r.group; },
                               [](const cf::ChoiceRow& r) { return r.group; },
                               [](const cf::CodedChoiceRow& r) { return r.group; },
                               [](const cf::NumberRow& r) { return r.group; },
                               [](const auto&) -> const cf::GroupTemplate* { return nullptr; }},
                    row);
}

bool RowDisabled(const cf::ControlRow& row) {
  const cf::GroupTemplate* group = GroupOf(row);
  if (group != nullptr && group->disabled) return true;
  if (const auto* choice = std::get_if<cf::ChoiceRow>(&row)) return choice->disabled;
  if (const auto* number = std::get_if<cf::NumberRow>(&row)) return number->disabled;
  return false;
}

// The row of `dialog` whose list has this id.
std::optional<std::size_t> ListRow(const cf::DialogTemplate& dialog, int listId) {
  for (std::size_t i = 0; i < dialog.rows.size(); ++i) {
    const cf::ControlRow& row = dialog.rows[i];
    if (const auto* choice = std::get_if<cf::ChoiceRow>(&row); choice && choice->id == listId) return i;
    if (const auto* coded = std::get_if<cf::CodedChoiceRow>(&row); coded && coded->id == listId) return i;
  }
  return std::nullopt;
}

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

bool HasUpcAPreamble(const cf::DialogTemplate& dialog) {
  return std::any_of(dialog.rows.begin(), dialog.rows.end(), [](const cf::ControlRow& row) {
    const auto* coded = std::get_if<cf::CodedChoiceRow>(&row);
    return coded != nullptr && coded->coding == cf::Coding::kPreambleUpcA;
  });
}

// The parameter dialog keeps the barcode dialog's view of the UPC-A preamble in step.
void CopyPreamble(const cf::DialogTemplate& dialog, const barcode::BarcodeSettings& settings, cf::CouponFlags& flags) {
  if (!HasUpcAPreamble(dialog)) return;
  flags.preambleSystem = barcode::GetField(settings, barcode::BarcodeField::k2DUpcAPreambleSystemCharacter) != 0;
  flags.preambleCountry = barcode::GetField(settings, barcode::BarcodeField::k2DUpcAPreambleCountryCode) != 0;
}

constexpr std::string_view kPreambleWarning =
    "The transmit preamble parameter of UPC-A will be changed from \"System Character & Country Code\" to "
    "\"System Character\"";

}  // namespace

SettingsEditor::SettingsEditor(settings::ProjectSettings& settings)
    : settings_(settings), schema_(BuildSchema(settings.targetTerminal)) {}

// ---- visits ----

void SettingsEditor::OpenFor(const SettingEntry& entry) {
  const Control& control = entry.control;
  if (control.section != Section::kDbf) CloseDbf();
  if (control.section != Section::kBarcode) CloseBarcode();
  if (control.section == Section::kDbf && !dbf_) {
    dbf_ = DbfVisit{st::PackDbfSdMask(settings_), settings_.barcode.FileSpaceFlag() == 0};
  }
  if (control.section != Section::kBarcode) return;
  BarcodeVisit& visit = Barcode();
  const bool parameter = control.part == BarcodePart::kParameter;
  if (visit.parameter && (!parameter || visit.parameter->dialog != control.dialog)) CloseParameter();
  if (control.part != BarcodePart::kCoupon) CloseCoupon();
}

SettingsEditor::BarcodeVisit& SettingsEditor::Barcode() {
  if (!barcode_) {
    barcode_.emplace();
    barcode_->grid.Load(settings_.barcode);
  }
  return *barcode_;
}

const cf::BarcodeGrid& SettingsEditor::Grid() { return Barcode().grid; }

void SettingsEditor::CloseDbf() {
  if (!dbf_) return;
  st::NormalizeDbfKeys(settings_);  // on the plain counts: the SD bits are in the visit
  st::UnpackDbfSdMask(settings_, dbf_->sdMask);
  settings_.barcode.SetFileSpaceFlag(dbf_->share ? 0 : 1);
  settings_.settingsModified = true;
  dbf_.reset();
}

void SettingsEditor::CloseParameter() {
  if (!barcode_ || !barcode_->parameter) return;
  const ParameterVisit& visit = *barcode_->parameter;
  cf::StoreValues(visit.dialog->rows, visit.values, settings_.barcode);
  CopyPreamble(*visit.dialog, settings_.barcode, barcode_->grid.Coupon());
  barcode_->parameter.reset();
}

// OK of "Coupon Code Parameters" and of "Coupon Code Content".
void SettingsEditor::CloseCoupon() {
  if (!barcode_ || !barcode_->coupon) return;
  cf::CouponFlags& flags = barcode_->grid.Coupon();
  cf::ApplyCouponContent(cf::ModeOf(barcode_->coupon->choice), flags);
  barcode::SetField(settings_.barcode, barcode::BarcodeField::k2DUpcAPreambleSystemCharacter,
                    flags.preambleSystem ? 1 : 0);
  barcode::SetField(settings_.barcode, barcode::BarcodeField::k2DUpcAPreambleCountryCode,
                    flags.preambleCountry ? 1 : 0);
  barcode_->grid.ApplyCouponFlags();
  barcode_->coupon.reset();
}

void SettingsEditor::CloseBarcode() {
  if (!barcode_) return;
  CloseParameter();
  CloseCoupon();
  barcode_->grid.Store(settings_.barcode);
  settings_.settingsModified = true;
  barcode_.reset();
}

void SettingsEditor::Finish() {
  CloseDbf();
  CloseBarcode();
}

// ---- availability ----

Availability SettingsEditor::AvailabilityOf(const SettingEntry& entry) {
  const Control& control = entry.control;
  const language::TerminalModel& model = st::TerminalModelOf(settings_.targetTerminal);
  const bool shortLayout = model.settingsLayout == language::SettingsLayout::kShort;
  const std::string terminal = ATerminal(settings_.targetTerminal);
  switch (control.section) {
    case Section::kTarget:
      return {};
    case Section::kMasterCard:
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

Availability SettingsEditor::DbfAvailability(const SettingEntry& entry) {
  const Control& control = entry.control;
  const language::TerminalModel& model = st::TerminalModelOf(settings_.targetTerminal);
  if (control.boxId == cf::dbf_dialog::kSdBox && !model.hasSdCard) {
    return Disabled(ATerminal(settings_.targetTerminal) + " has no SD card");
  }
  if (control.binding == nullptr || control.binding->id == cf::dbf_dialog::kRecordLength) return {};
  const std::span<const ControlBinding> rows = cf::DbfFieldsFor(settings_.targetTerminal);
  const Bytes image = ImageOf(control, settings_);
  const std::string file = "dbf[" + std::to_string(control.index + 1) + "].";
  if (cf::ReadField(image, rows[0]) == 0) return Disabled("only while " + file + "record_length is not 0");
  if (control.binding->id == cf::dbf_dialog::kIndexCount) return {};
  const unsigned count = cf::ReadField(image, rows[1]);
  const unsigned enabled =
      count > cf::dbf_dialog::kMaxShownCount ? 0 : std::min(count, static_cast<unsigned>(model.indexKeyRows));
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
  if (!FamilyMatches(control, grid.ReaderType())) {
    return NotStored("only with barcode.reader_type = " + std::string(FamilyReader(control.twoD)));
  }
  switch (control.part) {
    case BarcodePart::kSlot: {
      const cf::SlotView& view = grid.Slot(control.slot);
      if (!view.enabled && control.slot == cf::slot::kBookland) {
        return Disabled("only while " + SlotKey(true, cf::slot::kEan13) + " is on");
      }
      if (!view.shown || !view.enabled) return Disabled("the 2D reader of type 3 does not decode it");
      return {};
    }
    case BarcodePart::kCoupon:
    case BarcodePart::kParameter:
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

std::vector<cf::ControlValue> SettingsEditor::RowValues(const cf::DialogTemplate& dialog) {
  if (barcode_ && barcode_->parameter && barcode_->parameter->dialog == &dialog) return barcode_->parameter->values;
  return cf::LoadValues(dialog.rows, settings_.barcode);
}

Availability SettingsEditor::RowAvailability(const SettingEntry& entry) {
  const Control& control = entry.control;
  const cf::ControlRow& row = control.dialog->rows[control.row];
  if (RowDisabled(row)) return Disabled("the dialog shows it disabled");
  const std::vector<cf::ControlValue> values = RowValues(*control.dialog);
  if (const auto* number = std::get_if<cf::NumberRow>(&row); number && number->disablingListId != 0) {
    const std::optional<std::size_t> list = ListRow(*control.dialog, number->disablingListId);
    if (list && std::get<std::optional<int>>(values[*list]) == number->disablingItem) {
      return Disabled("not while the list above it shows item " + std::to_string(number->disablingItem));
    }
  }
  if (std::holds_alternative<cf::LengthOptionRow>(row) && control.length != LengthPart::kOption) {
    const barcode::LengthOption option = std::get<cf::LengthValues>(values[control.row]).option;
    const bool on = control.length == LengthPart::kFirst ? cf::FirstLengthEnabled(option)
                                                          : cf::SecondLengthEnabled(option);
    if (!on) return Disabled("not with the length option " + std::string(barcode::LengthOptionLabel(option)));
  }
  return {};
}

// ---- reading ----

std::optional<std::string> SettingsEditor::Shown(const SettingEntry& entry) {
  const Control& control = entry.control;
  switch (control.section) {
    case Section::kTarget:
      return std::string(st::TargetName(settings_.targetTerminal));
    case Section::kMasterCard:
      return LatinToUtf8(settings_.masterCardId.Text());
    case Section::kDbf:
      if (control.binding == nullptr) {
        if (control.boxId == cf::dbf_dialog::kShareBox) {
          return CheckText(dbf_ ? dbf_->share : settings_.barcode.FileSpaceFlag() == 0);
        }
        st::ProjectSettings copy = settings_;
        const std::uint8_t mask = dbf_ ? dbf_->sdMask : st::PackDbfSdMask(copy);
        return CheckText(((mask >> control.index) & 1u) != 0);
      }
      [[fallthrough]];
    case Section::kComPort:
    case Section::kTransaction:
    case Section::kRfid:
      return BindingShown(entry, cf::ReadField(ImageOf(control, settings_), *control.binding));
    case Section::kBarcode:
      return ShownBarcode(entry);
  }
  return std::nullopt;
}

std::optional<std::string> SettingsEditor::ShownBarcode(const SettingEntry& entry) {
  const Control& control = entry.control;
  switch (control.part) {
    case BarcodePart::kReaderType:
      return ItemText(entry, ItemOfReaderType(Grid().ReaderType()));
    case BarcodePart::kReset:
      return std::nullopt;
    case BarcodePart::kSlot:
      return CheckText(Grid().Slot(control.slot).checked);
    case BarcodePart::kCoupon: {
      const cf::CouponChoice choice =
          barcode_ && barcode_->coupon ? barcode_->coupon->choice : cf::InitialCouponChoice(Grid().Coupon());
      return CheckText(control.couponUpcA ? choice.upcA : choice.ean13);
    }
    case BarcodePart::kParameter:
      break;
  }
  const cf::ControlValue value = RowValues(*control.dialog)[control.row];
  return std::visit(Overloaded{
                        [](bool on) { return CheckText(on); },
                        [&](std::optional<int> item) { return ItemText(entry, item); },
                        [](int number) { return std::to_string(number); },
                        [&](const cf::LengthValues& lengths) {
                          if (control.length == LengthPart::kFirst) return std::to_string(lengths.first);
                          if (control.length == LengthPart::kSecond) return std::to_string(lengths.second);
                          if (std::holds_alternative<cf::Length1DRow>(control.dialog->rows[control.row])) {
                            return ItemText(entry, lengths.option == barcode::LengthOption::kFixed ? 0 : 1);
                          }
                          return ItemText(entry, cf::LengthOptionItem(lengths.option));
                        },
                    },
                    value);
}

// ---- setting ----

base::Status SettingsEditor::Set(std::string_view key, std::string_view value, std::vector<std::string>& notes) {
  const SettingEntry* entry = FindSetting(schema_, key);
  if (entry == nullptr) {
    return base::Failure{"unknown key '" + std::string(key) + "'; 'zepbc settings schema' lists the keys"};
  }
  OpenFor(*entry);
  const Availability availability = AvailabilityOf(*entry);
  if (!availability.editable) return Refuse(*entry, "cannot be set: " + availability.reason);
  return Apply(*entry, value, notes);
}

base::Status SettingsEditor::Apply(const SettingEntry& entry, std::string_view value, std::vector<std::string>& notes) {
  switch (entry.control.section) {
    case Section::kTarget: {
      const base::Result<int> item = ParseChoice(entry, value);
      if (!item.ok()) return item.failure();
      st::ApplyTargetChoice(settings_, language::kTerminalModels[*item].code);
      schema_ = BuildSchema(settings_.targetTerminal);
      notes.push_back("target: the barcode settings were reset, as the target dialog's OK resets them");
      return {};
    }
    case Section::kMasterCard: {
      base::Result<std::string> text = Utf8ToLatin(value);
      if (!text.ok()) return Refuse(entry, text.message());
      if (text->size() > entry.maxLength) {
        text->resize(entry.maxLength);
        notes.push_back(entry.key + ": cut to " + std::to_string(entry.maxLength) + " characters, as the dialog cuts it");
      }
      settings_.masterCardId.SetText(*text);
      settings_.settingsModified = true;
      return {};
    }
    case Section::kDbf:
      if (entry.control.binding == nullptr) {
        const base::Result<bool> on = ParseCheck(entry, value);
        if (!on.ok()) return on.failure();
        if (entry.control.boxId == cf::dbf_dialog::kShareBox) {
          dbf_->share = *on;
        } else {
          const auto bit = static_cast<std::uint8_t>(1u << entry.control.index);
          dbf_->sdMask = static_cast<std::uint8_t>(*on ? dbf_->sdMask | bit : dbf_->sdMask & ~bit);
        }
        return {};
      }
      [[fallthrough]];
    case Section::kComPort:
    case Section::kTransaction:
    case Section::kRfid:
      return ApplyBinding(entry, value, notes);
    case Section::kBarcode:
      return ApplyBarcode(entry, value, notes);
  }
  return {};
}

base::Status SettingsEditor::ApplyBinding(const SettingEntry& entry, std::string_view value,
                                          std::vector<std::string>& notes) {
  const ControlBinding& row = *entry.control.binding;
  unsigned stored = 0;
  switch (row.kind) {
    case ControlKind::kCheckBox:
    case ControlKind::kClearedCheckBox: {
      const base::Result<bool> on = ParseCheck(entry, value);
      if (!on.ok()) return on.failure();
      stored = (*on == (row.kind == ControlKind::kCheckBox)) ? 1 : 0;
      break;
    }
    case ControlKind::kChoiceList: {
      const base::Result<int> item = ParseChoice(entry, value);
      if (!item.ok()) return item.failure();
      stored = row.indexTexts.empty() ? row.choices[static_cast<std::size_t>(*item)].value : static_cast<unsigned>(*item);
      break;
    }
    case ControlKind::kNumberEdit:
    case ControlKind::kCheckedNumber: {
      const base::Result<int> typed = ParseNumber(entry, value);
      if (!typed.ok()) return typed.failure();
      const int kept = TypedNumber(row, *typed);
      NoteCorrection(entry, value, kept, notes);
      stored = static_cast<unsigned>(kept);
      break;
    }
  }
  Bytes image = ImageOf(entry.control, settings_);
  cf::WriteField(image, row, stored);
  StoreImage(entry.control, image, settings_);
  settings_.settingsModified = true;
  return {};
}

base::Status SettingsEditor::ApplyBarcode(const SettingEntry& entry, std::string_view value,
                                          std::vector<std::string>& notes) {
  const Control& control = entry.control;
  BarcodeVisit& visit = Barcode();
  switch (control.part) {
    case BarcodePart::kReaderType: {
      const base::Result<int> item = ParseChoice(entry, value);
      if (!item.ok()) return item.failure();
      // Only a changed selection switches the reader: choosing the 2D reader again keeps type 3.
      if (*item == ItemOfReaderType(settings_.barcode.readerType)) return {};
      CloseParameter();
      CloseCoupon();
      settings_.barcode.readerType = ReaderTypeOfItem(*item);
      settings_.settingsModified = true;
      visit.grid.Load(settings_.barcode);
      return {};
    }
    case BarcodePart::kReset:
      if (value != "press") return Refuse(entry, "'" + std::string(value) + "' is no click; allowed: press");
      CloseParameter();
      CloseCoupon();
      barcode::ResetBarcodeSettings(settings_.barcode);
      settings_.settingsModified = true;
      visit.grid.Load(settings_.barcode);
      return {};
    case BarcodePart::kSlot: {
      const base::Result<bool> on = ParseCheck(entry, value);
      if (!on.ok()) return on.failure();
      if (*on == visit.grid.Slot(control.slot).checked) return {};
      std::array<bool, cf::kSlotCount> before{};
      for (int i = 0; i < cf::kSlotCount; ++i) before[i] = visit.grid.Slot(i).checked;
      visit.grid.Click(control.slot);
      for (int i = 0; i < cf::kSlotCount; ++i) {
        if (i != control.slot && before[i] != visit.grid.Slot(i).checked) {
          notes.push_back(SlotKey(control.twoD, i) + ": turned " + CheckText(visit.grid.Slot(i).checked) + " with " +
                          entry.key + ", as the dialog does");
        }
      }
      return {};
    }
    case BarcodePart::kCoupon: {
      const base::Result<bool> on = ParseCheck(entry, value);
      if (!on.ok()) return on.failure();
      if (!visit.coupon) visit.coupon = CouponVisit{cf::InitialCouponChoice(visit.grid.Coupon())};
      cf::CouponChoice& choice = visit.coupon->choice;
      if (control.couponUpcA) {
        if (*on && !choice.upcA && cf::NeedsPreambleWarning(visit.grid.Coupon())) {
          cf::AcceptPreambleChange(visit.grid.Coupon());
          notes.push_back(entry.key + ": " + std::string(kPreambleWarning));
        }
        choice.upcA = *on;
      } else {
        choice.ean13 = *on;
      }
      return {};
    }
    case BarcodePart::kParameter:
      break;
  }
  if (!visit.parameter) {
    visit.parameter = ParameterVisit{control.dialog, cf::LoadValues(control.dialog->rows, settings_.barcode)};
    CopyPreamble(*control.dialog, settings_.barcode, visit.grid.Coupon());
  }
  return ApplyRow(entry, value, notes);
}

base::Status SettingsEditor::ApplyRow(const SettingEntry& entry, std::string_view value,
                                      std::vector<std::string>& notes) {
  const Control& control = entry.control;
  cf::ControlValue& slot = barcode_->parameter->values[control.row];
  const cf::ControlRow& row = control.dialog->rows[control.row];
  if (entry.kind == ValueKind::kCheck) {
    const base::Result<bool> on = ParseCheck(entry, value);
    if (!on.ok()) return on.failure();
    slot = *on;
    return {};
  }
  if (control.length == LengthPart::kNone && entry.kind == ValueKind::kChoice) {
    const base::Result<int> item = ParseChoice(entry, value);
    if (!item.ok()) return item.failure();
    slot = std::optional<int>(*item);
    return {};
  }
  if (const auto* number = std::get_if<cf::NumberRow>(&row)) {
    const base::Result<int> typed = ParseNumber(entry, value);
    if (!typed.ok()) return typed.failure();
    const int kept = cf::CorrectField(number->rule, value).value;
    NoteCorrection(entry, value, kept, notes);
    slot = kept;
    return {};
  }
  cf::LengthValues& lengths = std::get<cf::LengthValues>(slot);
  const auto* option = std::get_if<cf::LengthOptionRow>(&row);
  if (control.length == LengthPart::kOption) {
    const base::Result<int> item = ParseChoice(entry, value);
    if (!item.ok()) return item.failure();
    if (option == nullptr) {
      lengths.option = *item == 0 ? barcode::LengthOption::kFixed : barcode::LengthOption::kMaxMin;
      return {};
    }
    const barcode::LengthOption picked = cf::kLengthOptionItems[*item];
    if (picked == lengths.option) return {};
    // Picking another option puts the fields to what the option starts with.
    const cf::LengthValues fields = cf::FieldsForOption(picked);
    lengths = {picked, MsiBound(option->bounds, fields.first), MsiBound(option->bounds, fields.second)};
    return {};
  }
  const base::Result<int> typed = ParseNumber(entry, value);
  if (!typed.ok()) return typed.failure();
  const bool first = control.length == LengthPart::kFirst;
  int kept = 0;
  if (option == nullptr) {
    kept = cf::CorrectField(first ? cf::CorrectionRule::kLength1DFirst : cf::CorrectionRule::kLength1DSecond, value).value;
  } else {
    // Typed, then the field is left: the MSI lower bound applies then.
    kept = MsiBound(option->bounds, cf::CorrectField(LengthOptionRule(option->bounds, lengths.option), value).value);
  }
  NoteCorrection(entry, value, kept, notes);
  (first ? lengths.first : lengths.second) = kept;
  return {};
}

// ---- the schema's words ----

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
  if (control.part != BarcodePart::kSlot && control.opener == Opener::kConfigButton) {
    text += " and " + SlotKey(control.twoD, control.slot) + " = on";
    if (control.twoD && control.slot == cf::slot::kDataBar14) {
      text += " (or " + SlotKey(true, cf::slot::kDataBarLimited) + " = on)";
    }
  }
  if (control.opener == Opener::kOptionButton) text += " (not the 2D reader of type 3)";
  if (control.part == BarcodePart::kParameter && RowDisabled(control.dialog->rows[control.row])) {
    return "never: the dialog shows it disabled";
  }
  return text;
}

}  // namespace zepbc::settings_edit
