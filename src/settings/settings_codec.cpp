/*
 * Translates single settings records to and from their byte positions in an image. The writers
 * check no bounds, so the caller must pass a buffer already sized for the whole layout. The
 * readers test that a record or block piece fits before assigning it, so one cut off by the end of
 * the image is left entirely unchanged. The barcode functions choose the 1D or 2D block by reader
 * type: the writers take the type from the settings, the readers take it as a parameter.
 */
#include "settings/settings_codec.h"

#include <algorithm>

#include "base/byte_io.h"
#include "settings/settings_file.h"

namespace zepbc::settings::codec {

namespace {

bool Holds(ConstBytes in, std::size_t at, std::size_t count) { return base::FitsIn(in.size(), at, count); }

// Each key takes two adjacent bytes, offset then length. For a DbfLayout8 written at 9 the keys
// start at 11, so the second key lands at 13 and 14.
void PutKeys(Bytes out, std::size_t at, std::span<const IndexKey> keys) {
  for (const IndexKey& key : keys) {
    out[at++] = key.offset;
    out[at++] = key.length;
  }
}

// Indexes without a bounds check; the caller must first have tested the whole record, keys
// included, as GetDbf8 and GetDbf17 do.
void GetKeys(ConstBytes in, std::size_t at, std::span<IndexKey> keys) {
  for (IndexKey& key : keys) {
    key.offset = in[at++];
    key.length = in[at++];
  }
}

// Barcode2DBlock in the LongLayout: byte 23 (the file-space flag) has its own offset, so
// bytes 0-22 and 24-43 are placed apart.
constexpr std::size_t k2DHeadSize = barcode::kFileSpaceFlagByte;
// The flag byte itself is left out: 44 - 23 - 1 = 20 bytes.
constexpr std::size_t k2DTailSize = barcode::kBlock2DSize - barcode::kFileSpaceFlagByte - 1;

// The Cedar file-space flag follows the 1D block for reader type 1 and the 2D block otherwise.
std::uint8_t LongFileSpaceFlag(const barcode::BarcodeSettings& barcode) {
  // The blocks differ in size, so both are wrapped in spans to give the conditional a single type.
  const auto& block = barcode.readerType == barcode::kReader1DLaser ? std::span<const std::uint8_t>(barcode.block1D)
                                                                    : std::span<const std::uint8_t>(barcode.block2D);
  return block[barcode::kFileSpaceFlagByte];
}

}  // namespace

void PutComPort(Bytes out, std::size_t at, const ComPortSettings& port) {
  out[at] = port.baudIndex;
  out[at + 1] = port.dataBitsIndex;
  out[at + 2] = port.parityIndex;
  out[at + 3] = port.flowControlIndex;
}

void GetComPort(ConstBytes in, std::size_t at, ComPortSettings& port) {
  if (!Holds(in, at, ComPortSettings::kSize)) return;
  port.baudIndex = in[at];
  port.dataBitsIndex = in[at + 1];
  port.parityIndex = in[at + 2];
  port.flowControlIndex = in[at + 3];
}

// Two header bytes and then the keys, 8 bytes in all, so a record at 9 is followed by the next at
// 17.
void PutDbf8(Bytes out, std::size_t at, const DbfLayout8& record) {
  out[at] = record.recordLength;
  out[at + 1] = record.countAndSd;
  PutKeys(out, at + 2, record.keys);
}

void GetDbf8(ConstBytes in, std::size_t at, DbfLayout8& record) {
  if (!Holds(in, at, DbfLayout8::kSize)) return;
  record.recordLength = in[at];
  record.countAndSd = in[at + 1];
  GetKeys(in, at + 2, record.keys);
}

// Unlike DbfLayout8, which keeps the count and SD information together in countAndSd, this record
// gives onSdCard and indexCount a byte each.
void PutDbf17(Bytes out, std::size_t at, const DbfLayout17& record) {
  out[at] = record.onSdCard;
  out[at + 1] = record.recordLength;
  out[at + 2] = record.indexCount;
  PutKeys(out, at + 3, record.keys);
  // The keys fill bytes 3 to 12. The reserved bytes after them are carried through, so reading a
  // file and writing it again does not lose them.
  std::copy(record.reserved.begin(), record.reserved.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 13));
}

void GetDbf17(ConstBytes in, std::size_t at, DbfLayout17& record) {
  if (!Holds(in, at, DbfLayout17::kSize)) return;
  record.onSdCard = in[at];
  record.recordLength = in[at + 1];
  record.indexCount = in[at + 2];
  GetKeys(in, at + 3, record.keys);
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at + 13), record.reserved.size(), record.reserved.begin());
}

void PutRfid(Bytes out, std::size_t at, const RfidSettings& rfid, std::size_t count) {
  // Laid out in stored order so that a smaller count cuts from the end: 5 stops after
  // readMaxLength and drops the three reserved bytes.
  const std::uint8_t bytes[RfidSettings::kSize] = {rfid.readTagTypes, rfid.writeTagTypes, rfid.readStart,
                                                   rfid.writeStart,   rfid.readMaxLength, rfid.reserved[0],
                                                   rfid.reserved[1],  rfid.reserved[2]};
  std::copy_n(bytes, std::min(count, RfidSettings::kSize), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Needs all 8 bytes; an image that ends after the first five changes nothing here.
void GetRfid(ConstBytes in, std::size_t at, RfidSettings& rfid) {
  if (!Holds(in, at, RfidSettings::kSize)) return;
  rfid.readTagTypes = in[at];
  rfid.writeTagTypes = in[at + 1];
  rfid.readStart = in[at + 2];
  rfid.writeStart = in[at + 3];
  rfid.readMaxLength = in[at + 4];
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at + 5), rfid.reserved.size(), rfid.reserved.begin());
}

void PutMasterCardId(Bytes out, std::size_t at, const MasterCardId& id) {
  std::copy_n(id.bytes.begin(), MasterCardId::kTextSize, out.begin() + static_cast<std::ptrdiff_t>(at));
}

void GetMasterCardId(ConstBytes in, std::size_t at, MasterCardId& id) {
  if (!Holds(in, at, MasterCardId::kTextSize)) return;
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), MasterCardId::kTextSize, id.bytes.begin());
  id.bytes[MasterCardId::kTextSize] = 0;
}

void PutTransactionPairs(Bytes out, std::size_t at, const TransactionFiles& files) {
  for (const TransactionPair& pair : files.cedarPairs) {
    out[at++] = pair.onSdCard;
    out[at++] = pair.fixedLength;
  }
}

void GetTransactionPairs(ConstBytes in, std::size_t at, TransactionFiles& files) {
  // One test covers all the pairs, 2 bytes each from 28 to 39, so the loop can index freely.
  if (!Holds(in, at, 2 * kTransactionFileCount)) return;
  for (TransactionPair& pair : files.cedarPairs) {
    pair.onSdCard = in[at++];
    pair.fixedLength = in[at++];
  }
}

void PutShortBarcode(Bytes out, const ProjectSettings& settings) {
  const barcode::BarcodeSettings& barcode = settings.barcode;
  auto at = out.begin() + static_cast<std::ptrdiff_t>(ShortLayout::kBarcode);
  if (barcode.readerType == barcode::kReader1DLaser) {
    std::copy(barcode.block1D.begin(), barcode.block1D.end(), at);
    // The 1D block and the 20 ID bytes share the 44 bytes from 33 to 76 that a 2D block fills
    // alone, so an image holds one arrangement or the other.
    PutMasterCardId(out, ShortLayout::kMasterCardId, settings.masterCardId);
  } else if (barcode::Uses2DBlock(barcode.readerType)) {
    std::copy(barcode.block2D.begin(), barcode.block2D.end(), at);
  }
}

// The reader type is passed in because settings.barcode.readerType may still hold the previous
// value during a read, and older forms store no type at all.
void GetShortBarcode(ConstBytes in, barcode::ReaderType reader, ProjectSettings& settings) {
  barcode::BarcodeSettings& barcode = settings.barcode;
  const std::size_t at = ShortLayout::kBarcode;
  if (reader == barcode::kReader1DLaser) {
    if (Holds(in, at, barcode::kBlock1DSize))
      std::copy_n(in.begin() + at, barcode::kBlock1DSize, barcode.block1D.begin());
    GetMasterCardId(in, ShortLayout::kMasterCardId, settings.masterCardId);
  } else if (barcode::Uses2DBlock(reader)) {
    if (Holds(in, at, barcode::kBlock2DSize))
      std::copy_n(in.begin() + at, barcode::kBlock2DSize, barcode.block2D.begin());
  }
}

void PutLongBarcode(Bytes out, const ProjectSettings& settings) {
  const barcode::BarcodeSettings& barcode = settings.barcode;
  // Written for every reader type, even one for which no barcode bytes follow.
  out[LongLayout::kFileSpaceFlag] = LongFileSpaceFlag(barcode);
  auto at = out.begin() + static_cast<std::ptrdiff_t>(LongLayout::kBarcode);
  if (barcode.readerType == barcode::kReader1DLaser) {
    std::copy(barcode.block1D.begin(), barcode.block1D.end(), at);
  } else if (barcode::Uses2DBlock(barcode.readerType)) {
    const auto head = barcode.block2D.begin();
    std::copy_n(head, k2DHeadSize, at);
    // Skips block byte 23, already stored at offset 24, so block byte 24 lands at 151 and byte 43
    // at 170.
    std::copy_n(head + k2DHeadSize + 1, k2DTailSize,
                out.begin() + static_cast<std::ptrdiff_t>(LongLayout::kBarcode2DTail));
  }
}

void GetLongBarcode(ConstBytes in, barcode::ReaderType reader, ProjectSettings& settings) {
  barcode::BarcodeSettings& barcode = settings.barcode;
  const std::size_t at = LongLayout::kBarcode;
  if (reader == barcode::kReader1DLaser) {
    if (Holds(in, at, barcode::kBlock1DSize))
      std::copy_n(in.begin() + at, barcode::kBlock1DSize, barcode.block1D.begin());
  } else if (barcode::Uses2DBlock(reader)) {
    const auto head = barcode.block2D.begin();
    if (Holds(in, at, k2DHeadSize)) std::copy_n(in.begin() + at, k2DHeadSize, head);
    // Head and tail are tested separately, so an image that ends between them still supplies the
    // head.
    if (Holds(in, LongLayout::kBarcode2DTail, k2DTailSize)) {
      std::copy_n(in.begin() + LongLayout::kBarcode2DTail, k2DTailSize, head + k2DHeadSize + 1);
    }
  } else {
    // Leaving here keeps an unknown reader type from overwriting the 2D block's flag below.
    return;
  }
  // The flag at offset 24 wins over the block byte read at 151 for a 1D reader.
  if (Holds(in, LongLayout::kFileSpaceFlag, 1)) {
    std::uint8_t& flag = reader == barcode::kReader1DLaser ? barcode.block1D[barcode::kFileSpaceFlagByte]
                                                           : barcode.block2D[barcode::kFileSpaceFlagByte];
    // For a 2D block this fills the one byte that the head and tail copies leave out.
    flag = in[LongLayout::kFileSpaceFlag];
  }
}

}  // namespace zepbc::settings::codec
