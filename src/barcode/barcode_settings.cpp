/*
 * Translates between the packed bytes of the barcode blocks and the choices a dialog offers. The
 * blocks hold the only copy of each setting: a Read function works its answer out from the bits,
 * and the matching Write function replaces the bits it owns and leaves the others. Both sides
 * share the byte and bit constants at the top, so a position changed there moves reading and
 * writing together. The length functions are told where their pair starts instead.
 */
#include "barcode/barcode_settings.h"

namespace zepbc::barcode {

namespace {

constexpr std::uint8_t Bit(int bit) { return static_cast<std::uint8_t>(1u << bit); }

// The eight 2D supplemental enable bits that "Decode Only With Supplementals" sets.
struct SupplementalBits {
  std::size_t byte;
  std::uint8_t mask;
};
// The masks come to 0x36 in byte 1, 0xC0 in byte 2 and 0x50 in byte 28. Reading takes one set bit
// as enough, while writing sets or clears all eight.
constexpr SupplementalBits kSupplementalEnables[] = {
    {1, Bit(5) | Bit(4) | Bit(2) | Bit(1)},
    {2, Bit(7) | Bit(6)},
    {28, Bit(6) | Bit(4)},
};
constexpr std::size_t kAutodiscriminateByte = 26;
constexpr std::uint8_t kAutodiscriminateBit = Bit(0);

// Where each symbology keeps its two preamble bits.
struct PreambleBits {
  std::size_t systemCharacterByte;
  std::uint8_t systemCharacterBit;
  std::size_t countryCodeByte;
  std::uint8_t countryCodeBit;
};
// Indexed by the PreambleSymbology value, so the rows must stay in that enum's order.
constexpr PreambleBits kPreambleBits[] = {
    {10, Bit(0), 40, Bit(7)},  // UPC-A
    {10, Bit(1), 40, Bit(6)},  // UPC-E
    {26, Bit(7), 40, Bit(5)},  // UPC-E1
};

// Scan mode codes in list order; a code not listed reads as Laser Mode.
constexpr std::uint8_t kScanMode2DCodes[] = {0, 15, 7, 8, 1, 3};
// Compares the lengths alone; the order of codes and labels must be kept in step with ScanMode2D
// by hand.
static_assert(std::size(kScanMode2DCodes) == std::size(kScanMode2DLabels));
constexpr std::size_t kScanModeByte = 20;

constexpr std::size_t kCode128FamilyByte = 1;
constexpr std::size_t kCode128Byte = 22;

void SetBits(std::uint8_t& byte, std::uint8_t mask, bool on) {
  byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

}  // namespace

// The span points into this object, so writes change the settings directly and it must not outlive
// them.
std::span<std::uint8_t> BarcodeSettings::ActiveBlock() {
  if (readerType == kReader1DLaser) return block1D;
  if (Uses2DBlock(readerType)) return block2D;
  return {};
}

std::span<const std::uint8_t> BarcodeSettings::ActiveBlock() const {
  if (readerType == kReader1DLaser) return block1D;
  if (Uses2DBlock(readerType)) return block2D;
  return {};
}

std::uint8_t BarcodeSettings::FileSpaceFlag() const {
  const auto block = ActiveBlock();
  return block.empty() ? 0 : block[kFileSpaceFlagByte];
}

// With an unknown reader type the flag is dropped, and FileSpaceFlag goes on returning 0.
void BarcodeSettings::SetFileSpaceFlag(std::uint8_t flag) {
  const auto block = ActiveBlock();
  if (!block.empty()) block[kFileSpaceFlagByte] = flag;
}

void ResetBarcode1DDefaults(BarcodeSettings& settings) { settings.block1D = kDefault1DBlock; }
void ResetBarcode2DDefaults(BarcodeSettings& settings) { settings.block2D = kDefault2DBlock; }

void ResetBarcodeSettings(BarcodeSettings& settings) {
  settings.readerType = kReader1DLaser;
  ResetBarcode1DDefaults(settings);
  ResetBarcode2DDefaults(settings);
}

// With the default byte 22 of 0xD0 both enables are set and bit 7 of byte 1 is set; with 0x10,
// ISBT 128 alone, the bit is cleared.
void UpdateCode128FamilyBit(Barcode1DBlock& block) {
  const bool family = (block[kCode128Byte] & (Bit(7) | Bit(6))) != 0;
  SetBits(block[kCode128FamilyByte], Bit(7), family);
}

Supplementals ReadSupplementals(const Barcode2DBlock& block) {
  // Tested first because WriteSupplementals may leave enable bits set beside this one, and those
  // must not decide the answer then.
  if (block[kAutodiscriminateByte] & kAutodiscriminateBit) return Supplementals::kDecodeWith;
  for (const SupplementalBits& bits : kSupplementalEnables) {
    if (block[bits.byte] & bits.mask) return Supplementals::kDecodeOnlyWith;
  }
  return Supplementals::kIgnore;
}

void WriteSupplementals(Barcode2DBlock& block, Supplementals value) {
  if (value == Supplementals::kDecodeWith) {
    // The enable bits stay as they are, so a later "Decode Only" choice finds them again.
    block[kAutodiscriminateByte] |= kAutodiscriminateBit;
    return;
  }
  SetBits(block[kAutodiscriminateByte], kAutodiscriminateBit, false);
  for (const SupplementalBits& bits : kSupplementalEnables) {
    // Starting from the default byte 1, 0xC9, "Decode Only" gives 0xFF and "Ignore" gives 0xC9
    // again.
    SetBits(block[bits.byte], bits.mask, value == Supplementals::kDecodeOnlyWith);
  }
}

Preamble ReadPreamble(const Barcode2DBlock& block, PreambleSymbology symbology) {
  const PreambleBits& bits = kPreambleBits[static_cast<std::size_t>(symbology)];
  // If stored data has both bits set, the country code wins, since that choice includes the system
  // character.
  if (block[bits.countryCodeByte] & bits.countryCodeBit) return Preamble::kSystemCharacterAndCountryCode;
  if (block[bits.systemCharacterByte] & bits.systemCharacterBit) return Preamble::kSystemCharacter;
  return Preamble::kNone;
}

void WritePreamble(Barcode2DBlock& block, PreambleSymbology symbology, Preamble value) {
  const PreambleBits& bits = kPreambleBits[static_cast<std::size_t>(symbology)];
  // Both bits are written for each value, so at most one stays set and kNone clears the two.
  SetBits(block[bits.systemCharacterByte], bits.systemCharacterBit, value == Preamble::kSystemCharacter);
  SetBits(block[bits.countryCodeByte], bits.countryCodeBit, value == Preamble::kSystemCharacterAndCountryCode);
}

ScanMode2D ScanMode2DFromCode(std::uint8_t code) {
  for (std::size_t i = 0; i < std::size(kScanMode2DCodes); ++i) {
    if (kScanMode2DCodes[i] == code) return static_cast<ScanMode2D>(i);
  }
  // The default byte 20 is 0x60, whose code 6 is not in the list, so it reads as Laser Mode.
  return ScanMode2D::kLaser;
}

std::uint8_t ScanMode2DCode(ScanMode2D mode) { return kScanMode2DCodes[static_cast<std::size_t>(mode)]; }

ScanMode2D ReadScanMode2D(const Barcode2DBlock& block) {
  return ScanMode2DFromCode(static_cast<std::uint8_t>(block[kScanModeByte] >> 4));
}

void WriteScanMode2D(Barcode2DBlock& block, ScanMode2D mode) {
  // Writing Laser Mode over 0x60 gives 0xF0: the code becomes 15, which reads back as the same
  // mode.
  block[kScanModeByte] = static_cast<std::uint8_t>((ScanMode2DCode(mode) << 4) | (block[kScanModeByte] & 0x0F));
}

std::string_view LengthOptionLabel(LengthOption option) {
  constexpr std::string_view kLabels[] = {"Max / Min Length", "Fixed Length", "Range",
                                          "Any Length",       "One Length",   "Two Lengths"};
  return kLabels[static_cast<std::size_t>(option)];
}

// The caller must leave room for firstByte + 1. The default 1D bytes 0xFF, 0x04 read as Max / Min
// with 127 and 4; the 2D bytes 0xB7, 0x04 read as a Range with 55 and 4.
LengthPair ReadLengthPair(std::span<const std::uint8_t> block, std::size_t firstByte, LengthForm form) {
  const std::uint8_t first = block[firstByte];
  LengthPair pair;
  pair.length1 = first & 0x7F;
  pair.length2 = block[firstByte + 1];
  const bool ranged = (first & 0x80) != 0;
  if (form == LengthForm::k1D) {
    pair.option = ranged ? LengthOption::kMaxMin : LengthOption::kFixed;
  } else if (ranged) {
    pair.option = LengthOption::kRange;
  } else if (pair.length1 == 0 && pair.length2 == 0) {
    pair.option = LengthOption::kAnyLength;
  } else if (pair.length2 == 0) {
    pair.option = LengthOption::kOneLength;
  } else {
    pair.option = LengthOption::kTwoLengths;
  }
  return pair;
}

// Bit 7 is all that is stored of the option. For kAnyLength the caller must pass both lengths as
// 0, because 8 and 0 would read back as kOneLength.
void WriteLengthPair(std::span<std::uint8_t> block, std::size_t firstByte, const LengthPair& pair) {
  const bool ranged = pair.option == LengthOption::kMaxMin || pair.option == LengthOption::kRange;
  block[firstByte] = static_cast<std::uint8_t>((ranged ? 0x80 : 0x00) | (pair.length1 & 0x7F));
  block[firstByte + 1] = pair.length2;
}

}  // namespace zepbc::barcode
