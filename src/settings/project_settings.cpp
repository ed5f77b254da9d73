/*
 * Keeps the stored settings consistent with the chosen terminal model. The functions for DBF and
 * transaction files ask UsesLongRecords which of the two storage forms is in use and read or
 * change that one. The pack and unpack functions carry the SD card choices between those forms and
 * a one-byte mask, with bit 0 for the first file. A new target goes through NormalizeTarget before
 * anything else relies on it.
 */
#include "settings/project_settings.h"

#include <algorithm>

namespace zepbc::settings {

namespace {

// Bits 0 to 5, one for each transaction file.
constexpr std::uint8_t kSixFilesMask = 0x3F;

// A key that must lie inside a record of `recordLength` bytes: at least one byte long,
// starting inside the record and ending at its last byte at the latest.
void NormalizeKey(IndexKey& key, std::uint8_t recordLength) {
  // The record length must not be 0 here, or the offset would end up as 0; NormalizeRecordKeys
  // uses no keys for such a record.
  if (key.offset == 0) key.offset = 1;
  if (key.length == 0) key.length = 1;
  if (key.offset > recordLength) {
    // A key starting beyond the record cannot be cut to fit; it becomes its last byte.
    key.offset = recordLength;
    key.length = 1;
    return;
  }
  // The last byte of a key is offset + length - 1. In a record of 20 bytes, offset 18 with length
  // 10 gives 28 > 21, so the length becomes 3 and the key covers bytes 18 to 20. The sum is
  // computed as int, so large byte values do not wrap.
  if (key.offset + key.length > recordLength + 1) key.length = static_cast<std::uint8_t>(recordLength - key.offset + 1);
}

// The steps shared by both record forms, on a plain index-file count. Returns the count.
template <std::size_t N>
std::uint8_t NormalizeRecordKeys(std::uint8_t recordLength, std::uint8_t count, std::array<IndexKey, N>& keys) {
  if (recordLength == 0) count = 0;
  // A stored count above the array size is cut to it, which also keeps both loops inside the
  // array.
  const std::size_t used = std::min<std::size_t>(count, N);
  for (std::size_t i = used; i < N; ++i) keys[i] = IndexKey{};
  for (std::size_t i = 0; i < used; ++i) NormalizeKey(keys[i], recordLength);
  return static_cast<std::uint8_t>(used);
}

}  // namespace

std::span<const std::string_view> BaudTexts(TargetTerminal code) {
  if (code >= 2) return kBaudTextsModern;
  return kBaudTextsLegacy;
}

std::string MasterCardId::Text() const {
  // The search stops after 20 bytes, so a full field needs no 0 byte within it.
  const auto end = std::find(bytes.begin(), bytes.begin() + kTextSize, std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

void MasterCardId::SetText(std::string_view text) {
  // Clearing first removes the rest of a longer old text; at most 20 bytes are copied, so the
  // terminator stays 0.
  bytes.fill(0);
  const std::size_t count = std::min(text.size(), kTextSize);
  std::copy_n(text.begin(), count, bytes.begin());
}

void NormalizeTarget(ProjectSettings& settings) {
  // Corrected first, because the reader test below looks up the model of this target.
  if (!IsSelectableTarget(settings.targetTerminal)) settings.targetTerminal = language::kDefaultTargetTerminal;
  settings.transactionFiles.transactionSdMask = 0;
  barcode::ReaderType& reader = settings.barcode.readerType;
  if (!TerminalModelOf(settings.targetTerminal).has2DReader || reader != barcode::kReader2D) {
    reader = barcode::kReader1DLaser;
  }
}

void ApplyTargetChoice(ProjectSettings& settings, TargetTerminal code) {
  settings.targetTerminal = code;
  // A code that is not selectable is accepted and becomes the default target here.
  NormalizeTarget(settings);
  settings.settingsModified = true;
  barcode::ResetBarcodeSettings(settings.barcode);
}

void NormalizeDbfKeys(ProjectSettings& settings) {
  if (UsesLongRecords(settings.targetTerminal)) {
    for (DbfLayout17& record : settings.dbf17) {
      record.indexCount = NormalizeRecordKeys(record.recordLength, record.indexCount, record.keys);
    }
    return;
  }
  for (DbfLayout8& record : settings.dbf8) {
    // The SD bit shares the count byte; the count is bits 0-6 and the bit is kept as it is.
    const std::uint8_t sdBit = record.countAndSd & kDbfSdBit;
    const std::uint8_t count = NormalizeRecordKeys(record.recordLength, record.countAndSd & kDbfCountMask, record.keys);
    // A stored 0x85 means on the SD card with a count of 5; three keys fit, so 0x83 goes back if
    // the record length is not 0.
    record.countAndSd = static_cast<std::uint8_t>(sdBit | count);
  }
}

std::uint8_t PackDbfSdMask(ProjectSettings& settings) {
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < kDbfFileCount; ++i) {
    if (UsesLongRecords(settings.targetTerminal)) {
      // Files 1 and 3 on the card give the mask 0x05. Just bit 0 of the stored byte counts.
      if (settings.dbf17[i].onSdCard & 1) mask |= static_cast<std::uint8_t>(1u << i);
    } else {
      DbfLayout8& record = settings.dbf8[i];
      if (record.countAndSd & kDbfSdBit) mask |= static_cast<std::uint8_t>(1u << i);
      // The bit now lives in the mask alone, so packing twice without unpacking in between returns
      // 0 the second time.
      record.countAndSd &= kDbfCountMask;
    }
  }
  return mask;
}

void UnpackDbfSdMask(ProjectSettings& settings, std::uint8_t mask) {
  for (std::size_t i = 0; i < kDbfFileCount; ++i) {
    const bool onSd = (mask >> i) & 1;
    if (UsesLongRecords(settings.targetTerminal)) {
      settings.dbf17[i].onSdCard = onSd ? 1 : 0;
    } else if (onSd) {
      // This form just sets bits and relies on PackDbfSdMask having cleared them, while the long
      // form writes both states.
      settings.dbf8[i].countAndSd |= kDbfSdBit;
    }
  }
}

// The index is not checked and must be below kTransactionFileCount.
TransactionFileSettings GetTransactionFile(const ProjectSettings& settings, std::size_t index) {
  const TransactionFiles& files = settings.transactionFiles;
  if (UsesLongRecords(settings.targetTerminal)) {
    return {files.cedarPairs[index].fixedLength, (files.cedarPairs[index].onSdCard & 1) != 0};
  }
  return {files.fixedLengths[index], ((files.transactionSdMask >> index) & 1) != 0};
}

void SetTransactionFile(ProjectSettings& settings, std::size_t index, const TransactionFileSettings& file) {
  TransactionFiles& files = settings.transactionFiles;
  if (UsesLongRecords(settings.targetTerminal)) {
    // TransactionPair holds the SD flag before the length, the reverse of TransactionFileSettings;
    // both are plain bytes, so a mix-up would still compile.
    files.cedarPairs[index] = {static_cast<std::uint8_t>(file.onSdCard ? 1 : 0), file.fixedLength};
    return;
  }
  files.fixedLengths[index] = file.fixedLength;
  const auto bit = static_cast<std::uint8_t>(1u << index);
  // Only this file's bit changes: taking index 2 (bit 0x04) off the card turns the mask 0x05 into
  // 0x01.
  files.transactionSdMask = static_cast<std::uint8_t>(file.onSdCard ? (files.transactionSdMask | bit)
                                                                    : (files.transactionSdMask & ~bit));
}

std::uint8_t PackTransactionSdMask(const ProjectSettings& settings) {
  const TransactionFiles& files = settings.transactionFiles;
  if (!UsesLongRecords(settings.targetTerminal)) return files.transactionSdMask & kSixFilesMask;
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < kTransactionFileCount; ++i) {
    if (files.cedarPairs[i].onSdCard & 1) mask |= static_cast<std::uint8_t>(1u << i);
  }
  return mask;
}

void UnpackTransactionSdMask(ProjectSettings& settings, std::uint8_t mask) {
  TransactionFiles& files = settings.transactionFiles;
  // The mask is stored for both forms, but with long records PackTransactionSdMask reads the pairs
  // set below instead.
  files.transactionSdMask = mask & kSixFilesMask;
  if (!UsesLongRecords(settings.targetTerminal)) return;
  for (std::size_t i = 0; i < kTransactionFileCount; ++i) files.cedarPairs[i].onSdCard = (mask >> i) & 1;
}

}  // namespace zepbc::settings
