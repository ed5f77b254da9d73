/*
 * Holds the table of program templates and turns one into files on disk. WriteNewProgram first
 * checks that both paths are free, then builds the settings with TemplateSettings and writes them,
 * and last writes the bytes from TemplateProgramBytes. Each table row carries a function that
 * adjusts the target's settings, so a template that needs a DBF layout brings it along in its row.
 */
#include "templates/program_templates.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "settings/settings_file.h"
#include "templates/template_sources.h"

namespace zepbc::templates {
namespace {

namespace st = settings;

void KeepDefaults(st::ProjectSettings&) {}

// DBF file 1: one 40-byte record per article, indexed by the 13-byte code at its start.
void ArticleDbf(st::ProjectSettings& settings) {
  constexpr std::uint8_t kRecordLength = 40;
  constexpr st::IndexKey kCodeKey{1, 13};
  // The two target families keep their DBF records in different arrays, and only the one this
  // target uses is filled in.
  if (st::UsesLongRecords(settings.targetTerminal)) {
    auto& file = settings.dbf17[0];
    file.recordLength = kRecordLength;
    file.indexCount = 1;
    file.keys[0] = kCodeKey;
  } else {
    auto& file = settings.dbf8[0];
    file.recordLength = kRecordLength;
    // The count shares its byte with the SD flag, so the flag is kept and the rest replaced by a
    // count of 1.
    file.countAndSd = static_cast<std::uint8_t>((file.countAndSd & st::kDbfSdBit) | 1);
    file.keys[0] = kCodeKey;
  }
  st::NormalizeDbfKeys(settings);
}

constexpr ProgramTemplate kTemplates[] = {
    {"minimal", "Empty Program", "a screen that says READY and waits for a key", kTemplate_minimal, KeepDefaults},
    {"data-entry", "Menu-Driven Data Entry", "a menu, item code and quantity entry, each stored as a transaction",
     kTemplate_data_entry, KeepDefaults},
    {"scan-transactions", "Scanning into a Transaction File",
     "every barcode read is stored with its date and time", kTemplate_scan_transactions, KeepDefaults},
    {"dbf-lookup", "DBF Lookup", "a scanned or typed code is looked up in an indexed DBF file", kTemplate_dbf_lookup,
     ArticleDbf},
};

constexpr auto kTemplateNames = [] {
  std::array<std::string_view, std::size(kTemplates)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kTemplates[i].name;
  return names;
}();

}  // namespace

std::span<const ProgramTemplate> ProgramTemplates() { return kTemplates; }
std::span<const std::string_view> ProgramTemplateNames() { return kTemplateNames; }

const ProgramTemplate* FindProgramTemplate(std::string_view name) {
  const auto found = std::ranges::find(kTemplates, name, &ProgramTemplate::name);
  return found == std::end(kTemplates) ? nullptr : &*found;
}

settings::ProjectSettings TemplateSettings(const ProgramTemplate& program, settings::TargetTerminal target) {
  st::ProjectSettings settings;
  // The target comes first because ArticleDbf chooses its record array by settings.targetTerminal.
  st::ApplyTargetChoice(settings, target);
  program.fitSettings(settings);
  return settings;
}

std::vector<std::uint8_t> TemplateProgramBytes(const ProgramTemplate& program) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(program.source.size() + program.source.size() / 16);
  for (const char c : program.source) {
    // The source must hold bare LF ends; a CR LF in it would come out as CR CR LF.
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return bytes;
}

base::Status WriteNewProgram(const std::filesystem::path& program, const ProgramTemplate& source,
                             settings::TargetTerminal target) {
  const auto settingsPath = base::WithExtension(program, ".ini");
  for (const auto& path : {program, settingsPath}) {
    std::error_code error;
    // symlink_status does not follow links, so a link to nowhere also counts as taken.
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    // A missing path can set the error code too, so the type is tested first.
    if (type == std::filesystem::file_type::not_found) continue;
    // A name the system cannot look up (too long, a folder not searchable) is no file that
    // exists: its reason is the system's.
    if (error) return base::Failure{base::PrintablePath(path) + ": " + error.message()};
    return base::Failure{base::PrintablePath(path) + " already exists"};
  }
  auto settings = TemplateSettings(source, target);
  if (base::Status settingsWritten = st::WriteSettingsFile(settingsPath, settings); !settingsWritten.ok()) {
    return settingsWritten;
  }
  const base::Status written =
      base::WriteFileAtomically(program, TemplateProgramBytes(source), base::Durability::kDurable);
  if (!written.ok()) {
    // The settings file just written goes too, or a second try would be refused because it exists;
    // a failed removal is ignored so that the write's own reason is reported.
    std::error_code ignored;
    std::filesystem::remove(settingsPath, ignored);
    return base::Failure{st::CantCreateFileMessage(program, written.message())};
  }
  return {};
}

}  // namespace zepbc::templates
