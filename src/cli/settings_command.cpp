#include "cli/settings_command.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "barcode/bit_fields.h"
#include "base/printable_text.h"
#include "settings/settings_file.h"

namespace zepbc::cli {

namespace {

namespace bc = zepbc::barcode;
namespace st = zepbc::settings;

constexpr std::string_view kUsage =
    "usage: zepbc settings show FILE.ini | zepbc settings init [--target alder|birch|cedar] [--reader 1|2] FILE.ini";

int UsageError(CommandIo& io, std::string_view problem) {
  io.err << "zepbc settings: " << problem << " (" << kUsage << ")\n";
  return kExitUsage;
}

int FileError(CommandIo& io, const std::string& message) {
  io.err << "zepbc settings: " << message << '\n';
  return kExitUsage;
}

// The text of a list index, or what it is when no list offers it.
std::string ListText(std::span<const std::string_view> texts, std::uint8_t index) {
  if (index < texts.size()) return std::string(texts[index]);
  return "undefined value " + std::to_string(index);
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

void ShowComPort(std::ostream& out, std::string_view label, const st::ComPortSettings& port,
                 st::TargetTerminal target) {
  out << label << ": " << ListText(st::BaudTexts(target), port.baudIndex) << " baud, "
      << ListText(st::kDataBitsTexts, port.dataBitsIndex) << " data bits, parity "
      << ListText(st::kParityTexts, port.parityIndex) << ", flow control "
      << ListText(st::kFlowControlTexts, port.flowControlIndex) << '\n';
}

std::string TagTypes(std::uint8_t mask) {
  std::string names;
  for (std::size_t bit = 0; bit < std::size(st::kTagTypeNames); ++bit) {
    if (!((mask >> bit) & 1)) continue;
    if (!names.empty()) names += ", ";
    names += st::kTagTypeNames[bit];
  }
  if (mask & 0xC0) names += std::string(names.empty() ? "" : ", ") + "undefined bits 6-7";
  return names.empty() ? "none" : names;
}

std::string FixedLength(std::uint8_t length) {
  return length == 0 ? "no fixed data length" : "fixed data length " + std::to_string(length);
}

void ShowTransactionFiles(std::ostream& out, const st::ProjectSettings& settings) {
  out << "Transaction files:\n";
  for (std::size_t i = 0; i < st::kTransactionFileCount; ++i) {
    const st::TransactionFileSettings file = st::GetTransactionFile(settings, i);
    out << "  " << i + 1 << ": " << FixedLength(file.fixedLength);
    if (settings.targetTerminal != st::kAlder) out << ", on SD card: " << YesNo(file.onSdCard);
    out << '\n';
  }
}

void ShowDbfFile(std::ostream& out, std::size_t number, std::uint8_t recordLength, std::uint8_t count, bool onSd,
                 std::span<const st::IndexKey> keys, bool sdPossible) {
  out << "  " << number << ": ";
  if (recordLength == 0) {
    out << "not used\n";
    return;
  }
  out << "record length " << int(recordLength);
  if (sdPossible) out << ", on SD card: " << YesNo(onSd);
  out << ", " << int(count) << (count == 1 ? " index file" : " index files") << '\n';
  for (std::size_t k = 0; k < keys.size() && k < count; ++k) {
    out << "     key " << k + 1 << ": offset " << int(keys[k].offset) << ", length " << int(keys[k].length) << '\n';
  }
}

void ShowDbfFiles(std::ostream& out, const st::ProjectSettings& settings) {
  out << "DBF files:\n";
  for (std::size_t i = 0; i < st::kDbfFileCount; ++i) {
    if (settings.targetTerminal == st::kCedar) {
      const st::DbfLayout17& r = settings.dbf17[i];
      ShowDbfFile(out, i + 1, r.recordLength, r.indexCount, r.onSdCard & 1, r.keys, true);
    } else {
      const st::DbfLayout8& r = settings.dbf8[i];
      ShowDbfFile(out, i + 1, r.recordLength, r.countAndSd & st::kDbfCountMask, r.countAndSd & st::kDbfSdBit, r.keys,
                  settings.targetTerminal != st::kAlder);
    }
  }
}

void ShowLengthPairs(std::ostream& out, std::span<const std::uint8_t> block, bc::Block which) {
  const bc::LengthForm form = which == bc::Block::k1D ? bc::LengthForm::k1D : bc::LengthForm::k2D;
  for (const bc::LengthPairField& field : bc::kLengthPairFields) {
    if (field.block != which) continue;
    const bc::LengthPair pair = bc::ReadLengthPair(block, field.firstByte, form);
    out << "    " << field.symbology << " length: " << bc::LengthOptionLabel(pair.option) << ", " << int(pair.length1)
        << " / " << int(pair.length2) << '\n';
  }
}

void Show2DSettings(std::ostream& out, const bc::Barcode2DBlock& block) {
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

void ShowBarcode(std::ostream& out, const bc::BarcodeSettings& barcode) {
  const bc::ReaderType reader = barcode.readerType;
  if (!bc::IsKnownReaderType(reader)) {
    out << "Barcode reader: undefined reader type " << int(reader) << " (no symbology settings)\n";
    return;
  }
  const bool twoD = bc::Uses2DBlock(reader);
  out << "Barcode reader: " << bc::kReaderTypeLabels[twoD ? 1 : 0];
  if (reader == bc::kReader2DBasic)
    out << " (type 3: no postal, composite, 2D, Macro PDF, Matrix 25 or Chinese 25 options)";
  out << '\n';
  const bc::Block which = twoD ? bc::Block::k2D : bc::Block::k1D;
  const std::span<const std::uint8_t> block = barcode.ActiveBlock();
  out << "  Symbologies and options:\n";
  for (const bc::BitField& row : bc::BlockFields(which)) {
    out << "    " << row.name << ": " << bc::FieldValueText(row, bc::GetField(block, row)) << '\n';
  }
  ShowLengthPairs(out, block, which);
  if (twoD) Show2DSettings(out, barcode.block2D);
}

void ShowRfid(std::ostream& out, const st::RfidSettings& rfid) {
  out << "RFID reader:\n"
      << "  Read tag types: " << TagTypes(rfid.readTagTypes) << '\n'
      << "  Write tag types: " << TagTypes(rfid.writeTagTypes) << '\n'
      << "  Reading start byte: " << int(rfid.readStart) << '\n'
      << "  Writing start byte: " << int(rfid.writeStart) << '\n'
      << "  Reading maximum length: " << int(rfid.readMaxLength) << '\n';
}

void ShowSettings(std::ostream& out, const st::ProjectSettings& settings) {
  const st::TargetTerminal target = settings.targetTerminal;
  out << "Target terminal: " << st::TargetName(target) << " (" << int(target) << ")\n";
  ShowComPort(out, "Primary COM port", settings.primaryPort, target);
  if (target != st::kCedar) {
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
  if (target == st::kCedar) ShowRfid(out, settings.rfid);
}

// How the file was read: the long or short layout, or an older form without a reader type
// (taken as Birch up to 101 bytes; longer ones name their target in the last byte).
std::string_view FormName(st::TargetTerminal target, std::size_t size) {
  if (target == st::kCedar) return "Cedar layout";
  if (st::CarriesReaderType(size)) return "Alder/Birch layout";
  if (size < st::kShortLayoutSize) return "older form without a reader type, read as Birch";
  return "older form without a reader type";
}

// A reader type other than 1, 2 or 3 stops the reading short; the lines that follow then show
// defaults where the file was not read, so say so.
void ShowUnreadParts(std::ostream& out, std::span<const std::uint8_t> image, st::TargetTerminal target) {
  const bool cedar = target == st::kCedar;
  const std::size_t at = cedar ? st::LongLayout::kReaderType : st::ShortLayout::kReaderType;
  if (image.size() <= at || (!cedar && !st::CarriesReaderType(image.size()))) return;
  if (bc::IsKnownReaderType(image[at])) return;
  out << "Reader type " << int(image[at]) << " is not 1, 2 or 3: "
      << (cedar ? "the reader type, the file-space flag and the barcode bytes are not read"
                : "nothing after the target is read")
      << "; defaults are shown\n";
}

int RunShow(CommandArgs args, CommandIo& io) {
  if (args.size() != 1) return UsageError(io, "show takes one settings file");
  const std::filesystem::path path(args[0]);
  const st::SettingsFileLoad load = st::LoadSettingsFile(path);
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
      io.out << "Target terminal: code " << int(st::TargetCodeOf(load.bytes))
             << " of an older model; the IDE asks to reselect the target terminal when the program is opened\n";
      return kExitOk;
    case st::ProgramSettingsStatus::kApplied:
      break;
  }
  io.out << "Settings file: " << base::PrintablePath(path) << " (" << load.fileSize << " bytes, "
         << FormName(settings.targetTerminal, load.bytes.size()) << ")\n";
  ShowUnreadParts(io.out, load.bytes, settings.targetTerminal);
  ShowSettings(io.out, settings);
  return kExitOk;
}

// `settings init` writes a settings block: a name without .ini is most likely the program.
bool HasIniExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ini";
}

struct InitOptions {
  st::TargetTerminal target = st::kBirch;
  bc::ReaderType reader = bc::kReader1DLaser;
  std::filesystem::path file;
};

std::optional<st::TargetTerminal> ParseTarget(std::string_view name) {
  constexpr std::pair<std::string_view, st::TargetTerminal> kNames[] = {
      {"alder", st::kAlder}, {"birch", st::kBirch}, {"cedar", st::kCedar}};
  for (const auto& [text, code] : kNames) {
    if (text == name) return code;
  }
  return std::nullopt;
}

// Fills `options` from the arguments; the usage problem when they do not fit.
std::optional<std::string> ParseInit(CommandArgs args, InitOptions& options) {
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--target" || arg == "--reader") {
      if (i + 1 == args.size()) return std::string(arg) + " needs a value";
      const std::string_view value = args[++i];
      if (arg == "--target") {
        const auto target = ParseTarget(value);
        if (!target) return "unknown target '" + std::string(value) + "'";
        options.target = *target;
      } else if (value == "1" || value == "2") {
        options.reader = static_cast<bc::ReaderType>(value[0] - '0');
      } else {
        return "unknown reader type '" + std::string(value) + "'";
      }
    } else if (arg.starts_with("--")) {
      return "unknown option '" + std::string(arg) + "'";
    } else if (haveFile) {
      return "init takes one settings file";
    } else {
      options.file = arg;
      haveFile = true;
    }
  }
  if (!haveFile) return "init needs a settings file";
  if (!HasIniExtension(options.file)) return "init writes only to a file named *.ini";
  if (options.target == st::kAlder && options.reader != bc::kReader1DLaser)
    return "an Alder terminal has a 1D reader only";
  return std::nullopt;
}

int RunInit(CommandArgs args, CommandIo& io) {
  InitOptions options;
  if (const auto problem = ParseInit(args, options)) return UsageError(io, *problem);
  st::ProjectSettings settings;
  st::ApplyTargetChoice(settings, options.target);
  settings.barcode.readerType = options.reader;
  if (const auto error = st::WriteSettingsFile(options.file, settings)) return FileError(io, *error);
  io.out << "Wrote the default " << st::TargetName(options.target) << " settings to "
         << base::PrintablePath(options.file) << '\n';
  return kExitOk;
}

}  // namespace

int RunSettings(CommandArgs args, CommandIo& io) {
  if (args.empty()) return UsageError(io, "missing subcommand");
  if (args[0] == "--help" || args[0] == "-h") {
    io.out << "Usage: " << kUsage.substr(std::string_view("usage: ").size()) << "\n"
           << "  show FILE.ini   list every setting of a program's settings file in words\n"
              "  init FILE.ini   write the default settings of a target (Birch, reader type 1 unless given)\n";
    return kExitOk;
  }
  if (args[0] == "show") return RunShow(args.subspan(1), io);
  if (args[0] == "init") return RunInit(args.subspan(1), io);
  return UsageError(io, "unknown subcommand '" + std::string(args[0]) + "'");
}

}  // namespace zepbc::cli
