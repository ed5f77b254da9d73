#pragma once

// What the length dialogs add to the model's length pairs (barcode::ReadLengthPair): the
// values the fields hold, the order in which they are stored, the labels and which fields
// can be edited for each option.

#include <cstddef>
#include <string_view>

#include "barcode/barcode_settings.h"

namespace zepbc::configure {

using barcode::LengthOption;

// The option and the numbers of the two length fields (wider than a byte while typed).
struct LengthValues {
  LengthOption option = LengthOption::kMaxMin;
  int first = 0;
  int second = 0;

  friend bool operator==(const LengthValues&, const LengthValues&) = default;
};

LengthValues ReadLengthValues(std::span<const std::uint8_t> block, std::size_t pairOffset, barcode::LengthForm form);

// 1D: the larger value always goes into the first byte, so "Fixed Length 1" and
// "Max Length :" receive it whichever field it was typed into.
void StoreLength1D(std::span<std::uint8_t> block, std::size_t pairOffset, const LengthValues& lengths);

// 2D: "Two Lengths" and "Range" put the larger value first; the first field keeps its low 7
// bits, the second its low 8.
void StoreLengthOption(std::span<std::uint8_t> block, std::size_t pairOffset, const LengthValues& lengths);

// The mode radios of the 1D length dialogs, in item order: item 0 is kFixed, item 1 kMaxMin.
inline constexpr std::string_view kLength1DModes[] = {"Fixed Length", "Max / Min Length"};

struct LengthLabels {
  std::string_view first;   // static 501
  std::string_view second;  // static 502
};
LengthLabels LengthFieldLabels(LengthOption option);

// The "Length Option :" list of the 2D dialogs, in item order.
inline constexpr LengthOption kLengthOptionItems[] = {LengthOption::kAnyLength, LengthOption::kOneLength,
                                                      LengthOption::kTwoLengths, LengthOption::kRange};
int LengthOptionItem(LengthOption option);  // -1 for a 1D option

// What the fields hold after the user picks an option in a 2D dialog.
LengthValues FieldsForOption(LengthOption option);
bool FirstLengthEnabled(LengthOption option);
bool SecondLengthEnabled(LengthOption option);

}  // namespace zepbc::configure
