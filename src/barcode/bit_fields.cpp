/*
 * Reads and writes single fields of the packed blocks, guided by the rows of kBitFields. The named
 * accessors look up the row, take the block that row names whatever the reader type is, and hand
 * both to the span versions, which do the masking and shifting.
 */
#include "barcode/bit_fields.h"

#include <string>

namespace zepbc::barcode {

namespace {

// The 1D rows come first in the table; the 2D rows start here.
constexpr std::size_t kFirst2DRow = static_cast<std::size_t>(BarcodeField::k2DCode39);

// BlockFields cuts the table at one index, so a row on the wrong side of it must stop the build.
constexpr bool TableSplitsAtFirst2DRow() {
  for (std::size_t i = 0; i < std::size(kBitFields); ++i) {
    if ((kBitFields[i].block == Block::k2D) != (i >= kFirst2DRow)) return false;
  }
  return true;
}
static_assert(TableSplitsAtFirst2DRow(), "1D rows first, then 2D rows");

constexpr std::uint8_t FieldMask(const BitField& row) {
  // Bits 7 to 4 give width 4 and mask 0xF0; a whole byte gives width 8 and 0xFF, which the
  // unsigned arithmetic holds before the cast.
  const unsigned width = row.highBit - row.lowBit + 1u;
  return static_cast<std::uint8_t>(((1u << width) - 1u) << row.lowBit);
}

std::span<const std::uint8_t> BlockOf(const BarcodeSettings& settings, Block block) {
  if (block == Block::k1D) return settings.block1D;
  return settings.block2D;
}

std::span<std::uint8_t> BlockOf(BarcodeSettings& settings, Block block) {
  if (block == Block::k1D) return settings.block1D;
  return settings.block2D;
}

}  // namespace

std::span<const BitField> BlockFields(Block block) {
  const std::span<const BitField> all = kBitFields;
  return block == Block::k1D ? all.first(kFirst2DRow) : all.subspan(kFirst2DRow);
}

std::uint8_t GetField(std::span<const std::uint8_t> block, const BitField& row) {
  return static_cast<std::uint8_t>((block[row.byte] & FieldMask(row)) >> row.lowBit);
}

// The span must be the block the row belongs to. Writing 5 to bits 5-4 shifts to 0x50, and the
// mask leaves 0x10, so 1 is stored.
void SetField(std::span<std::uint8_t> block, const BitField& row, std::uint8_t value) {
  const std::uint8_t mask = FieldMask(row);
  block[row.byte] = static_cast<std::uint8_t>((block[row.byte] & ~mask) | ((value << row.lowBit) & mask));
}

std::uint8_t GetField(const BarcodeSettings& settings, BarcodeField field) {
  const BitField& row = FieldInfo(field);
  return GetField(BlockOf(settings, row.block), row);
}

void SetField(BarcodeSettings& settings, BarcodeField field, std::uint8_t value) {
  const BitField& row = FieldInfo(field);
  SetField(BlockOf(settings, row.block), row, value);
}

std::string FieldValueText(const BitField& row, std::uint8_t value) {
  switch (row.kind) {
    case FieldKind::kFlag:
      return value ? "on" : "off";
    case FieldKind::kChoice:
      // A field can hold more values than its list has texts, so the index is checked before use.
      if (value < row.meaning.size()) return std::string(row.meaning[value]);
      return "undefined value " + std::to_string(value);
    case FieldKind::kNumber:
      break;
  }
  return std::to_string(value);
}

}  // namespace zepbc::barcode
