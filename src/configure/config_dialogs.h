#pragma once

// The rows of the Configure menu's settings dialogs (target, master card, COM ports,
// transaction files, DBF files, RFID), each over the byte image it edits
// (config_images.h). The IDE builds its widgets from these tables and every other front end
// edits a settings file by the same rows, so the two cannot drift apart.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "configure/config_images.h"
#include "configure/control_binding.h"
#include "configure/dialog_name.h"
#include "settings/project_settings.h"

namespace zepbc::configure {

// ---- target and master card: one control each ----

inline constexpr DialogName kTargetDialogName{"TargetDlg", "Target Tamsel Terminal"};
inline constexpr int kTargetListId = 301;
inline constexpr std::string_view kTargetListLabel = "&Target terminal :";

inline constexpr DialogName kMasterCardDialogName{"MasterDlg", "Master Card ID (fixed terminal only)"};
inline constexpr int kMasterCardEditId = 601;
inline constexpr std::string_view kMasterCardLabel = "Master Card ID :";

// ---- COM ports, over ComPortImage ----

inline constexpr DialogName kPrimaryPortDialogName{"Com1SettingDlg", "Primary COM Port Properties"};
inline constexpr DialogName kSecondaryPortDialogName{"Com2SettingDlg", "Secondary COM Port Properties"};
inline constexpr int kBaudListId = 301;
inline constexpr std::array kComPortFields{
    IndexListField(kBaudListId, "&Baud rate :", 0, settings::kBaudTextsModern),  // refilled for the target
    IndexListField(302, "&Data bits :", 1, settings::kDataBitsTexts),
    IndexListField(303, "&Parity :", 2, settings::kParityTexts),
    IndexListField(304, "&Flow control :", 3, settings::kFlowControlTexts),
};
static_assert(FieldsFit(kComPortFields, ComPortImage{}.size()));

// ---- transaction files, over TransactionImage ----

inline constexpr DialogName kTransactionFileDialogName{"TRANSACTIONFILEDLG", "Configure Transaction Files"};
namespace transaction_dialog {
inline constexpr int kFiles = static_cast<int>(settings::kTransactionFileCount);
inline constexpr int kFirstLengthBox = 101;
inline constexpr int kFirstLengthEdit = 401;
inline constexpr int kFirstSdBox = kFirstLengthBox + kFiles;
inline constexpr int kShareBox = kFirstSdBox + kFiles;
// A length edit takes any three digits while typed; OK stores what is above 255 as 255.
inline constexpr unsigned kAnyThreeDigits = 999;
}  // namespace transaction_dialog

inline constexpr auto kTransactionFileFields = [] {
  namespace d = transaction_dialog;
  namespace layout = transaction_image;
  std::array<ControlBinding, 2 * d::kFiles + 1> rows{};
  for (int i = 0; i < d::kFiles; ++i) {
    const auto file = static_cast<std::uint8_t>(i);
    rows[file] = CheckedNumberField(d::kFirstLengthBox + i, d::kFirstLengthEdit + i, "Fix data length (1..255)",
                                    static_cast<std::uint8_t>(layout::kLengths + file), d::kAnyThreeDigits, 3);
    rows[d::kFiles + file] = CheckBoxField(d::kFirstSdBox + i, "SD Card", layout::kSdMask, file);
  }
  rows.back() =
      ClearedCheckBoxField(d::kShareBox, "Share file space with other applications", layout::kFileSpaceFlag, 0, 8);
  return rows;
}();
static_assert(FieldsFit(kTransactionFileFields, transaction_image::kSize));

// ---- DBF files, over Dbf8Image or Dbf17Image ----

inline constexpr DialogName kDbfFileDialogName{"DBFFileSettingDlg", "Create DBF files"};
namespace dbf_dialog {
inline constexpr int kFileList = 301;
inline constexpr int kSdBox = 101;
inline constexpr int kShareBox = 102;
inline constexpr int kRecordLength = 601;
inline constexpr int kIndexCount = 602;
inline constexpr int kFirstKeyEdit = 603;  // offset, then length, per index file
// Record lengths, key offsets and key lengths are 1-based positions within a record of at
// most 250 bytes.
inline constexpr unsigned kMaxRecordBytes = 250;
inline constexpr int kDigits = 3;
// A stored count above 5 comes only from foreign data and enables no key row.
inline constexpr unsigned kMaxShownCount = settings::DbfLayout17::kMaxKeys;
inline constexpr std::string_view kSdBoxText = "Create files on SD Card";
inline constexpr std::string_view kShareBoxText = "Share file space with other applications";
inline constexpr std::string_view kFileTexts[] = {"#1", "#2", "#3", "#4", "#5"};
inline constexpr std::string_view kFileListLabel = "DBF file :";
inline constexpr std::string_view kKeyOffsetHeading = "Key Offset";
inline constexpr std::string_view kKeyLengthHeading = "Key Length";
inline constexpr std::string_view kKeyRowLabel = "Index file #";  // and the row's number from 1

// The rows of a record form whose record length, index count and first key are at these bytes.
template <std::size_t Keys>
constexpr auto RecordFields(std::uint8_t lengthByte, std::uint8_t countByte, std::uint8_t countBits,
                            std::string_view countLabel, std::uint8_t firstKeyByte) {
  std::array<ControlBinding, 2 + 2 * Keys> rows{};
  rows[0] = NumberField(kRecordLength, "Record Length (0..250) :", lengthByte, kMaxRecordBytes, kDigits);
  rows[1] = NumberField(kIndexCount, countLabel, countByte, Keys, kDigits, 0, countBits);
  for (std::size_t i = 0; i < 2 * Keys; ++i) {
    rows[2 + i] = NumberField(kFirstKeyEdit + static_cast<int>(i), "", static_cast<std::uint8_t>(firstKeyByte + i),
                              kMaxRecordBytes, kDigits);
  }
  return rows;
}
}  // namespace dbf_dialog

// DbfLayout8: the count is bits 0-6 of byte 1 (bit 7, the SD bit, is moved out while open).
inline constexpr auto kDbf8Fields =
    dbf_dialog::RecordFields<settings::DbfLayout8::kMaxKeys>(0, 1, 7, "Create Index file(s) (0..3) :", 2);
inline constexpr auto kDbf17Fields =
    dbf_dialog::RecordFields<settings::DbfLayout17::kMaxKeys>(1, 2, 8, "Create Index file(s) (0..5) :", 3);
static_assert(FieldsFit(kDbf8Fields, Dbf8Image{}.size()));
static_assert(FieldsFit(kDbf17Fields, Dbf17Image{}.size()));

// The record rows of the form a target uses.
constexpr std::span<const ControlBinding> DbfFieldsFor(settings::TargetTerminal target) {
  if (settings::UsesLongRecords(target)) return kDbf17Fields;
  return kDbf8Fields;
}

// ---- RFID, over RfidImage ----

inline constexpr DialogName kRfidDialogName{"RFIDREADERDLG", "RFID Reader"};
namespace rfid_dialog {
inline constexpr int kTagTypes = 6;
inline constexpr int kFirstReadBox = 101;
inline constexpr int kFirstWriteBox = kFirstReadBox + kTagTypes;
inline constexpr int kReadStart = 601;
inline constexpr int kWriteStart = 602;
inline constexpr int kReadMaxLength = 603;
// Each number is one stored byte; it is corrected to 255 while typed.
inline constexpr unsigned kByteMaximum = 255;
inline constexpr std::string_view kReadingTitle = "RFID Reading";
inline constexpr std::string_view kWritingTitle = "RFID Writing";
// The reading group spells the second type in lower case.
inline constexpr std::string_view kReadTagTexts[] = {"ISO 15693", "tagit",  "Icode",
                                                     "ISO 14443A", "SR 176", "ISO 14443B"};
static_assert(std::size(kReadTagTexts) == std::size(settings::kTagTypeNames));
}  // namespace rfid_dialog

inline constexpr auto kRfidFields = [] {
  namespace d = rfid_dialog;
  std::array<ControlBinding, 2 * d::kTagTypes + 3> rows{};
  for (int i = 0; i < d::kTagTypes; ++i) {
    const auto bit = static_cast<std::uint8_t>(i);
    rows[bit] = CheckBoxField(d::kFirstReadBox + i, d::kReadTagTexts[bit], 0, bit);
    rows[d::kTagTypes + bit] = CheckBoxField(d::kFirstWriteBox + i, settings::kTagTypeNames[bit], 1, bit);
  }
  rows[2 * d::kTagTypes] = NumberField(d::kReadStart, "Start Byte :", 2, d::kByteMaximum, 3);
  rows[2 * d::kTagTypes + 1] = NumberField(d::kWriteStart, "Start Byte :", 3, d::kByteMaximum, 3);
  rows[2 * d::kTagTypes + 2] = NumberField(d::kReadMaxLength, "Max. Len :", 4, d::kByteMaximum, 3);
  return rows;
}();
static_assert(FieldsFit(kRfidFields, RfidImage{}.size()));

}  // namespace zepbc::configure
