/*
 * Turns ProjectSettings into the byte image of a settings file and back, and moves that image to
 * and from disk. The target picks the long or the short layout; for a short target the image size
 * then tells whether a reader type byte is present. Program files and the IDE state file share the
 * body readers but find their target differently: program files through TargetCodeOf, the state
 * file from byte 0. The body readers take the layout from settings.targetTerminal, so the target
 * has to be stored there before a body is read. Writing goes through EncodeSettingsFile, which
 * normalises a copy of the settings.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <system_error>

#include "base/byte_io.h"
#include "base/file_io.h"
#include "base/printable_text.h"
#include "settings/settings_codec.h"

namespace zepbc::settings {

namespace {

using ConstBytes = std::span<const std::uint8_t>;

// Older forms carry DBF files 4 and 5 and TransactionSdMask from this size on.
constexpr std::size_t kOlderFormFullSize = 100;
// The ShortLayout holds DBF files 1-3 before the barcode bytes and files 4-5 after the
// transaction lengths, where later terminals added them.
constexpr std::size_t kShortLayoutFirstDbfGroup = 3;

// Files 1-3 and 4-5 sit in two separate runs: index 2 gives 9 + 2 * 8 = 25, while index 3 jumps to
// 83 and index 4 gives 91.
constexpr std::size_t ShortDbfOffset(std::size_t index) {
  return index < kShortLayoutFirstDbfGroup
             ? ShortLayout::kDbf1To3 + index * DbfLayout8::kSize
             : ShortLayout::kDbf4To5 + (index - kShortLayoutFirstDbfGroup) * DbfLayout8::kSize;
}

// The image starts as zeros, so whatever PutShortBarcode leaves out for an unknown reader type is
// stored as 0 and not as stale data.
std::vector<std::uint8_t> EncodeShortLayout(const ProjectSettings& settings) {
  std::vector<std::uint8_t> image(kShortLayoutSize, 0);
  image[ShortLayout::kTarget] = settings.targetTerminal;
  codec::PutComPort(image, ShortLayout::kPrimaryPort, settings.primaryPort);
  codec::PutComPort(image, ShortLayout::kSecondaryPort, settings.secondaryPort);
  for (std::size_t i = 0; i < kDbfFileCount; ++i) codec::PutDbf8(image, ShortDbfOffset(i), settings.dbf8[i]);
  codec::PutShortBarcode(image, settings);
  const TransactionFiles& files = settings.transactionFiles;
  std::copy(files.fixedLengths.begin(), files.fixedLengths.end(), image.begin() + ShortLayout::kTransactionLengths);
  image[ShortLayout::kTransactionSdMask] = files.transactionSdMask;
  image[ShortLayout::kReaderType] = settings.barcode.readerType;
  // TargetCodeOf looks here, not at byte 0, for an image of 102 bytes, so Open depends on this
  // second copy.
  image[ShortLayout::kTargetAgain] = settings.targetTerminal;
  return image;
}

// The secondary port and the dbf8 records have no place in this layout, so a file written for a
// long-layout target does not keep them.
std::vector<std::uint8_t> EncodeLongLayout(const ProjectSettings& settings) {
  std::vector<std::uint8_t> image(kLongLayoutSize, 0);
  image[LongLayout::kTarget] = settings.targetTerminal;
  image[LongLayout::kReaderType] = settings.barcode.readerType;
  codec::PutComPort(image, LongLayout::kPrimaryPort, settings.primaryPort);
  codec::PutTransactionPairs(image, LongLayout::kTransactionPairs, settings.transactionFiles);
  // Five records of 17 bytes fill 40-124: the last one starts at 40 + 4 * 17 = 108.
  for (std::size_t i = 0; i < kDbfFileCount; ++i) {
    codec::PutDbf17(image, LongLayout::kDbf + i * DbfLayout17::kSize, settings.dbf17[i]);
  }
  codec::PutLongBarcode(image, settings);
  codec::PutRfid(image, LongLayout::kRfid, settings.rfid, RfidSettings::kSize);
  return image;
}

// Bytes 1-82 of the ShortLayout and, with `withTail`, bytes 83-99; the barcode bytes at 33
// as the reader type `reader` lays them out.
void ReadShortBody(ConstBytes image, barcode::ReaderType reader, bool withTail, ProjectSettings& settings) {
  codec::GetComPort(image, ShortLayout::kPrimaryPort, settings.primaryPort);
  codec::GetComPort(image, ShortLayout::kSecondaryPort, settings.secondaryPort);
  for (std::size_t i = 0; i < kShortLayoutFirstDbfGroup; ++i) {
    codec::GetDbf8(image, ShortDbfOffset(i), settings.dbf8[i]);
  }
  codec::GetShortBarcode(image, reader, settings);
  TransactionFiles& files = settings.transactionFiles;
  // The codec getters check their own bounds, but copy_n does not; without this test a short image
  // would be read past its end.
  if (base::FitsIn(image.size(), ShortLayout::kTransactionLengths, kTransactionFileCount)) {
    std::copy_n(image.begin() + ShortLayout::kTransactionLengths, kTransactionFileCount, files.fixedLengths.begin());
  }
  // Without the tail, bytes from 83 on are ignored even where a whole record is there: a 95-byte
  // older form has bytes 83-90, yet dbf8[3] keeps its value.
  if (!withTail) return;
  for (std::size_t i = kShortLayoutFirstDbfGroup; i < kDbfFileCount; ++i) {
    codec::GetDbf8(image, ShortDbfOffset(i), settings.dbf8[i]);
  }
  if (image.size() > ShortLayout::kTransactionSdMask) files.transactionSdMask = image[ShortLayout::kTransactionSdMask];
}

// Every field of a LongLayout after the target. A reader type other than 1, 2 or 3 leaves the
// reader type, the file-space flag and the barcode bytes alone.
void ReadLongBody(ConstBytes image, ProjectSettings& settings) {
  if (image.size() > LongLayout::kReaderType) {
    const barcode::ReaderType reader = image[LongLayout::kReaderType];
    // The type is checked before anything is stored, because it also decides how the bytes at 128
    // are split. The ports, transactions, DBF and RFID fields below do not depend on it and are
    // read either way.
    if (barcode::IsKnownReaderType(reader)) {
      settings.barcode.readerType = reader;
      codec::GetLongBarcode(image, reader, settings);
    }
  }
  codec::GetComPort(image, LongLayout::kPrimaryPort, settings.primaryPort);
  codec::GetTransactionPairs(image, LongLayout::kTransactionPairs, settings.transactionFiles);
  for (std::size_t i = 0; i < kDbfFileCount; ++i) {
    codec::GetDbf17(image, LongLayout::kDbf + i * DbfLayout17::kSize, settings.dbf17[i]);
  }
  codec::GetRfid(image, LongLayout::kRfid, settings.rfid);
}

// A ShortLayout with its reader type byte: reads bytes 1-99 for reader types 1 to 3, nothing
// for any other. Returns whether it read.
bool ReadShortWithReaderType(ConstBytes image, ProjectSettings& settings) {
  // Byte 100 is read without a size check; callers must have tested CarriesReaderType, which
  // guarantees at least 101 bytes.
  const barcode::ReaderType reader = image[ShortLayout::kReaderType];
  // Unlike ReadLongBody, an unknown type stops the whole read here, so ports and DBF records keep
  // their values too.
  if (!barcode::IsKnownReaderType(reader)) return false;
  ReadShortBody(image, reader, true, settings);
  settings.barcode.readerType = reader;
  return true;
}

// Older forms hold a 1D block and no reader type byte.
void ReadOlderForm(ConstBytes image, ProjectSettings& settings) {
  // The reader type is fixed to the 1D laser since no byte names it. The tail is taken from 100
  // bytes on: a 99-byte image stops at byte 82, a 100-byte one is read through byte 99.
  ReadShortBody(image, barcode::kReader1DLaser, image.size() >= kOlderFormFullSize, settings);
  settings.barcode.readerType = barcode::kReader1DLaser;
}

// Size matters only for short targets. A 256-byte image with a short target therefore falls to the
// older form, and a 120-byte image with a long target is read as a LongLayout as far as its fields
// fit.
void ReadBodyForTarget(ConstBytes image, ProjectSettings& settings) {
  if (language::UsesLongSettingsLayout(settings.targetTerminal)) {
    ReadLongBody(image, settings);
  } else if (CarriesReaderType(image.size())) {
    ReadShortWithReaderType(image, settings);
  } else {
    ReadOlderForm(image, settings);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeSettingsFile(const ProjectSettings& settings) {
  // The file holds the DBF records as a download would send them.
  ProjectSettings normalized = settings;
  // NormalizeDbfKeys changes its argument, so it works on the copy; saving leaves the caller's DBF
  // records as they were.
  NormalizeDbfKeys(normalized);
  return language::UsesLongSettingsLayout(normalized.targetTerminal) ? EncodeLongLayout(normalized) : EncodeShortLayout(normalized);
}

// The tests run from the largest size down, and each relies on the ones before it. An image of 101
// bytes has a reader type but no byte 101, so it must fail both 102-byte tests and end as Birch.
// An empty image also gives Birch, which is why callers check the minimum size first.
TargetTerminal TargetCodeOf(ConstBytes image) {
  if (image.size() >= kLongLayoutSize) return TargetTerminal{image[0]};
  // A ShortLayout with a few bytes appended still names its target at 101.
  if (image.size() >= kShortLayoutSize && CarriesReaderType(image.size())) return TargetTerminal{image[ShortLayout::kTargetAgain]};
  if (image.size() >= kShortLayoutSize) return TargetTerminal{image.back()};
  return kBirch;
}

// Both refusals come before the first write to settings, so a caller can ask for a target and
// retry with the same image and unchanged settings.
ProgramSettingsStatus ReadProgramSettings(ConstBytes image, ProjectSettings& settings) {
  if (image.size() < kMinimumSettingsFileSize) return ProgramSettingsStatus::kTooShort;
  const TargetTerminal code = TargetCodeOf(image);
  if (!IsSelectableTarget(code)) return ProgramSettingsStatus::kNeedsTarget;
  // Must precede ReadBodyForTarget, which chooses the layout from this field and not from the
  // image.
  settings.targetTerminal = code;
  ReadBodyForTarget(image, settings);
  return ProgramSettingsStatus::kApplied;
}

// Checks neither size nor target: settings.targetTerminal must already hold the choice.
void ReadWithChosenTarget(ConstBytes image, ProjectSettings& settings) { ReadBodyForTarget(image, settings); }

std::string TooShortReason(std::uint64_t size) {
  return std::to_string(size) + " bytes, too short for a settings file";
}

SettingsFileLoad LoadSettingsFile(const std::filesystem::path& path) {
  SettingsFileLoad load;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link is not taken for a missing file and
  // goes on to the read. Other lookup errors also fall through, and the read then supplies the
  // reason.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return load;
  base::Result<base::FileBytes> read = base::ReadFileBytes(path, kSettingsFileInput);
  if (!read.ok()) {
    load.state = SettingsFileLoad::State::kUnreadable;
    load.reason = read.message();
    return load;
  }
  load.state = SettingsFileLoad::State::kLoaded;
  load.bytes = std::move(read->bytes);
  load.fileSize = read->fileSize;
  return load;
}

base::Status WriteSettingsFile(const std::filesystem::path& path, ProjectSettings& settings,
                               std::span<const base::ProtectedInput> inputs) {
  const base::Status written =
      base::WriteFileAtomically(path, EncodeSettingsFile(settings), base::Durability::kDurable, inputs);
  if (!written.ok()) return base::Failure{CantCreateFileMessage(path, written.message())};
  // Cleared only after the write succeeded, so a failed save still counts as unsaved changes.
  settings.settingsModified = false;
  return {};
}

std::filesystem::path IdeStatePath(const std::filesystem::path& directory) { return directory / kIdeStateFileName; }

// Only the dbf8 records are cleared; dbf17 keeps what the caller put there.
void ApplyMissingIdeState(ProjectSettings& settings) {
  NormalizeTarget(settings);
  barcode::ResetBarcodeSettings(settings.barcode);
  settings.dbf8.fill(DbfLayout8{});
}

// More lenient than ReadProgramSettings: byte 0 is taken as the target at any size and no image is
// refused. Defaults are set first, so barcode fields the image does not supply end at their reset
// values.
void LoadIdeStateImage(ConstBytes image, ProjectSettings& settings) {
  NormalizeTarget(settings);
  barcode::ResetBarcodeSettings(settings.barcode);
  if (image.empty()) {
    NormalizeTarget(settings);
    return;
  }
  settings.targetTerminal = TargetTerminal{image[0]};
  if (language::UsesLongSettingsLayout(settings.targetTerminal)) {
    ReadLongBody(image, settings);  // kept as stored: no normalisation on this path
    return;
  }
  if (CarriesReaderType(image.size())) {
    // Only the block the file carries is restored; the other one starts from its defaults.
    if (ReadShortWithReaderType(image, settings)) {
      if (settings.barcode.readerType == barcode::kReader1DLaser) {
        barcode::ResetBarcode2DDefaults(settings.barcode);
      } else {
        barcode::ResetBarcode1DDefaults(settings.barcode);
      }
    }
  } else if (image.size() >= kMinimumSettingsFileSize) {
    ReadOlderForm(image, settings);
  }
  NormalizeTarget(settings);
}

void LoadIdeState(const std::filesystem::path& directory, ProjectSettings& settings) {
  const SettingsFileLoad load = LoadSettingsFile(IdeStatePath(directory));
  if (load.state != SettingsFileLoad::State::kLoaded) {
    ApplyMissingIdeState(settings);
    return;
  }
  LoadIdeStateImage(load.bytes, settings);
}

// Takes the settings as const, so settingsModified stays set: saving the IDE state does not count
// as saving the program's settings.
base::Status SaveIdeState(const std::filesystem::path& directory, const ProjectSettings& settings) {
  const std::filesystem::path path = IdeStatePath(directory);
  const base::Status written = base::WriteFileAtomically(path, EncodeSettingsFile(settings), base::Durability::kDurable);
  if (!written.ok()) return base::Failure{CantCreateFileMessage(path, written.message())};
  return {};
}

// Success has two forms: an empty optional when there is no file, and a target otherwise. Callers
// must test both the result and the optional.
base::Result<std::optional<TargetTerminal>> ReadProgramTarget(const std::filesystem::path& program) {
  const std::filesystem::path path = base::WithExtension(program, ".ini");
  const SettingsFileLoad load = LoadSettingsFile(path);
  if (load.state == SettingsFileLoad::State::kMissing) return std::optional<TargetTerminal>();
  if (load.state == SettingsFileLoad::State::kUnreadable) {
    return base::Failure{CantOpenSettingsFileMessage(path, load.reason)};
  }
  // Has to come before TargetCodeOf, which would report Birch for a file of a few bytes.
  if (load.bytes.size() < kMinimumSettingsFileSize) {
    return base::Failure{CantOpenSettingsFileMessage(path, TooShortReason(load.fileSize))};
  }
  const TargetTerminal code = TargetCodeOf(load.bytes);
  if (!IsSelectableTarget(code)) {
    return base::Failure{"The settings file " + base::PrintablePath(path) +
                         " names no target terminal of this version; reselect the target terminal in the IDE"};
  }
  return std::optional(code);
}

namespace {

// An empty reason adds no colon, so the message still reads as complete.
std::string WithReason(std::string message, std::string_view reason) {
  if (!reason.empty()) message += ": " + std::string(reason);
  return message;
}

}  // namespace

std::string CantOpenSettingsFileMessage(const std::filesystem::path& path, std::string_view reason) {
  return WithReason("Can't open the settings file " + base::PrintablePath(path), reason);
}

std::string CantCreateFileMessage(const std::filesystem::path& path, std::string_view reason) {
  return WithReason("Can't create the file " + base::PrintablePath(path), reason);
}

}  // namespace zepbc::settings
