/*
 * Turns settings records into flat byte images and back, so that dialog controls can bind to byte
 * positions. For the four stored records, ToImage and FromImage are mirror pairs over the same
 * offset constants and member lists, so a layout change has to reach both directions. The
 * transaction image is different: it is gathered from several places in the project settings, and
 * which length array receives its bytes depends on the target terminal. The reading functions
 * index the image without a length check, so callers must pass at least the full image size.
 */
#include "configure/config_images.h"

#include <span>

namespace zepbc::configure {
namespace {

using settings::ComPortSettings;
using settings::DbfLayout17;
using settings::DbfLayout8;
using settings::IndexKey;
using settings::RfidSettings;

// The one-byte members of each record, in stored order from byte 0.
constexpr std::uint8_t ComPortSettings::* kComPortBytes[] = {
    &ComPortSettings::baudIndex, &ComPortSettings::dataBitsIndex, &ComPortSettings::parityIndex,
    &ComPortSettings::flowControlIndex};
// The position in this list is the byte position, so reordering it changes the stored layout. The
// list ends at byte 4, which is why the reserved bytes start at 5.
constexpr std::uint8_t RfidSettings::* kRfidBytes[] = {&RfidSettings::readTagTypes, &RfidSettings::writeTagTypes,
                                                      &RfidSettings::readStart, &RfidSettings::writeStart,
                                                      &RfidSettings::readMaxLength};
constexpr std::size_t kRfidReserved = 5;
constexpr std::size_t kDbf8Keys = 2;
constexpr std::size_t kDbf17Keys = 3;
// Five keys of two bytes each, starting at byte 3, end at byte 12.
constexpr std::size_t kDbf17Reserved = 13;

// N comes from the member table, so the loop covers exactly the listed members; image bytes from N
// on keep what they held.
template <class Record, std::size_t N>
void CopyOut(const Record& record, std::uint8_t Record::* const (&members)[N], base::Bytes image) {
  for (std::size_t i = 0; i < N; ++i) image[i] = record.*members[i];
}

template <class Record, std::size_t N>
void CopyIn(base::ConstBytes image, std::uint8_t Record::* const (&members)[N], Record& record) {
  for (std::size_t i = 0; i < N; ++i) record.*members[i] = image[i];
}

// Key k takes two bytes, offset then length: with first = 3, key 2 lands in bytes 7 and 8.
void KeysOut(std::span<const IndexKey> keys, base::Bytes image, std::size_t first) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    image[first + 2 * k] = keys[k].offset;
    image[first + 2 * k + 1] = keys[k].length;
  }
}

void KeysIn(base::ConstBytes image, std::size_t first, std::span<IndexKey> keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = {image[first + 2 * k], image[first + 2 * k + 1]};
}

template <std::size_t N>
void BytesOut(const std::array<std::uint8_t, N>& bytes, base::Bytes image, std::size_t first) {
  for (std::size_t i = 0; i < N; ++i) image[first + i] = bytes[i];
}

template <std::size_t N>
void BytesIn(base::ConstBytes image, std::size_t first, std::array<std::uint8_t, N>& bytes) {
  for (std::size_t i = 0; i < N; ++i) bytes[i] = image[first + i];
}

}  // namespace

ComPortImage ToImage(const ComPortSettings& port) {
  ComPortImage image{};
  CopyOut(port, kComPortBytes, image);
  return image;
}

void FromImage(base::ConstBytes image, ComPortSettings& port) { CopyIn(image, kComPortBytes, port); }

RfidImage ToImage(const RfidSettings& rfid) {
  RfidImage image{};
  CopyOut(rfid, kRfidBytes, image);
  BytesOut(rfid.reserved, image, kRfidReserved);
  return image;
}

void FromImage(base::ConstBytes image, RfidSettings& rfid) {
  CopyIn(image, kRfidBytes, rfid);
  BytesIn(image, kRfidReserved, rfid.reserved);
}

Dbf8Image ToImage(const DbfLayout8& record) {
  // The braces fill bytes 0 and 1 and zero the rest, which KeysOut then overwrites.
  Dbf8Image image{record.recordLength, record.countAndSd};
  KeysOut(record.keys, image, kDbf8Keys);
  return image;
}

void FromImage(base::ConstBytes image, DbfLayout8& record) {
  record.recordLength = image[0];
  record.countAndSd = image[1];
  KeysIn(image, kDbf8Keys, record.keys);
}

Dbf17Image ToImage(const DbfLayout17& record) {
  Dbf17Image image{record.onSdCard, record.recordLength, record.indexCount};
  KeysOut(record.keys, image, kDbf17Keys);
  BytesOut(record.reserved, image, kDbf17Reserved);
  return image;
}

void FromImage(base::ConstBytes image, DbfLayout17& record) {
  record.onSdCard = image[0];
  record.recordLength = image[1];
  record.indexCount = image[2];
  KeysIn(image, kDbf17Keys, record.keys);
  BytesIn(image, kDbf17Reserved, record.reserved);
}

TransactionImage ReadTransactionImage(const settings::ProjectSettings& settings) {
  namespace layout = transaction_image;
  TransactionImage image{};
  for (std::size_t i = 0; i < settings::kTransactionFileCount; ++i) {
    image[layout::kLengths + i] = settings::GetTransactionFile(settings, i).fixedLength;
  }
  // A model without an SD card does not offer whatever an earlier target chose.
  image[layout::kSdMask] =
      settings::TerminalModelOf(settings.targetTerminal).hasSdCard ? settings::PackTransactionSdMask(settings) : 0;
  image[layout::kFileSpaceFlag] = settings.barcode.FileSpaceFlag();
  return image;
}

void WriteTransactionImage(base::ConstBytes image, settings::ProjectSettings& settings) {
  namespace layout = transaction_image;
  settings::UnpackTransactionSdMask(settings, image[layout::kSdMask]);
  settings::TransactionFiles& files = settings.transactionFiles;
  const bool pairs = settings::UsesLongRecords(settings.targetTerminal);
  for (std::size_t i = 0; i < settings::kTransactionFileCount; ++i) {
    // For a target with long records, a length of 30 in image byte 2 leaves fixedLengths[2] at 0
    // and puts 30 into cedarPairs[2]. For other targets the next statement overwrites this zero at
    // once.
    files.fixedLengths[i] = 0;
    (pairs ? files.cedarPairs[i].fixedLength : files.fixedLengths[i]) = image[layout::kLengths + i];
  }
  settings.barcode.SetFileSpaceFlag(image[layout::kFileSpaceFlag]);
}

}  // namespace zepbc::configure
