/*
 * Moves the two length numbers between the dialog fields and their byte pair in the settings
 * block. Reading passes on the model's pair as it is; both store functions first settle the order
 * of the numbers, then write through one helper that cuts them to bytes. The remaining functions
 * are pure lookups by option for captions, list position, starting values and editable fields.
 */
#include "configure/length_codings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace zepbc::configure {
namespace {

// Keeps the low eight bits, so 300 would become 44; CorrectField caps lengths at 127, well inside
// the range.
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

void Write(std::span<std::uint8_t> block, std::size_t pairOffset, LengthOption option, int first, int second) {
  barcode::WriteLengthPair(block, pairOffset, {option, LowByte(first), LowByte(second)});
}

}  // namespace

LengthValues ReadLengthValues(std::span<const std::uint8_t> block, std::size_t pairOffset, barcode::LengthForm form) {
  const barcode::LengthPair pair = barcode::ReadLengthPair(block, pairOffset, form);
  return {pair.option, pair.length1, pair.length2};
}

void StoreLength1D(std::span<std::uint8_t> block, std::size_t pairOffset, const LengthValues& lengths) {
  Write(block, pairOffset, lengths.option, std::max(lengths.first, lengths.second),
        std::min(lengths.first, lengths.second));
}

void StoreLengthOption(std::span<std::uint8_t> block, std::size_t pairOffset, const LengthValues& lengths) {
  int first = lengths.first;
  int second = lengths.second;
  const bool ordered = lengths.option == LengthOption::kTwoLengths || lengths.option == LengthOption::kRange;
  // Only options that use both numbers are sorted: Range with 4 and 12 stores 12, 4, while One
  // Length with the same fields keeps 4 first.
  if (ordered && first < second) std::swap(first, second);
  Write(block, pairOffset, lengths.option, first, second);
}

LengthLabels LengthFieldLabels(LengthOption option) {
  switch (option) {
    case LengthOption::kMaxMin:
    case LengthOption::kRange:
      return {"Max Length :", "Min Length :"};
    case LengthOption::kFixed:
      return {"Fixed Length 1:", "Fixed Length 2:"};
    case LengthOption::kAnyLength:
    case LengthOption::kOneLength:
    case LengthOption::kTwoLengths:
      break;
  }
  return {"Length 1:", "Length 2:"};
}

int LengthOptionItem(LengthOption option) {
  const auto* found = std::find(std::begin(kLengthOptionItems), std::end(kLengthOptionItems), option);
  return found == std::end(kLengthOptionItems) ? -1 : static_cast<int>(found - std::begin(kLengthOptionItems));
}

LengthValues FieldsForOption(LengthOption option) {
  switch (option) {
    case LengthOption::kAnyLength:
      return {option, 0, 0};
    case LengthOption::kOneLength:
      return {option, 1, 0};
    default:
      break;
  }
  // Two Lengths and Range start at 1 and 1, which also meets the rule against 0 in a Matrix 25
  // range.
  return {option, 1, 1};
}

bool FirstLengthEnabled(LengthOption option) { return option != LengthOption::kAnyLength; }

bool SecondLengthEnabled(LengthOption option) {
  return option != LengthOption::kAnyLength && option != LengthOption::kOneLength;
}

}  // namespace zepbc::configure
