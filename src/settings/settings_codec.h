#pragma once

// Field codecs shared by the settings file and the settings block: each record is read from
// or written to a byte span at an offset, one field at a time. Readers take a field only when
// the image holds all of its bytes, so a short or older file leaves the rest as it was.

#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/project_settings.h"

namespace zepbc::settings::codec {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

void PutComPort(Bytes out, std::size_t at, const ComPortSettings& port);
void GetComPort(ConstBytes in, std::size_t at, ComPortSettings& port);

void PutDbf8(Bytes out, std::size_t at, const DbfLayout8& record);
void GetDbf8(ConstBytes in, std::size_t at, DbfLayout8& record);
void PutDbf17(Bytes out, std::size_t at, const DbfLayout17& record);
void GetDbf17(ConstBytes in, std::size_t at, DbfLayout17& record);

// `count` bytes of the record from its start: 8 in files, 5 in the Cedar settings block.
void PutRfid(Bytes out, std::size_t at, const RfidSettings& rfid, std::size_t count);
void GetRfid(ConstBytes in, std::size_t at, RfidSettings& rfid);

// The 20 text bytes; the terminator is never stored and is set to 0 after a read.
void PutMasterCardId(Bytes out, std::size_t at, const MasterCardId& id);
void GetMasterCardId(ConstBytes in, std::size_t at, MasterCardId& id);

void PutTransactionPairs(Bytes out, std::size_t at, const TransactionFiles& files);
void GetTransactionPairs(ConstBytes in, std::size_t at, TransactionFiles& files);

// Barcode bytes at ShortLayout offset 33 by reader type: 1D block and master card ID, or the
// 2D block; nothing for any other reader type.
void PutShortBarcode(Bytes out, const ProjectSettings& settings);
void GetShortBarcode(ConstBytes in, barcode::ReaderType reader, ProjectSettings& settings);

// Barcode bytes at LongLayout offset 128 by reader type (2D: bytes 0-22, then 24-43 at 151),
// and the file-space flag at offset 24.
void PutLongBarcode(Bytes out, const ProjectSettings& settings);
void GetLongBarcode(ConstBytes in, barcode::ReaderType reader, ProjectSettings& settings);

}  // namespace zepbc::settings::codec
