#pragma once

// The byte images the configuration dialogs bind their controls to. Where the settings
// model keeps a stored record (a COM port, the RFID settings, a DBF record) the image is that
// record's stored layout, so a binding row's byte is the byte a settings file holds.

#include <array>
#include <cstdint>

#include "base/byte_io.h"
#include "settings/project_settings.h"

namespace zepbc::configure {

// ComPortSettings, 4 bytes:
//   0 baud index | 1 data bits index | 2 parity index | 3 flow control index
using ComPortImage = std::array<std::uint8_t, settings::ComPortSettings::kSize>;
ComPortImage ToImage(const settings::ComPortSettings& port);
void FromImage(base::ConstBytes image, settings::ComPortSettings& port);

// RfidSettings, 8 bytes:
//   0 read tag types | 1 write tag types | 2 read start | 3 write start | 4 read max length | 5-7 reserved
using RfidImage = std::array<std::uint8_t, settings::RfidSettings::kSize>;
RfidImage ToImage(const settings::RfidSettings& rfid);
void FromImage(base::ConstBytes image, settings::RfidSettings& rfid);

// DbfLayout8, 8 bytes:
//   0 record length | 1 bits 0-6 index count, bit 7 on SD card | 2-7 keys 1-3 (offset, length)
using Dbf8Image = std::array<std::uint8_t, settings::DbfLayout8::kSize>;
Dbf8Image ToImage(const settings::DbfLayout8& record);
void FromImage(base::ConstBytes image, settings::DbfLayout8& record);

// DbfLayout17, 17 bytes:
//   0 on SD card | 1 record length | 2 index count | 3-12 keys 1-5 (offset, length) | 13-16 reserved
using Dbf17Image = std::array<std::uint8_t, settings::DbfLayout17::kSize>;
Dbf17Image ToImage(const settings::DbfLayout17& record);
void FromImage(base::ConstBytes image, settings::DbfLayout17& record);

// The transaction file dialog's working state, 8 bytes:
//   0-5 fixed data lengths of files 1-6 (from the form the target uses; 0 = none)
//   6   SD mask, bit i = file i+1 on the SD card (always 0 for Alder)
//   7   file-space flag of the active barcode block (0 = share the file space)
namespace transaction_image {
inline constexpr std::uint8_t kLengths = 0;
inline constexpr std::uint8_t kSdMask = 6;
inline constexpr std::uint8_t kFileSpaceFlag = 7;
inline constexpr std::size_t kSize = 8;
}  // namespace transaction_image
using TransactionImage = std::array<std::uint8_t, transaction_image::kSize>;

// What the dialog shows on opening.
TransactionImage ReadTransactionImage(const settings::ProjectSettings& settings);
// What its OK stores: the SD choices, the lengths into the form in use (the Alder/Birch
// lengths are cleared first, also for Cedar) and the file-space flag.
void WriteTransactionImage(base::ConstBytes image, settings::ProjectSettings& settings);

}  // namespace zepbc::configure
