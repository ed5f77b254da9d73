/*
 * Shows a settings file in words and writes a fresh one with a target's defaults. For showing, the
 * file's bytes are decoded into ProjectSettings, and ShowSettings passes that to helpers that each
 * print one group of lines; the raw bytes are looked at again to name the file's form, an older
 * target code and the parts that were not read. The target decides much of the output, such as the
 * baud list, the DBF layout and the RFID lines. Writing goes the other way, from defaults to a
 * file, and checks its arguments first.
 */
#include "cli/settings_command.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "barcode/bit_fields.h"
#include "base/printable_text.h"
#include "base/system_file.h"
#include "cli/program_options.h"
#include "cli/settings_edit_commands.h"
#include "settings/settings_file.h"

namespace zepbc::cli {

namespace {

namespace bc = zepbc::barcode;
namespace st = zepbc::settings;

// Prints the message and gives back the exit status, so a caller can end with one return
// statement. The prefix names no subcommand because showing and writing share it.
int FileError(CommandIo& io, const std::string& message) {
  io.err << "zepbc settings: " << message << '\n';
  return kExitUsage;
}

// The text of a list index, or what it is when no list offers it.
std::string ListText(std::span<const std::string_view> texts, std::uint8_t index) {
  // The index comes from the settings and may lie past the list, so it is checked before use. With
  // three texts, 0 to 2 give a text and 3 gives "undefined value 3".
  if (index < texts.size()) return std::string(texts[index]);
  return "undefined value " + std::to_string(index);
}

// Keeps the wording of the SD card flags the same for transaction and DBF files.
std::string YesNo(bool value) { return value ? "yes" : "no"; }

void ShowComPort(TextOutput& out, std::string_view label, const st::ComPortSettings& port,
                 st::TargetTerminal target) {
  // The baud list depends on the target, so a baud index means something only together with it.
  // The other three lists are the same for every target.
  out << label << ": " << ListText(st::BaudTexts(target), port.baudIndex) << " baud, "
      << ListText(st::kDataBitsTexts, port.dataBitsIndex) << " data bits, parity "
      << ListText(st::kParityTexts, port.parityIndex) << ", flow control "
      << ListText(st::kFlowControlTexts, port.flowControlIndex) << '\n';
}

// Spells out a mask in which bit n stands for kTagTypeNames[n], with the names joined by commas in
// bit order. A mask of 0 gives "none".
std::string TagTypes(std::uint8_t mask) {
  std::string names;
  for (std::size_t bit = 0; bit < std::size(st::kTagTypeNames); ++bit) {
    if (!((mask >> bit) & 1)) continue;
    if (!names.empty()) names += ", ";
    names += st::kTagTypeNames[bit];
  }
  // 0xC0 covers bits 6 and 7. One or both of them add the same single phrase, so a mask of 0x80 is
  // not passed off as "none".
  if (mask & 0xC0) names += std::string(names.empty() ? "" : ", ") + "undefined bits 6-7";
  return names.empty() ? "none" : names;
}

// A stored 0 means that no length is fixed, not a length of zero, so it gets its own wording.
std::string FixedLength(std::uint8_t length) {
  return length == 0 ? "no fixed data length" : "fixed data length " + std::to_string(length);
}

void ShowTransactionFiles(TextOutput& out, const st::ProjectSettings& settings) {
  out << "Transaction files:\n";
  for (std::size_t i = 0; i < st::kTransactionFileCount; ++i) {
    const st::TransactionFileSettings file = st::GetTransactionFile(settings, i);
    // Files count from 0 in the settings but from 1 in the output.
    out << "  " << i + 1 << ": " << FixedLength(file.fixedLength);
    // The flag is left out altogether on models without an SD card, where a "no" would suggest
    // that there was a choice.
    if (st::TerminalModelOf(settings.targetTerminal).hasSdCard) out << ", on SD card: " << YesNo(file.onSdCard);
    out << '\n';
  }
}

// Prints one DBF file from values that ShowDbfFiles has already unpacked, so that both record
// layouts share one wording. A record length of 0 marks the file as unused, and its count and keys
// are then not shown.
void ShowDbfFile(TextOutput& out, std::size_t number, std::uint8_t recordLength, std::uint8_t count, bool onSd,
                 std::span<const st::IndexKey> keys, bool sdPossible) {
  out << "  " << number << ": ";
  if (recordLength == 0) {
    out << "not used\n";
    return;
  }
  out << "record length " << int(recordLength);
  if (sdPossible) out << ", on SD card: " << YesNo(onSd);
  out << ", " << int(count) << (count == 1 ? " index file" : " index files") << '\n';
  // Both bounds are needed, because the stored count need not fit the keys at hand: a count of 6
  // over 4 keys would announce 6 index files but list 4 keys, without reading past the end.
  for (std::size_t k = 0; k < keys.size() && k < count; ++k) {
    out << "     key " << k + 1 << ": offset " << int(keys[k].offset) << ", length " << int(keys[k].length) << '\n';
  }
}

void ShowDbfFiles(TextOutput& out, const st::ProjectSettings& settings) {
  out << "DBF files:\n";
  for (std::size_t i = 0; i < st::kDbfFileCount; ++i) {
    // The target, not the contents, decides which of the two arrays is shown; the other one is
    // ignored.
    if (st::UsesLongRecords(settings.targetTerminal)) {
      const st::DbfLayout17& r = settings.dbf17[i];
      // In this layout the count and the SD flag are separate fields, and only bit 0 of the flag
      // is looked at.
      ShowDbfFile(out, i + 1, r.recordLength, r.indexCount, r.onSdCard & 1, r.keys, true);
    } else {
      const st::DbfLayout8& r = settings.dbf8[i];
      // Here the count and the SD flag share one value, so each is masked out before use.
      // Unmasked, the count of a file on the SD card would include the flag bit.
      ShowDbfFile(out, i + 1, r.recordLength, r.countAndSd & st::kDbfCountMask, r.countAndSd & st::kDbfSdBit, r.keys,
                  st::TerminalModelOf(settings.targetTerminal).hasSdCard);
    }
  }
}

void ShowLengthPairs(TextOutput& out, std::span<const std::uint8_t> block, bc::Block which) {
  const bc::LengthForm form = which == bc::Block::k1D ? bc::LengthForm::k1D : bc::LengthForm::k2D;
  for (const bc::LengthPairField& field : bc::kLengthPairFields) {
    // The table lists the pairs of both blocks. A pair's firstByte is an offset into its own
    // block, so a pair of the other block would be read from unrelated bytes.
    if (field.block != which) continue;
    const bc::LengthPair pair = bc::ReadLengthPair(block, field.firstByte, form);
    out << "    " << field.symbology << " length: " << bc::LengthOptionLabel(pair.option) << ", " << int(pair.length1)
        << " / " << int(pair.length2) << '\n';
  }
}

void Show2DSettings(TextOutput& out, const bc::Barcode2DBlock& block) {
  // The label tables here are indexed by the enumerator's value, so their order must follow that
  // of the enums.
  out << "    Scan mode: " << bc::kScanMode2DLabels[static_cast<int>(bc::ReadScanMode2D(block))] << '\n';
  out << "    Decode supplementals: " << bc::kSupplementalsLabels[static_cast<int>(bc::ReadSupplementals(block))]
      << '\n';
  constexpr std::pair<bc::PreambleSymbology, std::string_view> kPreambles[] = {
      {bc::PreambleSymbology::kUpcA, "UPC-A"},
      {bc::PreambleSymbology::kUpcE, "UPC-E"},
      {bc::PreambleSymbology::kUpcE1, "UPC-E1"}};
  for (const auto& [symbology, name] : kPreambles) {
    out << "    " << name << " preamble: " << bc::kPreambleLabels[static_cast<int>(bc::ReadPreamble(block, symbology))]
        << '\n';
  }
}

void ShowBarcode(TextOutput& out, const bc::BarcodeSettings& barcode) {
  const bc::ReaderType reader = barcode.readerType;
  // An unknown reader type does not tell which block applies, so the function leaves before it
  // picks a field table or asks for the active block.
  if (!bc::IsKnownReaderType(reader)) {
    out << "Barcode reader: undefined reader type " << int(reader) << " (no symbology settings)\n";
    return;
  }
  const bool twoD = bc::Uses2DBlock(reader);
  // Readers with a 2D block share one label; the note added below sets the basic one apart.
  out << "Barcode reader: " << bc::kReaderTypeLabels[twoD ? 1 : 0];
  if (reader == bc::kReader2DBasic)
    out << " (type 3: no postal, composite, 2D, Macro PDF, Matrix 25 or Chinese 25 options)";
  out << '\n';
  // The field table and the active block must belong to the same reader type, since each row of
  // the table is looked up in that block.
  const bc::Block which = twoD ? bc::Block::k2D : bc::Block::k1D;
  const std::span<const std::uint8_t> block = barcode.ActiveBlock();
  out << "  Symbologies and options:\n";
  for (const bc::BitField& row : bc::BlockFields(which)) {
    out << "    " << row.name << ": " << bc::FieldValueText(row, bc::GetField(block, row)) << '\n';
  }
  ShowLengthPairs(out, block, which);
  if (twoD) Show2DSettings(out, barcode.block2D);
}

void ShowRfid(TextOutput& out, const st::RfidSettings& rfid) {
  out << "RFID reader:\n"
      << "  Read tag types: " << TagTypes(rfid.readTagTypes) << '\n'
      << "  Write tag types: " << TagTypes(rfid.writeTagTypes) << '\n'
      << "  Reading start byte: " << int(rfid.readStart) << '\n'
      << "  Writing start byte: " << int(rfid.writeStart) << '\n'
      << "  Reading maximum length: " << int(rfid.readMaxLength) << '\n';
}

void ShowSettings(TextOutput& out, const st::ProjectSettings& settings) {
  const st::TargetTerminal target = settings.targetTerminal;
  out << "Target terminal: " << st::TargetName(target) << " (" << int(target) << ")\n";
  ShowComPort(out, "Primary COM port", settings.primaryPort, target);
  const language::TerminalModel& model = st::TerminalModelOf(target);
  // The secondary port and the master card ID are printed for the short layout only, and the ID
  // itself only with the 1D laser reader.
  if (model.settingsLayout == language::SettingsLayout::kShort) {
    ShowComPort(out, "Secondary COM port", settings.secondaryPort, target);
    if (settings.barcode.readerType == bc::kReader1DLaser) {
      out << "Master card ID: \"" << settings.masterCardId.Text() << "\"\n";
    } else {
      out << "Master card ID: not stored with a 2D reader\n";
    }
  }
  ShowTransactionFiles(out, settings);
  ShowDbfFiles(out, settings);
  ShowBarcode(out, settings.barcode);
  if (model.hasRfid) ShowRfid(out, settings.rfid);
}

// How the file was read: the long or short layout, or an older form without a reader type
// (taken as Birch up to 101 bytes; longer ones name their target in the last byte).
std::string_view FormName(st::TargetTerminal target, std::size_t size) {
  // The order of the tests matters. A target with the long layout is settled first, whatever the
  // size, and the last size test sees only files without a reader type.
  if (language::UsesLongSettingsLayout(target)) return "Cedar layout";
  if (st::CarriesReaderType(size)) return "Alder/Birch layout";
  if (size < st::kShortLayoutSize) return "older form without a reader type, read as Birch";
  return "older form without a reader type";
}

// A reader type other than 1, 2 or 3 stops the reading short; the lines that follow then show
// defaults where the file was not read, so say so.
void ShowUnreadParts(TextOutput& out, std::span<const std::uint8_t> image, st::TargetTerminal target) {
  const bool longLayout = language::UsesLongSettingsLayout(target);
  const std::size_t at = longLayout ? st::LongLayout::kReaderType : st::ShortLayout::kReaderType;
  // The size test keeps image[at] within the bytes. The second test skips older forms, where the
  // byte at this offset is not a reader type.
  if (image.size() <= at || (!longLayout && !st::CarriesReaderType(image.size()))) return;
  if (bc::IsKnownReaderType(image[at])) return;
  out << "Reader type " << int(image[at]) << " is not 1, 2 or 3: "
      << (longLayout ? "the reader type, the file-space flag and the barcode bytes are not read"
                : "nothing after the target is read")
      << "; defaults are shown\n";
}

int Show(const std::filesystem::path& path, CommandIo& io) {
  const st::SettingsFileLoad load = st::LoadSettingsFile(path);
  // A missing file gets its reason here; for the other failures the loader supplies the text.
  if (load.state != st::SettingsFileLoad::State::kLoaded) {
    const std::string reason =
        load.state == st::SettingsFileLoad::State::kMissing ? "No such file or directory" : load.reason;
    return FileError(io, st::CantOpenSettingsFileMessage(path, reason));
  }
  st::ProjectSettings settings;
  switch (st::ReadProgramSettings(load.bytes, settings)) {
    case st::ProgramSettingsStatus::kTooShort:
      return FileError(io, st::CantOpenSettingsFileMessage(path, st::TooShortReason(load.fileSize)));
    case st::ProgramSettingsStatus::kNeedsTarget:
      // No settings can be listed until a target is chosen, so the code found is the whole answer,
      // and the command still ends with success.
      io.out << "Target terminal: code " << int(st::TargetCodeOf(load.bytes))
             << " of an older model; the IDE asks to reselect the target terminal when the program is opened\n";
      return kExitOk;
    case st::ProgramSettingsStatus::kApplied:
      break;
  }
  io.out << "Settings file: " << base::PrintablePath(path) << " (" << load.fileSize << " bytes, "
         << FormName(settings.targetTerminal, load.bytes.size()) << ")\n";
  // Comes before the settings, so that the reader knows which of the lines below are only
  // defaults.
  ShowUnreadParts(io.out, load.bytes, settings.targetTerminal);
  ShowSettings(io.out, settings);
  return kExitOk;
}


constexpr std::string_view kReaderChoices[] = {"1", "2"};
// Runs parallel to kReaderChoices: "2" is choice 1, which gives kReader2D. The assert below
// catches a missing entry but not two swapped ones.
constexpr bc::ReaderType kReadersByChoice[] = {bc::kReader1DLaser, bc::kReader2D};
static_assert(std::size(kReadersByChoice) == std::size(kReaderChoices));

constexpr base::OptionSyntax kInitOptions[] = {
    {.flag = "--target",
     .valueName = "M",
     .help = "alder, birch or cedar (default: birch)",
     .choices = kTargetChoices,
     .rejectText = "unknown target"},
    {.flag = "--reader",
     .valueName = "R",
     .help = "reader type 1, or 2 for the 2D reader that Alder terminals do not have (default: 1)",
     .choices = kReaderChoices,
     .rejectText = "unknown reader type"},
};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "done"},
    {kExitUsage, "usage errors, or a file that is missing, unreadable or too short (one line on stderr)"},
};

// RunSettingsShow asks for this flag by its text, so a rename has to be made in both places.
constexpr base::OptionSyntax kShowOptions[] = {
    {.flag = "--json", .valueName = "", .help = "every setting by its key, as 'settings get --json' gives them"},
};

}  // namespace

const base::CommandSyntax kSettingsShowCommand{
    .name = "settings show",
    .summary = "show a program's settings file in words",
    .description = "Lists every setting of a program's settings file in words.",
    .options = kShowOptions,
    .operand = "FILE.ini",
    .exitCodes = kExitCodes,
};

const base::CommandSyntax kSettingsInitCommand{
    .name = "settings init",
    .summary = "write the default settings of a target",
    .description =
        "Writes the settings a target choice in the IDE leaves, every barcode setting at its default.\n"
        "An existing file is replaced in one step.",
    .options = kInitOptions,
    .operand = "FILE.ini",
    .exitCodes = kExitCodes,
};

int RunSettingsShow(const base::ParsedArguments& args, CommandIo& io) {
  const std::filesystem::path path = base::system::PathFromText(args.operands().front());
  // The JSON form does its own loading from the path, so nothing is read before this branch.
  if (args.Has("--json")) return ShowSettingsJson(path, io);
  return Show(path, io);
}

int RunSettingsInit(const base::ParsedArguments& args, CommandIo& io) {
  const std::optional<std::size_t> targetChoice = args.Choice("--target");
  const std::optional<std::size_t> readerChoice = args.Choice("--reader");
  const st::TargetTerminal target =
      targetChoice ? language::kTerminalModels[*targetChoice].code : language::kDefaultTargetTerminal;
  const bc::ReaderType reader = readerChoice ? kReadersByChoice[*readerChoice] : bc::kReader1DLaser;
  // With --reader left out, the type is the 1D laser, which passes for every target. "--target
  // alder --reader 2" is refused here, before any file is touched.
  if (!st::TerminalModelOf(target).has2DReader && reader != bc::kReader1DLaser) {
    const std::string problem = "an " + std::string(st::TargetName(target)) + " terminal has a 1D reader only";
    return ReportUsageError(kSettingsInitCommand, problem, io);
  }
  const std::filesystem::path file(std::string(args.operands().front()));
  // A name without .ini is most likely the program.
  if (!HasExtension(file, ".ini")) return ReportUsageError(kSettingsInitCommand, "the settings file must be named *.ini", io);
  st::ProjectSettings settings;
  // The target's defaults are laid down first and the chosen reader type is set on top, so that
  // the choice has the last word.
  st::ApplyTargetChoice(settings, target);
  settings.barcode.readerType = reader;
  // A failed write returns here, so the line that reports success is printed only once the file is
  // written.
  if (const base::Status written = st::WriteSettingsFile(file, settings); !written.ok()) {
    return FileError(io, written.message());
  }
  io.out << "Wrote the default " << st::TargetName(target) << " settings to " << base::PrintablePath(file) << '\n';
  return kExitOk;
}

}  // namespace zepbc::cli
