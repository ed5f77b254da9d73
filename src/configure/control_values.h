#pragma once

// The generic load and store of a parameter dialog: what each row of a dialog table shows
// for the barcode settings, and what it writes back. The dialog widgets only display and
// collect these values, so every table is tested here against the bytes alone.

#include <optional>
#include <variant>
#include <vector>

#include "barcode/barcode_settings.h"
#include "configure/control_rows.h"
#include "configure/length_codings.h"

namespace zepbc::configure {

// One value per row, by row kind:
//   CheckRow                    -> bool (checked)
//   ChoiceRow, CodedChoiceRow   -> std::optional<int> (the selected item; none for a stored
//                                  value that no item stands for)
//   NumberRow                   -> int
//   Length1DRow, LengthOptionRow -> LengthValues
using ControlValue = std::variant<bool, std::optional<int>, int, LengthValues>;

// The item a choice shows for a stored field value.
std::optional<int> ChoiceItemFor(const ChoiceRow& row, int fieldValue);

ControlValue LoadRow(const ControlRow& row, const barcode::BarcodeSettings& settings);
void StoreRow(const ControlRow& row, const ControlValue& value, barcode::BarcodeSettings& settings);

std::vector<ControlValue> LoadValues(std::span<const ControlRow> rows, const barcode::BarcodeSettings& settings);
void StoreValues(std::span<const ControlRow> rows, const std::vector<ControlValue>& values,
                 barcode::BarcodeSettings& settings);

}  // namespace zepbc::configure
