#pragma once

// The barcode reader settings: the reader type and the two bit-packed blocks in exactly the
// form the terminal's reader consumes. Both blocks exist at all times; the reader type picks
// the one in use, and the other keeps its bytes until a reset or stored data replaces them.
// The meaning of every bit is one table in barcode/bit_fields.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zepbc::barcode {

inline constexpr std::size_t kBlock1DSize = 24;
inline constexpr std::size_t kBlock2DSize = 44;
// Byte 23 of each block is the file-space flag the file dialogs edit (1 = do not share).
inline constexpr std::size_t kFileSpaceFlagByte = 23;

using Barcode1DBlock = std::array<std::uint8_t, kBlock1DSize>;
using Barcode2DBlock = std::array<std::uint8_t, kBlock2DSize>;

// The reader type is a stored byte; values other than these come only from stored data.
using ReaderType = std::uint8_t;
inline constexpr ReaderType kReader1DLaser = 1;  // Barcode1DBlock in use
inline constexpr ReaderType kReader2D = 2;       // Barcode2DBlock in use
inline constexpr ReaderType kReader2DBasic = 3;  // 2D without postal, composite, 2D codes, Matrix/Chinese 25

constexpr bool IsKnownReaderType(ReaderType type) { return type >= kReader1DLaser && type <= kReader2DBasic; }
constexpr bool Uses2DBlock(ReaderType type) { return type == kReader2D || type == kReader2DBasic; }

// List labels of the reader type list (string table 700, 701).
inline constexpr std::string_view kReaderTypeLabels[] = {"1D Laser Reader", "2D Reader"};

inline constexpr Barcode1DBlock kDefault1DBlock = {
    0x9B, 0xC9, 0x00, 0x3F, 0x81, 0x21, 0x54, 0x80, 0x00, 0x0C, 0x3D, 0x10,
    0xFF, 0x04, 0xFF, 0x04, 0xFF, 0x04, 0xFF, 0x04, 0x60, 0x03, 0xD0, 0x00};

inline constexpr Barcode2DBlock kDefault2DBlock = {
    0x8B, 0xC9, 0x00, 0x00, 0x00, 0x21, 0x10, 0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0xB7,
    0x04, 0xB7, 0x04, 0xB7, 0x04, 0x60, 0x00, 0x00, 0x00, 0xB7, 0x04, 0x40, 0xD7, 0x84, 0xB7,
    0x04, 0xB7, 0x04, 0xB7, 0x04, 0xB7, 0x04, 0xFF, 0x1F, 0x03, 0x00, 0x30, 0x00, 0xC0};

struct BarcodeSettings {
  ReaderType readerType = kReader1DLaser;
  Barcode1DBlock block1D = kDefault1DBlock;
  Barcode2DBlock block2D = kDefault2DBlock;

  // The block the reader type selects; empty for a reader type other than 1, 2 or 3.
  std::span<std::uint8_t> ActiveBlock();
  std::span<const std::uint8_t> ActiveBlock() const;

  // Byte 23 of the active block (0 for an unknown reader type, where nothing is stored).
  std::uint8_t FileSpaceFlag() const;
  void SetFileSpaceFlag(std::uint8_t flag);
};

void ResetBarcode1DDefaults(BarcodeSettings& settings);
void ResetBarcode2DDefaults(BarcodeSettings& settings);
// The barcode reset of the Reset button, start-up and a target choice: reader type 1 and both
// blocks at their defaults (which also clears both file-space flags).
void ResetBarcodeSettings(BarcodeSettings& settings);

// Byte 1 bit 7 of the 1D block follows Code 128 (22.7) OR GS1-128 (22.6); called whenever the
// 1D enables are stored.
void UpdateCode128FamilyBit(Barcode1DBlock& block);

// "Decode Supplementals", one setting shared by the 2D UPC/EAN dialogs.
enum class Supplementals : std::uint8_t { kIgnore, kDecodeOnlyWith, kDecodeWith };
inline constexpr std::string_view kSupplementalsLabels[] = {
    "Ignore Supplementals", "Decode Only With Supplementals", "Decode With Supplementals"};
Supplementals ReadSupplementals(const Barcode2DBlock& block);
void WriteSupplementals(Barcode2DBlock& block, Supplementals value);

// The three-way 2D preambles of UPC-A, UPC-E and UPC-E1.
enum class PreambleSymbology : std::uint8_t { kUpcA, kUpcE, kUpcE1 };
enum class Preamble : std::uint8_t { kNone, kSystemCharacter, kSystemCharacterAndCountryCode };
inline constexpr std::string_view kPreambleLabels[] = {"No Preamble", "System Character",
                                                       "System Character & Country Code"};
Preamble ReadPreamble(const Barcode2DBlock& block, PreambleSymbology symbology);
void WritePreamble(Barcode2DBlock& block, PreambleSymbology symbology, Preamble value);

// The 2D scan mode list, in the order the scanner dialog lists it; the block holds a code in
// the high nibble of byte 20 that these map to and from.
enum class ScanMode2D : std::uint8_t { kAutoOff, kLaser, kTest, kAiming, kContinuous, kAlternate };
inline constexpr std::string_view kScanMode2DLabels[] = {"Auto Off Mode", "Laser Mode",      "Test Mode",
                                                         "Aiming Mode",   "Continuous Mode", "Alternate Mode"};
// Codes 0, 1, 3, 7 and 8 have their own entries; every other code reads as Laser Mode.
ScanMode2D ScanMode2DFromCode(std::uint8_t code);
std::uint8_t ScanMode2DCode(ScanMode2D mode);  // Laser Mode is written as 15
ScanMode2D ReadScanMode2D(const Barcode2DBlock& block);
void WriteScanMode2D(Barcode2DBlock& block, ScanMode2D mode);  // keeps the low nibble

// Two-byte length qualifications.
enum class LengthForm : std::uint8_t { k1D, k2D };
enum class LengthOption : std::uint8_t {
  kMaxMin,      // 1D, bit 7 set: "Max / Min Length"
  kFixed,       // 1D, bit 7 clear: "Fixed Length" (two accepted lengths)
  kRange,       // 2D, bit 7 set: "Range"
  kAnyLength,   // 2D, both values 0
  kOneLength,   // 2D, first value only
  kTwoLengths,  // 2D, anything else
};
struct LengthPair {
  LengthOption option = LengthOption::kMaxMin;
  std::uint8_t length1 = 0;  // first byte bits 6-0: maximum or first length
  std::uint8_t length2 = 0;  // second byte: minimum or second length
};
std::string_view LengthOptionLabel(LengthOption option);
LengthPair ReadLengthPair(std::span<const std::uint8_t> block, std::size_t firstByte, LengthForm form);
// Sets bit 7 for kMaxMin and kRange; length1 keeps only its low 7 bits.
void WriteLengthPair(std::span<std::uint8_t> block, std::size_t firstByte, const LengthPair& pair);

}  // namespace zepbc::barcode
