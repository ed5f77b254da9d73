/*
 * Puts the settings schema, get and set commands on top of the settings_edit library, which does
 * the loading, the edits and the JSON. Schema works on settings made in memory for a target, while
 * get and the JSON form of show load a file and build a SettingsEditor over it. Set builds no
 * editor here: it splits its operands into changes and hands them over in one call. Results go to
 * io.out; failures and notes go to io.err, so the output can be piped.
 */
#include "cli/settings_edit_commands.h"

#include <string>
#include <vector>

#include "base/printable_text.h"
#include "cli/program_options.h"
#include "settings/settings_file.h"
#include "settings_edit/latin_text.h"
#include "settings_edit/settings_file_edit.h"
#include "settings_edit/settings_json.h"

namespace zepbc::cli {

namespace {

namespace se = zepbc::settings_edit;
namespace st = zepbc::settings;

constexpr base::OptionSyntax kJsonOption{
    .flag = "--json", .valueName = "", .help = "write JSON instead of text"};

// The parsed choice comes back as an index that RunSettingsSchema uses on
// language::kTerminalModels, so kTargetChoices must keep the order of that table.
constexpr base::OptionSyntax kSchemaOptions[] = {
    {.flag = "--target",
     .valueName = "M",
     .help = "alder, birch or cedar: the target whose baud rates and DBF records are listed (default: birch)",
     .choices = kTargetChoices,
     .rejectText = "unknown target"},
    kJsonOption,
};
constexpr base::OptionSyntax kGetOptions[] = {kJsonOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "done"},
    {kExitUsage,
     "usage errors, an unknown key, a value the dialog cannot take, or a settings file that is missing, "
     "unreadable, too short, of the wrong size or damaged (one line on stderr; the file is unchanged)"},
};

// Returns the exit code along with writing the line, so that a caller can end with `return
// Fail(...)`.
int Fail(const base::CommandSyntax& syntax, std::string_view message, CommandIo& io) {
  io.err << kProgramName << ' ' << syntax.name << ": " << message << '\n';
  return kExitUsage;
}

// Builds one line from the key, the kind, the details of that kind and the place in the dialogs. A
// number from 1 to 99 gets " 1..99" after its kind; an empty group or label is left out together
// with its slash.
std::string SchemaLine(const se::SettingEntry& entry) {
  std::string line = entry.key + "  " + std::string(se::KindName(entry.kind));
  if (entry.kind == se::ValueKind::kChoice) {
    std::string items;
    // The separator goes in front of an item once some text has been collected, so A, B and C
    // become "A | B | C".
    for (const std::string& item : entry.items) items += (items.empty() ? "" : " | ") + se::LatinToUtf8(item);
    line += ": " + items;
  }
  if (entry.kind == se::ValueKind::kNumber) {
    line += " " + std::to_string(entry.minimum) + ".." + std::to_string(entry.maximum);
  }
  if (entry.kind == se::ValueKind::kText) line += " of up to " + std::to_string(entry.maxLength) + " characters";
  if (entry.kind == se::ValueKind::kButton) line += ": press";
  line += "  [" + std::string(entry.dialogTitle);
  if (!entry.group.empty()) line += " / " + se::LatinToUtf8(entry.group);
  if (!entry.label.empty()) line += " / " + se::LatinToUtf8(entry.label);
  return line + "; enabled by: " + se::EnabledBy(entry) + "]";
}

// The entries named, or every one; an unknown key fails.
base::Result<std::vector<const se::SettingEntry*>> Pick(const se::SettingsEditor& editor,
                                                        std::span<const std::string_view> keys) {
  // The pointers lead into the editor's schema, so the editor must outlive the result.
  std::vector<const se::SettingEntry*> entries;
  if (keys.empty()) {
    for (const se::SettingEntry& entry : editor.Schema()) entries.push_back(&entry);
    return entries;
  }
  // Named entries keep the order of the command line, and a key named twice is returned twice. The
  // first unknown key gives up the whole selection, so get fails before it prints a value.
  for (std::string_view key : keys) {
    const se::SettingEntry* entry = se::FindSetting(editor.Schema(), key);
    if (entry == nullptr) {
      return base::Failure{"unknown key '" + std::string(key) + "'; 'zepbc settings schema' lists the keys"};
    }
    entries.push_back(entry);
  }
  return entries;
}

nlohmann::json FileJson(const std::filesystem::path& path, const st::ProjectSettings& settings,
                        const nlohmann::json& values) {
  // Each inner list is a pair that starts with a string, which is what makes nlohmann::json build
  // an object here and not an array.
  return {{"file", se::LatinToUtf8(base::PrintablePath(path))},
          {"target", language::TerminalModelOf(settings.targetTerminal).optionName},
          {"values", values}};
}

}  // namespace

const base::CommandSyntax kSettingsSchemaCommand{
    .name = "settings schema",
    .summary = "list every setting the dialogs offer, with its key",
    .description =
        "Lists every setting of the Configure and barcode dialogs: its key for 'settings get' and\n"
        "'settings set', its kind (check, choice with its items, number with its range, text, button), the\n"
        "dialog, group and label it stands at, and what enables it.",
    .options = kSchemaOptions,
    .operand = "",
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

const base::CommandSyntax kSettingsGetCommand{
    .name = "settings get",
    .summary = "print settings of a settings file by key",
    .description =
        "Prints KEY=VALUE for each KEY named, or for every setting the file holds. Check boxes are\n"
        "on or off, choices the item's text (empty when no item stands for the stored value).",
    .options = kGetOptions,
    .operand = "FILE.ini [KEY]",
    .maxOperands = 10000,
    .exitCodes = kExitCodes,
};

const base::CommandSyntax kSettingsSetCommand{
    .name = "settings set",
    .summary = "change settings of a settings file by key",
    .description =
        "Makes each KEY=VALUE change as the dialog makes it, in the order given: VALUE is on or off\n"
        "(or 1, 0) for a check box, an item's text or its index from 0 for a choice, a number, or a\n"
        "text. A number beyond a field's range is corrected as the dialog corrects it, and the\n"
        "correction is reported on stderr. A value the dialog cannot take, a key unknown or disabled,\n"
        "or a file that cannot be read whole changes nothing. The file is written once, atomically.",
    .options = {},
    .operand = "FILE.ini KEY=VALUE",
    .maxOperands = 10000,
    .exitCodes = kExitCodes,
    .notes = "Example: zepbc settings set grading.ini com1.baud_rate=9600 barcode.1d.code_39.verify_check_digit=on",
};

int RunSettingsSchema(const base::ParsedArguments& args, CommandIo& io) {
  const std::optional<std::size_t> choice = args.Choice("--target");
  // Without --target there is no index to look up, and the default target is used.
  const st::TargetTerminal target =
      choice ? language::kTerminalModels[*choice].code : language::kDefaultTargetTerminal;
  if (args.Has("--json")) {
    io.out << se::SchemaJson(target).dump(1) << '\n';
    return kExitOk;
  }
  // No file is read: default settings stand in for one, and the target is applied before the
  // editor is built over them.
  st::ProjectSettings settings;
  st::ApplyTargetChoice(settings, target);
  const se::SettingsEditor editor(settings);
  for (const se::SettingEntry& entry : editor.Schema()) io.out << SchemaLine(entry) << '\n';
  return kExitOk;
}

int RunSettingsGet(const base::ParsedArguments& args, CommandIo& io) {
  // front() needs at least one operand, so the parsed arguments must hold the file name by the
  // time this runs.
  const std::filesystem::path path(std::string(args.operands().front()));
  base::Result<st::ProjectSettings> settings = se::LoadSettingsForEditing(path);
  if (!settings.ok()) return Fail(kSettingsGetCommand, settings.message(), io);
  se::SettingsEditor editor(*settings);
  // What follows the file name. Whether this is empty also decides below if an entry without a
  // value is skipped or is an error.
  const auto keys = std::span(args.operands()).subspan(1);
  const base::Result<std::vector<const se::SettingEntry*>> entries = Pick(editor, keys);
  if (!entries.ok()) return Fail(kSettingsGetCommand, entries.message(), io);
  // JSON output leaves before the loop below, so its checks for buttons and unstored settings
  // apply to the text form only.
  if (args.Has("--json")) {
    io.out << FileJson(path, *settings, se::ValuesJson(editor, *entries)).dump(1) << '\n';
    return kExitOk;
  }
  // Lines are written as the loop goes: when the third key named fails, the first two values are
  // already in the output.
  for (const se::SettingEntry* entry : *entries) {
    const se::Availability availability = editor.AvailabilityOf(*entry);
    if (entry->kind == se::ValueKind::kButton) {
      // A listing of everything passes over buttons, but a button asked for by name is an error,
      // so that the caller is not left without an answer.
      if (keys.empty()) continue;
      return Fail(kSettingsGetCommand, entry->key + ": a button holds no value", io);
    }
    if (!availability.stored) {
      if (keys.empty()) continue;
      return Fail(kSettingsGetCommand, entry->key + ": " + availability.reason, io);
    }
    // A stored value that has no shown form still gets its line, as "KEY=" with nothing after it.
    io.out << entry->key << '=' << editor.Shown(*entry).value_or("") << '\n';
  }
  return kExitOk;
}

int RunSettingsSet(const base::ParsedArguments& args, CommandIo& io) {
  const std::filesystem::path path(std::string(args.operands().front()));
  std::vector<se::SettingChange> changes;
  for (std::string_view operand : std::span(args.operands()).subspan(1)) {
    // Only the first '=' separates, so a value may contain more of them: "a=b=c" sets a to "b=c",
    // and "a=" passes an empty value.
    const std::size_t equals = operand.find('=');
    if (equals == std::string_view::npos) {
      return ReportUsageError(kSettingsSetCommand, "'" + std::string(operand) + "' is not KEY=VALUE", io);
    }
    changes.push_back({std::string(operand.substr(0, equals)), std::string(operand.substr(equals + 1))});
  }
  if (changes.empty()) return ReportUsageError(kSettingsSetCommand, "no KEY=VALUE given", io);
  std::vector<std::string> notes;
  // All operands have been split by now, so a malformed one ends the command before the file is
  // touched. The changes go over together, in command line order.
  const base::Status applied = se::ApplySettingChanges(path, changes, notes);
  if (!applied.ok()) return Fail(kSettingsSetCommand, applied.message(), io);
  // Notes are printed only after success and leave the exit code at kExitOk; a script that cares
  // about corrected values has to look at stderr.
  for (const std::string& note : notes) io.err << kProgramName << ' ' << kSettingsSetCommand.name << ": " << note << '\n';
  return kExitOk;
}

int ShowSettingsJson(const std::filesystem::path& path, CommandIo& io) {
  base::Result<st::ProjectSettings> settings = se::LoadSettingsForEditing(path);
  if (!settings.ok()) {
    // The prefix is spelled out because this runs on behalf of `settings show`, whose syntax
    // object is not declared in the headers included here.
    io.err << kProgramName << " settings show: " << settings.message() << '\n';
    return kExitUsage;
  }
  se::SettingsEditor editor(*settings);
  std::vector<const se::SettingEntry*> entries;
  // The same selection that Pick makes when no key is named, which keeps this output equal to that
  // of `settings get --json` without keys.
  for (const se::SettingEntry& entry : editor.Schema()) entries.push_back(&entry);
  io.out << FileJson(path, *settings, se::ValuesJson(editor, entries)).dump(1) << '\n';
  return kExitOk;
}

}  // namespace zepbc::cli
