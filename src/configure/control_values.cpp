/*
 * Translates between the barcode settings bytes and one value per dialog row. LoadValues and
 * StoreValues walk a table in order, while LoadRow and StoreRow dispatch on the row kind and must
 * agree on which ControlValue alternative belongs to it. Plain fields go through the block their
 * BitField names, coded choices through LoadCoded and StoreCoded, and length rows through the
 * length helpers. Values and rows are matched by index alone, so the same table must serve for
 * loading and storing.
 */
#include "configure/control_values.h"

#include <cassert>

namespace zepbc::configure {
namespace {

using barcode::BarcodeSettings;

// Merges one lambda per row kind into a single visitor; a row kind without a lambda fails to
// compile in std::visit.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The Codabar start/stop radios: "None" clears the transmit bit, item k (1-4) sets it and
// stores set k - 1.
constexpr std::string_view kCodabarItems[] = {"None", "abcd / abcd", "abcd / tn*e", "ABCD / ABCD", "ABCD / TN*E"};

// With codes {0, 2, 3}, item 1 stores 2. A non-empty codes list must be at least as long as items,
// since it is indexed by item.
int ChoiceCode(const ChoiceRow& row, int item) { return row.codes.empty() ? item : row.codes[item]; }

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

std::span<const std::uint8_t> BlockOf(const BarcodeSettings& settings, const BitField& field) {
  if (field.block == barcode::Block::k1D) return settings.block1D;
  return settings.block2D;
}

// A value wider than the field keeps its low bits (the model's rule).
void SetBlockField(BarcodeSettings& settings, const BitField& field, int value) {
  std::span<std::uint8_t> block = settings.block2D;
  if (field.block == barcode::Block::k1D) block = settings.block1D;
  barcode::SetField(block, field, Byte(value));
}

std::optional<int> LoadCoded(Coding coding, const BarcodeSettings& settings) {
  using barcode::PreambleSymbology;
  switch (coding) {
    case Coding::kCodabarStartStop:
      // With the transmit bit clear, the stored set is ignored. Otherwise set 2 shows as item 3,
      // "ABCD / ABCD", because item 0 is taken by "None".
      if (barcode::GetField(settings, BarcodeField::k1DCodabarTransmitStartStop) == 0) return 0;
      return 1 + barcode::GetField(settings, BarcodeField::k1DCodabarStartStopSet);
    // This case and those below use the enumerator's value as the list index, so the matching
    // label table must stand in enumerator order.
    case Coding::kScanMode2D:
      return static_cast<int>(barcode::ReadScanMode2D(settings.block2D));
    case Coding::kPreambleUpcA:
      return static_cast<int>(barcode::ReadPreamble(settings.block2D, PreambleSymbology::kUpcA));
    case Coding::kPreambleUpcE:
      return static_cast<int>(barcode::ReadPreamble(settings.block2D, PreambleSymbology::kUpcE));
    case Coding::kPreambleUpcE1:
      return static_cast<int>(barcode::ReadPreamble(settings.block2D, PreambleSymbology::kUpcE1));
    case Coding::kSupplementals:
      return static_cast<int>(barcode::ReadSupplementals(settings.block2D));
  }
  return std::nullopt;
}

void WritePreamble(BarcodeSettings& settings, barcode::PreambleSymbology symbology, int item) {
  barcode::WritePreamble(settings.block2D, symbology, static_cast<barcode::Preamble>(item));
}

void StoreCoded(Coding coding, int item, BarcodeSettings& settings) {
  using barcode::PreambleSymbology;
  switch (coding) {
    case Coding::kCodabarStartStop:
      // Choosing "None" also zeroes the stored set, so the earlier set is lost; item 4 writes
      // transmit bit 1 and set 3.
      barcode::SetField(settings, BarcodeField::k1DCodabarTransmitStartStop, item == 0 ? 0 : 1);
      barcode::SetField(settings, BarcodeField::k1DCodabarStartStopSet, Byte(item == 0 ? 0 : item - 1));
      return;
    case Coding::kScanMode2D:
      barcode::WriteScanMode2D(settings.block2D, static_cast<barcode::ScanMode2D>(item));
      return;
    case Coding::kPreambleUpcA:
      WritePreamble(settings, PreambleSymbology::kUpcA, item);
      return;
    case Coding::kPreambleUpcE:
      WritePreamble(settings, PreambleSymbology::kUpcE, item);
      return;
    case Coding::kPreambleUpcE1:
      WritePreamble(settings, PreambleSymbology::kUpcE1, item);
      return;
    case Coding::kSupplementals:
      barcode::WriteSupplementals(settings.block2D, static_cast<barcode::Supplementals>(item));
      return;
  }
}

// Only kMsi rows are adjusted; the other two bounds pass the value through here.
int MsiLowerBound(LengthOptionRow::Bounds bounds, int value) {
  return bounds == LengthOptionRow::Bounds::kMsi ? ApplyMsiLowerBound(value) : value;
}

}  // namespace

ItemList CodingItems(Coding coding) {
  switch (coding) {
    case Coding::kCodabarStartStop:
      return kCodabarItems;
    case Coding::kScanMode2D:
      return barcode::kScanMode2DLabels;
    case Coding::kPreambleUpcA:
    case Coding::kPreambleUpcE:
    case Coding::kPreambleUpcE1:
      return barcode::kPreambleLabels;
    case Coding::kSupplementals:
      return barcode::kSupplementalsLabels;
  }
  return {};
}

std::optional<int> ChoiceItemFor(const ChoiceRow& row, int fieldValue) {
  const int count = static_cast<int>(row.items.size());
  // The first match wins, so if a code is listed twice, loading selects the earlier item.
  for (int item = 0; item < count; ++item) {
    if (ChoiceCode(row, item) == fieldValue) return item;
  }
  return std::nullopt;
}

ControlValue LoadRow(const ControlRow& row, const BarcodeSettings& settings) {
  auto field = [&settings](const BitField& f) { return static_cast<int>(barcode::GetField(BlockOf(settings, f), f)); };
  // Each lambda names ControlValue as its result because std::visit needs one common return type.
  // An inverted check box whose bit is 0 gives false != true, so it shows as on.
  return std::visit(Overloaded{
                        [&](const CheckRow& r) -> ControlValue { return (field(r.field) != 0) != r.inverted; },
                        [&](const ChoiceRow& r) -> ControlValue { return ChoiceItemFor(r, field(r.field)); },
                        [&](const CodedChoiceRow& r) -> ControlValue { return LoadCoded(r.coding, settings); },
                        [&](const NumberRow& r) -> ControlValue { return field(r.field); },
                        [&](const Length1DRow& r) -> ControlValue {
                          return ReadLengthValues(settings.block1D, r.pairOffset, barcode::LengthForm::k1D);
                        },
                        [&](const LengthOptionRow& r) -> ControlValue {
                          return ReadLengthValues(settings.block2D, r.pairOffset, barcode::LengthForm::k2D);
                        },
                    },
                    row);
}

void StoreRow(const ControlRow& row, const ControlValue& value, BarcodeSettings& settings) {
  // This is a lambda and not a plain value because std::get throws std::bad_variant_access when
  // the variant holds another kind; it may run only for choice rows.
  auto item = [&value] { return std::get<std::optional<int>>(value); };
  std::visit(
      Overloaded{
          [&](const CheckRow& r) { SetBlockField(settings, r.field, std::get<bool>(value) != r.inverted ? 1 : 0); },
          [&](const ChoiceRow& r) {
            if (item()) SetBlockField(settings, r.field, ChoiceCode(r, *item()));
          },
          [&](const CodedChoiceRow& r) {
            if (item()) StoreCoded(r.coding, *item(), settings);
          },
          [&](const NumberRow& r) { SetBlockField(settings, r.field, std::get<int>(value)); },
          [&](const Length1DRow& r) { StoreLength1D(settings.block1D, r.pairOffset, std::get<LengthValues>(value)); },
          [&](const LengthOptionRow& r) {
            // The value is const, so a copy is adjusted. The bound is applied on each store, so
            // MSI lengths the user never touched go through it too.
            LengthValues lengths = std::get<LengthValues>(value);
            lengths.first = MsiLowerBound(r.bounds, lengths.first);
            lengths.second = MsiLowerBound(r.bounds, lengths.second);
            StoreLengthOption(settings.block2D, r.pairOffset, lengths);
          },
      },
      row);
}

std::vector<ControlValue> LoadValues(std::span<const ControlRow> rows, const BarcodeSettings& settings) {
  std::vector<ControlValue> values;
  values.reserve(rows.size());
  for (const ControlRow& row : rows) values.push_back(LoadRow(row, settings));
  return values;
}

void StoreValues(std::span<const ControlRow> rows, const std::vector<ControlValue>& values, BarcodeSettings& settings) {
  // The assert is gone in builds with NDEBUG, so supplying one value per row stays the caller's
  // duty.
  assert(values.size() == rows.size());
  // Rows are written in table order; if two rows edit the same bits, the later one wins.
  for (std::size_t i = 0; i < rows.size(); ++i) StoreRow(rows[i], values[i], settings);
}

}  // namespace zepbc::configure
