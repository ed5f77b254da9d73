#pragma once

// The rows that describe a barcode parameter dialog: one row per control (or per group of
// controls that share one setting), each naming its id, its text and the model field it
// edits (barcode/bit_fields.h). Every parameter, scanner and 2D option dialog is one
// constexpr table of these rows; one generic load and one generic store turn a table and
// the barcode settings into control values and back (control_values.h), and one dialog
// class builds the widgets (parameter_dialog.h).

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "barcode/bit_fields.h"
#include "configure/field_corrections.h"

namespace zepbc::configure {

using ItemList = std::span<const std::string_view>;
using barcode::BarcodeField;
using barcode::BitField;

// A row's field: the model's row for a setting.
constexpr BitField Field(BarcodeField id) { return barcode::FieldInfo(id); }

// A group box around the rows that name it; rows of one group stand together.
struct GroupTemplate {
  int id = 0;  // 0: the group box has no id of its own
  std::string_view title;
  bool disabled = false;  // shown, but never editable (the 1D scanner's Port 2)
};

// A check box on one flag.
struct CheckRow {
  int id;
  std::string_view label;
  BitField field;
  bool inverted = false;  // on while the bit is 0, and OK writes 0 when on
  const GroupTemplate* group = nullptr;
};

// Radio buttons (ids id, id+1, ...) or a drop-down list (id) on one field. Item i stores
// codes[i], or i when codes is empty. A stored value no item stands for selects nothing,
// and OK then writes the stored value back unchanged.
struct ChoiceRow {
  enum class Style { kRadios, kList };
  Style style;
  int id;
  std::string_view label;  // list label or radio group title
  ItemList items;
  BitField field;
  std::span<const int> codes = {};
  int labelId = 0;        // id of the list's label, where it has one
  bool disabled = false;  // shown and written back, never editable
  const GroupTemplate* group = nullptr;
};

// Choices whose coding spans several fields; each coding has its own items.
enum class Coding {
  kCodabarStartStop,  // "None" or one of four sets: 1D bits 7.5-3
  kScanMode2D,        // 2D scan mode code in 20.7-4
  kPreambleUpcA,      // two preamble bits each
  kPreambleUpcE,
  kPreambleUpcE1,
  kSupplementals,  // the shared "Decode Supplementals" setting
};

struct CodedChoiceRow {
  Coding coding;
  ChoiceRow::Style style;
  int id;
  std::string_view label;
  const GroupTemplate* group = nullptr;
};

// A decimal field on a whole byte.
struct NumberRow {
  int id;
  std::string_view label;
  BitField field;
  CorrectionRule rule = CorrectionRule::kByte;
  std::string_view suffix = {};  // text after the field ("sec")
  int labelId = 0;
  // The field, its label and its suffix are disabled while this list shows this item (the
  // list's row must come earlier in the table).
  int disablingListId = 0;
  int disablingItem = -1;
  bool disabled = false;
  const GroupTemplate* group = nullptr;
};

// The length part of a 1D 2 of 5 or MSI dialog: mode radios (modeId "Fixed Length",
// modeId + 1 "Max / Min Length"), fields 601 and 602 with labels 501 and 502.
struct Length1DRow {
  int modeId;
  std::size_t pairOffset;  // first byte of the pair in the 1D block
};

// The length part of a 2D dialog: "Length Option :" list and two length fields.
struct LengthOptionRow {
  enum class Bounds { kPlain, kMsi, kAtLeastOneInRange };
  int listId;
  int firstFieldId;
  int secondFieldId;
  std::size_t pairOffset;  // first byte of the pair in the 2D block
  Bounds bounds = Bounds::kPlain;
};

using ControlRow = std::variant<CheckRow, ChoiceRow, CodedChoiceRow, NumberRow, Length1DRow, LengthOptionRow>;

struct DialogTemplate {
  std::string_view objectName;  // the template name, `dlg<number>` for numbered templates
  std::string_view title;
  std::span<const ControlRow> rows;
};

// The items of a coded choice, in list order.
ItemList CodingItems(Coding coding);

// Table checks for static_asserts: every field of a dialog lies in the block it edits, and
// every length row names a length pair of that block.
constexpr bool LengthPairExists(barcode::Block block, std::size_t offset) {
  for (const barcode::LengthPairField& pair : barcode::kLengthPairFields) {
    if (pair.block == block && pair.firstByte == offset) return true;
  }
  return false;
}

constexpr bool RowsEdit(std::span<const ControlRow> rows, barcode::Block block) {
  auto inBlock = [block](const BitField& field) { return field.block == block; };
  for (const ControlRow& row : rows) {
    if (const auto* check = std::get_if<CheckRow>(&row); check && !inBlock(check->field)) return false;
    if (const auto* choice = std::get_if<ChoiceRow>(&row); choice && !inBlock(choice->field)) return false;
    if (const auto* number = std::get_if<NumberRow>(&row); number && !inBlock(number->field)) return false;
    if (const auto* coded = std::get_if<CodedChoiceRow>(&row);
        coded && (coded->coding == Coding::kCodabarStartStop) != (block == barcode::Block::k1D)) {
      return false;
    }
    if (const auto* length = std::get_if<Length1DRow>(&row);
        length && (block != barcode::Block::k1D || !LengthPairExists(block, length->pairOffset))) {
      return false;
    }
    if (const auto* option = std::get_if<LengthOptionRow>(&row);
        option && (block != barcode::Block::k2D || !LengthPairExists(block, option->pairOffset))) {
      return false;
    }
  }
  return true;
}

}  // namespace zepbc::configure
