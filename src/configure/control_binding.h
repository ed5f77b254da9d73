#pragma once

// One row per dialog control: what kind of widget it is, its id, its label and the bit
// field of a byte image it shows. A dialog (or a family of dialogs) is one constexpr table
// of these rows; the field functions below are the whole meaning of a row, which the
// IDE's widgets and every other front end apply to the same byte images.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/byte_io.h"

namespace zepbc::configure {

// An item of a list that carries the value stored for it.
struct Choice {
  std::string_view text;  // Latin-1
  unsigned value;
};

enum class ControlKind : std::uint8_t {
  kCheckBox,         // ticked when the field is not 0; stores 1 or 0
  kClearedCheckBox,  // ticked when the field is 0; stores 0 or 1
  kChoiceList,       // selects the item carrying the field's value; stores the selection
  kNumberEdit,       // shows the field's number; stores the number, clamped to the field
  kCheckedNumber,    // a check box switching a number edit on: ticked when the field is
                     // not 0; stores the number (clamped) while ticked, 0 otherwise
};

struct ControlBinding {
  ControlKind kind;
  int id;                  // the widget's objectName is id<id>
  std::string_view label;  // a check box's own text, or the text of the label in front of it
  std::uint8_t byte;       // the field: bits firstBit .. firstBit+bitCount-1 of this byte
  std::uint8_t firstBit;
  std::uint8_t bitCount;
  unsigned typedMaximum;  // number edits: the largest value the edit lets stand
  int maxDigits;          // number edits: how many characters can be typed
  std::span<const Choice> choices;               // lists carrying values: items in list order
  std::span<const std::string_view> indexTexts;  // lists storing an index: items in index order
  int boxId;                                     // checked numbers: the check box's id (the edit has `id`)
};

constexpr ControlBinding CheckBoxField(int id, std::string_view label, std::uint8_t byte, std::uint8_t firstBit,
                                       std::uint8_t bitCount = 1) {
  return {ControlKind::kCheckBox, id, label, byte, firstBit, bitCount, 0, 0, {}, {}, 0};
}

constexpr ControlBinding ClearedCheckBoxField(int id, std::string_view label, std::uint8_t byte,
                                              std::uint8_t firstBit, std::uint8_t bitCount = 1) {
  return {ControlKind::kClearedCheckBox, id, label, byte, firstBit, bitCount, 0, 0, {}, {}, 0};
}

constexpr ControlBinding ListField(int id, std::string_view label, std::uint8_t byte,
                                   std::span<const Choice> choices, std::uint8_t firstBit = 0,
                                   std::uint8_t bitCount = 8) {
  return {ControlKind::kChoiceList, id, label, byte, firstBit, bitCount, 0, 0, choices, {}, 0};
}

constexpr ControlBinding IndexListField(int id, std::string_view label, std::uint8_t byte,
                                        std::span<const std::string_view> texts, std::uint8_t firstBit = 0,
                                        std::uint8_t bitCount = 8) {
  return {ControlKind::kChoiceList, id, label, byte, firstBit, bitCount, 0, 0, {}, texts, 0};
}

constexpr ControlBinding NumberField(int id, std::string_view label, std::uint8_t byte, unsigned typedMaximum,
                                     int maxDigits, std::uint8_t firstBit = 0, std::uint8_t bitCount = 8) {
  return {ControlKind::kNumberEdit, id, label, byte, firstBit, bitCount, typedMaximum, maxDigits, {}, {}, 0};
}

constexpr ControlBinding CheckedNumberField(int boxId, int editId, std::string_view boxLabel, std::uint8_t byte,
                                            unsigned typedMaximum, int maxDigits) {
  return {ControlKind::kCheckedNumber, editId, boxLabel, byte, 0, 8, typedMaximum, maxDigits, {}, {}, boxId};
}

// The largest value the field can hold.
constexpr unsigned FieldMaximum(const ControlBinding& binding) { return (1u << binding.bitCount) - 1; }

constexpr unsigned ReadField(base::ConstBytes image, const ControlBinding& binding) {
  return (image[binding.byte] >> binding.firstBit) & FieldMaximum(binding);
}

// Writes `value` into the field, a value too large for it becoming the field's maximum;
// the other bits of the byte keep what they hold.
constexpr void WriteField(base::Bytes image, const ControlBinding& binding, unsigned value) {
  const unsigned mask = FieldMaximum(binding) << binding.firstBit;
  const unsigned clamped = value < FieldMaximum(binding) ? value : FieldMaximum(binding);
  image[binding.byte] = static_cast<std::uint8_t>((image[binding.byte] & ~mask) | (clamped << binding.firstBit));
}

// True when every row's field lies inside an image of `size` bytes; dialogs check their
// tables against their image layout with a static_assert.
constexpr bool FieldsFit(std::span<const ControlBinding> table, std::size_t size) {
  for (const ControlBinding& binding : table) {
    if (binding.byte >= size || binding.bitCount == 0 || binding.firstBit + binding.bitCount > 8) return false;
  }
  return true;
}

}  // namespace zepbc::configure
