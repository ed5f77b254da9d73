#include "settings_edit/settings_editor.h"

#include <algorithm>

#include "barcode/bit_fields.h"
#include "configure/config_dialogs.h"
#include "configure/length_codings.h"
#include "settings_edit/editor_parts.h"
#include "settings_edit/latin_text.h"

namespace zepbc::settings_edit {

using namespace detail;
namespace cf = zepbc::configure;
namespace st = zepbc::settings;
using cf::ControlBinding;
using cf::ControlKind;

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

std::vector<cf::ControlValue> SettingsEditor::RowValues(const cf::DialogTemplate& dialog) {
  if (barcode_ && barcode_->parameter && barcode_->parameter->dialog == &dialog) return barcode_->parameter->values;
  return cf::LoadValues(dialog.rows, settings_.barcode);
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
          notes.push_back(entry.key + ": " + std::string(cf::kPreambleWarning));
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

}  // namespace zepbc::settings_edit
