#pragma once

// The settings file: the byte image of ProjectSettings that a program's .ini file and the IDE
// state file hold. No header, no checksum; the size and the target tell the layout.
//
// ShortLayout (Alder, Birch), 102 bytes:
//   0   target            1-4   primary COM port     5-8   secondary COM port
//   9   DBF 1 (8)         17    DBF 2 (8)            25    DBF 3 (8)
//   33  reader type 1: Barcode1DBlock (24) + MasterCardId (20); 2 or 3: Barcode2DBlock (44)
//   77  transaction fixed lengths 1-6               83    DBF 4 (8)      91   DBF 5 (8)
//   99  TransactionSdMask  100   reader type         101   target again
//
// LongLayout (Cedar), 256 bytes:
//   0   target (9)        1     reader type          2-3   0
//   4-7 primary COM port  8-23  0                    24    file-space flag (active block byte 23)
//   25-27 0               28-39 six (on SD card, fixed length) pairs
//   40-124 DBF 1-5, DbfLayout17 each                 125-127 0
//   128-187 reader type 1: Barcode1DBlock 0-23, then 0;
//           2 or 3: Barcode2DBlock 0-22 at 128-150, 24-43 at 151-170, then 0
//   188-195 RfidSettings   196-255 0
//
// Older forms (Alder and Birch, no reader type byte): 83-99 bytes carry bytes 1-82 of the
// ShortLayout with Barcode1DBlock and MasterCardId at 33; 100 bytes (or 110 and more) carry
// bytes 83-99 as well.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/status.h"
#include "settings/project_settings.h"

namespace zepbc::settings {

// Offsets of the ShortLayout, drawn above.
struct ShortLayout {
  static constexpr std::size_t kSize = 102;
  static constexpr std::size_t kTarget = 0;
  static constexpr std::size_t kPrimaryPort = 1;
  static constexpr std::size_t kSecondaryPort = 5;
  static constexpr std::size_t kDbf1To3 = 9;
  static constexpr std::size_t kBarcode = 33;
  static constexpr std::size_t kMasterCardId = 57;  // reader type 1 only
  static constexpr std::size_t kTransactionLengths = 77;
  static constexpr std::size_t kDbf4To5 = 83;
  static constexpr std::size_t kTransactionSdMask = 99;
  static constexpr std::size_t kReaderType = 100;
  static constexpr std::size_t kTargetAgain = 101;
};

// Offsets of the LongLayout, drawn above.
struct LongLayout {
  static constexpr std::size_t kSize = 256;
  static constexpr std::size_t kTarget = 0;
  static constexpr std::size_t kReaderType = 1;
  static constexpr std::size_t kPrimaryPort = 4;
  static constexpr std::size_t kFileSpaceFlag = 24;
  static constexpr std::size_t kTransactionPairs = 28;
  static constexpr std::size_t kDbf = 40;
  static constexpr std::size_t kBarcode = 128;
  static constexpr std::size_t kBarcode2DTail = 151;  // Barcode2DBlock bytes 24-43
  static constexpr std::size_t kRfid = 188;
};

inline constexpr std::size_t kShortLayoutSize = ShortLayout::kSize;
inline constexpr std::size_t kLongLayoutSize = LongLayout::kSize;
// Shorter files are not settings files: they cannot hold the settings up to the transaction lengths.
inline constexpr std::size_t kMinimumSettingsFileSize = 83;

// An Alder/Birch file of 101 to 109 bytes carries the reader type at 100; other sizes are
// older forms without it (or, from 110 bytes on, files of unknown origin read as such).
constexpr bool CarriesReaderType(std::size_t size) { return size >= 101 && size <= 109; }

// The image Save writes for the current target and reader type: the LongLayout for Cedar,
// the ShortLayout otherwise. Barcode bytes of a reader type other than 1, 2 or 3 are 0.
std::vector<std::uint8_t> EncodeSettingsFile(const ProjectSettings& settings);

// How a program settings file image was taken in.
enum class ProgramSettingsStatus {
  kApplied,      // its fields replaced the settings they carry
  kTooShort,     // under 83 bytes: nothing changed
  kNeedsTarget,  // it names no selectable target: nothing changed; ask for one, then ReadWithChosenTarget
};

// The target code an image names: byte 0 from 256 bytes on, byte 101 from 102 to 109 bytes,
// the last byte from 110 to 255, Birch for 83 to 101 bytes.
TargetTerminal TargetCodeOf(std::span<const std::uint8_t> image);

// Reads a program settings file image by the Open rules: target first, then the layout or
// older form that the size and target give. Fields the image does not carry keep their values.
ProgramSettingsStatus ReadProgramSettings(std::span<const std::uint8_t> image, ProjectSettings& settings);

// After the re-selection dialog's ApplyTargetChoice: reads the rest of the image as a file of
// settings.targetTerminal (a Cedar choice reads it as a LongLayout from offset 1).
void ReadWithChosenTarget(std::span<const std::uint8_t> image, ProjectSettings& settings);

// A settings file is judged by its size, and no layout goes beyond the LongLayout: only its
// first bytes are ever read, whatever the file's size.
inline constexpr base::InputLimit kSettingsFileInput{kLongLayoutSize, base::InputLimit::Beyond::kReadPrefix};

// A settings file as found on disk.
struct SettingsFileLoad {
  enum class State { kMissing, kLoaded, kUnreadable } state = State::kMissing;
  std::vector<std::uint8_t> bytes;  // kLoaded: at most its first kLongLayoutSize bytes
  std::uint64_t fileSize = 0;       // kLoaded: the whole file's size
  std::string reason;               // kUnreadable: the system's words
};
SettingsFileLoad LoadSettingsFile(const std::filesystem::path& path);
// "N bytes, too short for a settings file".
std::string TooShortReason(std::uint64_t size);

// Replaces the file at `path` atomically and durably with EncodeSettingsFile(settings) and
// clears SettingsModified; on failure the message is "Can't create the file <path>: <reason>",
// the old file is intact and SettingsModified stays as it was. None of `inputs` is replaced.
base::Status WriteSettingsFile(const std::filesystem::path& path, ProjectSettings& settings,
                               std::span<const base::ProtectedInput> inputs = {});

// The IDE state file, kept in a directory the caller gives.
inline constexpr std::string_view kIdeStateFileName = "_korvan_.ini";
std::filesystem::path IdeStatePath(const std::filesystem::path& directory);

// Start-up: normalised defaults, then whatever the IDE state file carries by its own rules
// (Cedar is read whole without normalising; a missing file also zeroes the DbfLayout8
// records; an unreadable one counts as missing).
void LoadIdeState(const std::filesystem::path& directory, ProjectSettings& settings);
void LoadIdeStateImage(std::span<const std::uint8_t> image, ProjectSettings& settings);
void ApplyMissingIdeState(ProjectSettings& settings);

// Exit: writes the settings to the IDE state file; the error message when it cannot.
base::Status SaveIdeState(const std::filesystem::path& directory, const ProjectSettings& settings);

// For the command line: the target of a program from the settings file beside it
// (base::WithExtension(program, ".ini")). No file: no target. Unreadable, too short or naming
// no selectable target: a failure with the message to report.
base::Result<std::optional<TargetTerminal>> ReadProgramTarget(const std::filesystem::path& program);

// "Can't open the settings file <path>", the message for an unreadable or too short file,
// with ": <reason>" when one is given. Control characters in the path are shown escaped.
std::string CantOpenSettingsFileMessage(const std::filesystem::path& path, std::string_view reason = {});
// "Can't create the file <path>: <reason>", for a program or settings file that cannot be written.
std::string CantCreateFileMessage(const std::filesystem::path& path, std::string_view reason = {});

}  // namespace zepbc::settings
