#pragma once

// The pieces the settings editor is made of: reading the values typed for a key, the byte
// images and rows behind an entry, and the barcode dialog's facts. For settings_edit only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "configure/control_rows.h"
#include "configure/coupon_flow.h"
#include "configure/field_corrections.h"
#include "settings/project_settings.h"
#include "settings_edit/setting_schema.h"

namespace zepbc::settings_edit::detail {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// ---- values as typed (value_parsing.cpp) ----

// "KEY: PROBLEM".
base::Failure Refuse(const SettingEntry& entry, std::string_view problem);
base::Result<bool> ParseCheck(const SettingEntry& entry, std::string_view value);
// An item's text (the exact text first, then regardless of case) or its index.
base::Result<int> ParseChoice(const SettingEntry& entry, std::string_view value);
base::Result<int> ParseNumber(const SettingEntry& entry, std::string_view value);
// Notes "KEY: TYPED became VALUE, ..." when the dialog's correction changed the number.
void NoteCorrection(const SettingEntry& entry, std::string_view typed, int value, std::vector<std::string>& notes);
// A number typed into a row of the dialog tables: the edit lets no more than its maximum
// stand, and the field keeps what it can hold.
int TypedNumber(const configure::ControlBinding& row, int typed);

// ---- the controls behind an entry (control_access.cpp) ----

using Bytes = std::vector<std::uint8_t>;
// The byte image a Configure dialog's entry edits, and back.
Bytes ImageOf(const Control& control, const settings::ProjectSettings& settings);
void StoreImage(const Control& control, const Bytes& image, settings::ProjectSettings& settings);

std::string CheckText(bool on);
// The item's text, or "" for none.
std::string ItemText(const SettingEntry& entry, std::optional<int> item);
// What a binding row shows for its stored field value.
std::string BindingShown(const SettingEntry& entry, unsigned stored);

// The reader type list: item 0 is the 1D reader, item 1 the 2D reader.
int ItemOfReaderType(barcode::ReaderType type);
barcode::ReaderType ReaderTypeOfItem(int item);
bool FamilyMatches(const Control& control, barcode::ReaderType type);
std::string_view FamilyReader(bool twoD);
// The key of a grid slot's check box.
std::string SlotKey(bool twoD, int slot);

bool RowDisabled(const configure::ControlRow& row);
// The row of `dialog` whose list has this id.
std::optional<std::size_t> ListRow(const configure::DialogTemplate& dialog, int listId);
configure::CorrectionRule LengthOptionRule(configure::LengthOptionRow::Bounds bounds, barcode::LengthOption option);
int MsiBound(configure::LengthOptionRow::Bounds bounds, int value);
// The parameter dialog keeps the barcode dialog's view of the UPC-A preamble in step.
void CopyPreamble(const configure::DialogTemplate& dialog, const barcode::BarcodeSettings& settings,
                  configure::CouponFlags& flags);

}  // namespace zepbc::settings_edit::detail
