#pragma once

// Everything besides the program text that a program takes to its terminal, held as the bytes
// the settings files and the terminal use, so storing and sending are byte copies. One value
// of ProjectSettings belongs to whoever edits a program (the IDE's document, a command).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "barcode/barcode_settings.h"
#include "language/target_terminal.h"

namespace zepbc::settings {

// The terminal model code and the model table (what each model can do) are the language
// layer's; the settings are stored as that code.
using language::IsSelectableTarget;
using language::kAlder;
using language::kBirch;
using language::kCedar;
using language::TargetTerminal;
using language::TerminalModelOf;

// The model's name ("Alder", "Birch", "Cedar"), or empty for a code of an older model.
constexpr std::string_view TargetName(TargetTerminal code) { return TerminalModelOf(code).name; }

// The terminal's COM port set-up as four list indexes, in stored order.
struct ComPortSettings {
  static constexpr std::size_t kSize = 4;
  std::uint8_t baudIndex = 0;         // into BaudTexts(target)
  std::uint8_t dataBitsIndex = 1;     // 0 = 7 bits, 1 = 8 bits
  std::uint8_t parityIndex = 0;       // into kParityTexts
  std::uint8_t flowControlIndex = 0;  // into kFlowControlTexts
};
inline constexpr std::string_view kBaudTextsModern[] = {"115200", "57600", "38400", "19200", "9600", "4800"};
inline constexpr std::string_view kBaudTextsLegacy[] = {"38400", "19200", "9600", "4800", "2400", "1200"};
inline constexpr std::string_view kDataBitsTexts[] = {"7", "8"};
inline constexpr std::string_view kParityTexts[] = {"None", "Odd", "Even"};
inline constexpr std::string_view kFlowControlTexts[] = {"None", "Hardware", "Xon/Xoff"};
// Codes 2 and above (every selectable model) use the modern list; codes 0 and 1 the legacy one.
std::span<const std::string_view> BaudTexts(TargetTerminal code);

// Up to 20 characters in a 20-byte field, then a terminator that is always 0. Bytes after a
// shorter text's terminator carry no meaning but are kept and sent as stored.
struct MasterCardId {
  static constexpr std::size_t kTextSize = 20;
  static constexpr std::size_t kSize = kTextSize + 1;
  std::array<std::uint8_t, kSize> bytes{'5', '0', '8', '1', '7', '2', '6', '3', '9', '4'};

  std::string Text() const;                // up to the first 0 byte
  void SetText(std::string_view text);     // cut to 20 bytes; the rest of the field becomes 0
};

// One transaction file in the long layout's form (Cedar).
struct TransactionPair {
  std::uint8_t onSdCard = 0;     // 0 or 1
  std::uint8_t fixedLength = 0;  // 0 = no fixed data length
};
inline constexpr std::size_t kTransactionFileCount = 6;

// Both storage forms exist side by side; the target selects the one in use and the other
// keeps its contents.
struct TransactionFiles {
  std::array<std::uint8_t, kTransactionFileCount> fixedLengths{};  // Alder/Birch form, file 1 first
  std::uint8_t transactionSdMask = 0;  // TransactionSdMask: bit i = file i+1 on the SD card
  std::array<TransactionPair, kTransactionFileCount> cedarPairs{};  // Cedar form
};

// One transaction file as the form in use holds it (the Cedar pair, or the Alder/Birch
// length and its TransactionSdMask bit).
struct TransactionFileSettings {
  std::uint8_t fixedLength = 0;  // 0 = no fixed data length
  bool onSdCard = false;
};

struct IndexKey {
  std::uint8_t offset = 0;  // 1-based position of the key's first byte in the record
  std::uint8_t length = 0;
};

inline constexpr std::size_t kDbfFileCount = 5;
inline constexpr std::uint8_t kDbfSdBit = 0x80;      // DbfLayout8 count byte: file on SD card
inline constexpr std::uint8_t kDbfCountMask = 0x7F;  // DbfLayout8 count byte: index-file count

// Alder and Birch DBF record, 8 bytes:
//   0 record length | 1 bits 0-6 index count, bit 7 on SD card | 2-7 three IndexKeys
struct DbfLayout8 {
  static constexpr std::size_t kSize = 8;
  static constexpr std::size_t kMaxKeys = 3;
  std::uint8_t recordLength = 0;
  std::uint8_t countAndSd = 0;
  std::array<IndexKey, kMaxKeys> keys{};
};

// Cedar DBF record, 17 bytes:
//   0 on SD card | 1 record length | 2 index count | 3-12 five IndexKeys | 13-16 reserved
struct DbfLayout17 {
  static constexpr std::size_t kSize = 17;
  static constexpr std::size_t kMaxKeys = 5;
  std::uint8_t onSdCard = 0;
  std::uint8_t recordLength = 0;
  std::uint8_t indexCount = 0;
  std::array<IndexKey, kMaxKeys> keys{};
  std::array<std::uint8_t, 4> reserved{};  // carried as stored
};

// RFID tag reading and writing, 8 bytes (long layout only):
//   0 read tag types | 1 write tag types | 2 read start | 3 write start | 4 read max length | 5-7 reserved
struct RfidSettings {
  static constexpr std::size_t kSize = 8;
  std::uint8_t readTagTypes = 0;   // bit mask, kTagTypeNames bit 0 first
  std::uint8_t writeTagTypes = 0;
  std::uint8_t readStart = 0;
  std::uint8_t writeStart = 0;
  std::uint8_t readMaxLength = 0;
  std::array<std::uint8_t, 3> reserved{};  // carried as stored
};
inline constexpr std::string_view kTagTypeNames[] = {"ISO 15693", "Tagit", "Icode", "ISO 14443A", "SR 176",
                                                     "ISO 14443B"};

struct ProjectSettings {
  TargetTerminal targetTerminal = language::kDefaultTargetTerminal;
  ComPortSettings primaryPort;
  ComPortSettings secondaryPort;  // short layout only (Alder, Birch)
  MasterCardId masterCardId;      // short layout with reader type 1 only
  TransactionFiles transactionFiles;
  std::array<DbfLayout8, kDbfFileCount> dbf8{};    // in use in the short layout (Alder, Birch)
  std::array<DbfLayout17, kDbfFileCount> dbf17{};  // in use in the long layout (Cedar)
  barcode::BarcodeSettings barcode;  // reader type and both blocks; byte 23 of the active one is the file-space flag
  RfidSettings rfid;                 // long layout only; the models with hasRfid use it
  bool settingsModified = false;     // SettingsModified: changed since the settings file was last written
};

// Index files per DBF file for a target: its model's key rows.
constexpr std::size_t MaxIndexFiles(TargetTerminal code) { return TerminalModelOf(code).indexKeyRows; }

// Whether the target stores the DBF files as DbfLayout17 records and the transaction files as
// pairs (the long layout), or as DbfLayout8 records and lengths with an SD mask.
constexpr bool UsesLongRecords(TargetTerminal code) { return language::UsesLongSettingsLayout(code); }

namespace project_settings_detail {
constexpr bool KeyRowsFitTheRecords() {
  for (const language::TerminalModel& model : language::kTerminalModels) {
    const std::size_t held = model.settingsLayout == language::SettingsLayout::kLong ? DbfLayout17::kMaxKeys
                                                                                     : DbfLayout8::kMaxKeys;
    if (model.indexKeyRows > held) return false;
  }
  return language::kOlderModel.indexKeyRows <= DbfLayout8::kMaxKeys;
}
}  // namespace project_settings_detail
static_assert(project_settings_detail::KeyRowsFitTheRecords(), "a model has more key rows than its DBF record holds");

// Brings the target into the selectable set (anything else becomes the default, Birch), clears
// TransactionSdMask and keeps reader type 2 only on a model with a 2D reader (every other
// value becomes 1).
void NormalizeTarget(ProjectSettings& settings);

// What a target dialog's OK does: the target, NormalizeTarget, SettingsModified, then the
// barcode reset. The reset happens also when the target does not change.
void ApplyTargetChoice(ProjectSettings& settings, TargetTerminal code);

// Makes the DBF records of the target's form consistent: unused files lose their index
// settings, keys beyond the count are cleared, every used key lies inside its record.
void NormalizeDbfKeys(ProjectSettings& settings);

// DbfSdMask: bit i = DBF file i+1 on the SD card. Packing the Alder/Birch form clears the SD
// bits in the records (unpacking ORs them back), so the two always travel as a pair.
std::uint8_t PackDbfSdMask(ProjectSettings& settings);
void UnpackDbfSdMask(ProjectSettings& settings, std::uint8_t mask);

// Transaction file `index` (0-5) in the form the target uses; the other form is not touched.
TransactionFileSettings GetTransactionFile(const ProjectSettings& settings, std::size_t index);
void SetTransactionFile(ProjectSettings& settings, std::size_t index, const TransactionFileSettings& file);

// The transaction files' SD choices as the 6-bit dialog mask.
std::uint8_t PackTransactionSdMask(const ProjectSettings& settings);
void UnpackTransactionSdMask(ProjectSettings& settings, std::uint8_t mask);

}  // namespace zepbc::settings
