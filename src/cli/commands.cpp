/*
 * Finds the command that the arguments name, runs it and turns failures into one line and an exit
 * status. RunMain calls Dispatch, which answers the top-level options itself, has FindCommand
 * search kCommands, parses the remaining arguments and calls the row's function. The help texts
 * and the group synopses are built from the same table, so a new row shows up in them without
 * further changes. RunMain flushes the output last, because a failed write must still change the
 * status.
 */
#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/printable_text.h"
#include "cli/check_command.h"
#include "cli/command.h"
#include "cli/compile_command.h"
#include "cli/debug_command.h"
#include "cli/download_command.h"
#include "cli/dump_command.h"
#include "cli/lsp_command.h"
#include "cli/monitor_command.h"
#include "cli/new_command.h"
#include "cli/ports_command.h"
#include "cli/run_command.h"
#include "cli/settings_command.h"
#include "cli/settings_edit_commands.h"
#include "version.h"

namespace zepbc::cli {

namespace {

// Declared ahead because the table below refers to RunHelp, while RunHelp itself searches the
// table.
int RunHelp(const base::ParsedArguments& args, CommandIo& io);

// Asking for help on a name that doesn't exist is a usage error, so scripts can tell it from help
// that was shown.
constexpr base::ExitCodeRow kHelpExitCodes[] = {
    {kExitOk, "the help was shown"},
    {kExitUsage, "no such command"},
};

// Two operands are allowed because a subcommand's name has two words, as in "help settings init".
// None is required: plain "help" shows the summary.
const base::CommandSyntax kHelpCommand{
    .name = "help",
    .summary = "show this summary, or a command's help",
    .description = "Shows the list of commands, or the help of COMMAND (for example 'zepbc help settings init').",
    .options = {},
    .operand = "COMMAND",
    .maxOperands = 2,
    .operandRequired = false,
    .exitCodes = kHelpExitCodes,
};

// One row per command; each command lives in its own file. A command of two words is a
// subcommand: its first word names the group.
constexpr CommandEntry kCommands[] = {
    {&kHelpCommand, RunHelp},
    {&kCheckCommand, RunCheck},
    {&kCompileCommand, RunCompile},
    {&kDumpCommand, RunDump},
    {&kSettingsShowCommand, RunSettingsShow},
    {&kSettingsInitCommand, RunSettingsInit},
    {&kSettingsSchemaCommand, RunSettingsSchema},
    {&kSettingsGetCommand, RunSettingsGet},
    {&kSettingsSetCommand, RunSettingsSet},
    {&kDownloadCommand, RunDownloadCommand},
    {&kPortsCommand, RunPortsCommand},
    {&kMonitorCommand, RunMonitorCommand},
    {&kRunCommand, RunRunCommand},
    {&kNewCommand, RunNew},
    {&kLspCommand, RunLspCommand},
    {&kDebugCommand, RunDebugCommand},
};

// For a name without a space, find returns npos and substr keeps the whole name: "settings init"
// gives "settings", "check" gives "check".
std::string_view GroupOf(const base::CommandSyntax& syntax) { return syntax.name.substr(0, syntax.name.find(' ')); }
bool IsSubcommand(const base::CommandSyntax& syntax) { return syntax.name.find(' ') != std::string_view::npos; }
// Meant for names of two words: "settings init" has its space at 8, so the rest from 9 is "init".
// A name of one word would come back whole, since npos + 1 wraps to 0.
std::string_view SubcommandOf(const base::CommandSyntax& syntax) { return syntax.name.substr(syntax.name.find(' ') + 1); }

// Members come in table order, and the pointers stay valid because they point into the static
// table. A command of one word is a group with itself as the member; an unknown name gives an
// empty list.
std::vector<const CommandEntry*> GroupMembers(std::string_view group) {
  std::vector<const CommandEntry*> members;
  for (const CommandEntry& command : kCommands) {
    if (GroupOf(*command.syntax) == group) members.push_back(&command);
  }
  return members;
}

std::string Summary() {
  std::string text =
      "Usage: zepbc COMMAND [OPTIONS] FILE\n"
      "Compiles BASIC programs for data-collection terminals and downloads them.\n\n"
      "Commands:\n";
  base::ColumnRows commands;
  for (const CommandEntry& command : kCommands) {
    commands.emplace_back(base::ShortSynopsis(*command.syntax), std::string(command.syntax->summary));
  }
  const base::ColumnRows options = {{"--help", "show this summary"}, {"--version", "show the version"}};
  // The commands and the options share one column.
  const std::size_t width = std::max(base::WidestLeft(commands), base::WidestLeft(options));
  text += base::FormatColumns(commands, width);
  text += "\nEach command takes --help for its options; 'zepbc help COMMAND' shows the same.\n\nOptions:\n";
  text += base::FormatColumns(options, width);
  return text;
}

// "settings show|init ...": the group's synopsis.
std::string GroupSynopsis(std::string_view group) {
  std::string words;
  for (const CommandEntry* member : GroupMembers(group)) {
    if (!words.empty()) words += '|';
    words += SubcommandOf(*member->syntax);
  }
  return std::string(group) + " " + words + " ...";
}

std::string GroupHelp(std::string_view group) {
  std::string text = "Usage: zepbc " + GroupSynopsis(group) + "\n\nCommands:\n";
  base::ColumnRows rows;
  for (const CommandEntry* member : GroupMembers(group)) {
    // Cuts the group's name and the space after it, 9 characters for "settings", so that rows
    // start with the subcommand. This relies on the short synopsis beginning with the command's
    // full name.
    rows.emplace_back(base::ShortSynopsis(*member->syntax).substr(group.size() + 1), std::string(member->syntax->summary));
  }
  text += base::FormatColumns(rows);
  text += "\nEach command takes --help for its options.\n";
  return text;
}

// The problem can quote what the user typed, so it goes through PrintableText. The group needs no
// such step: callers pass it only after it matched a name in the table.
int GroupUsageError(std::string_view group, std::string_view problem, CommandIo& io) {
  io.err << kProgramName << ' ' << group << ": " << base::PrintableText(problem) << " (Usage: " << kProgramName << ' '
         << GroupSynopsis(group) << "; see '" << kProgramName << ' ' << group << " --help')\n";
  return kExitUsage;
}

// The command that `words` name (the group's member for a subcommand), or why none does.
struct Lookup {
  // Null in every case but a full match; the other fields then say why.
  const CommandEntry* command = nullptr;
  // Zero means that not even the first word was known. Otherwise Dispatch skips this many
  // arguments before it parses the rest.
  std::size_t words = 0;       // how many arguments named it
  bool groupHelp = false;      // "GROUP --help": the group's help
  std::string groupProblem;    // a group without a known subcommand
};

// The arguments must not be empty, since the first is read at once; each caller checks that
// beforehand. For "settings init FILE" the result is the init row with words = 2, for "check FILE"
// the check row with words = 1.
Lookup FindCommand(CommandArgs args) {
  const std::vector<const CommandEntry*> members = GroupMembers(args.front());
  if (members.empty()) return {};
  // The first member decides for the whole group, so one word must not be both a command of its
  // own and the name of a group.
  if (!IsSubcommand(*members.front()->syntax)) return {members.front(), 1, false, {}};
  if (args.size() < 2) return {nullptr, 1, false, "missing subcommand"};
  if (args[1] == "--help" || args[1] == "-h") return {nullptr, 2, true, {}};
  for (const CommandEntry* member : members) {
    if (SubcommandOf(*member->syntax) == args[1]) return {member, 2, false, {}};
  }
  return {nullptr, 2, false, "unknown subcommand '" + std::string(args[1]) + "'"};
}

int UnknownCommand(std::string_view name, CommandIo& io) {
  io.err << "zepbc: unknown command '" << base::PrintableText(name) << "' (see 'zepbc --help')\n";
  return kExitUsage;
}

int RunHelp(const base::ParsedArguments& args, CommandIo& io) {
  const std::vector<std::string_view>& topic = args.operands();
  if (topic.empty()) {
    io.out << Summary();
    return kExitOk;
  }
  const Lookup found = FindCommand(topic);
  // Nothing matched at all. A known group without a valid subcommand has words above zero and is
  // handled below.
  if (found.command == nullptr && found.words == 0) return UnknownCommand(topic.front(), io);
  // "help settings" arrives here as a missing subcommand, but in a help request the group's name
  // alone is a fair question and gets the group's help.
  if (found.command == nullptr && topic.size() == 1) {
    io.out << GroupHelp(topic.front());
    return kExitOk;
  }
  if (found.command == nullptr) return GroupUsageError(topic.front(), found.groupProblem, io);
  // "help check extra" matches check with one word out of two, so the second operand is left over
  // and refused.
  if (found.words != topic.size()) return ReportUsageError(kHelpCommand, "more than one COMMAND given", io);
  io.out << base::FormatHelp(kProgramName, *found.command->syntax);
  return kExitOk;
}


}  // namespace

// The span refers to the static table, so callers may keep it for as long as the program runs.
std::span<const CommandEntry> Commands() { return kCommands; }

int ReportUsageError(const base::CommandSyntax& syntax, std::string_view problem, CommandIo& io) {
  // The problem may quote an argument: its control characters must not break the line.
  io.err << base::UsageErrorLine(kProgramName, syntax, base::PrintableText(problem)) << '\n';
  return kExitUsage;
}

int ReportFileError(const base::CommandSyntax& syntax, std::string_view message, CommandIo& io) {
  io.err << kProgramName << ' ' << syntax.name << ": " << message << '\n';
  return kExitUsage;
}

namespace {

// Top-level options count only as the first argument; later ones belong to the command and are
// left to its parser.
int Dispatch(CommandArgs args, CommandIo& io) {
  // A call without arguments is an error, so the summary goes to stderr with the usage status,
  // while --help prints the same text to stdout and succeeds.
  if (args.empty()) {
    io.err << Summary();
    return kExitUsage;
  }
  const std::string_view first = args.front();
  if (first == "--help" || first == "-h") {
    io.out << Summary();
    return kExitOk;
  }
  if (first == "--version") {
    io.out << VersionText(kProgramName);
    return kExitOk;
  }
  const Lookup found = FindCommand(args);
  // Group help and group problems both leave the command null, so they must be dealt with before
  // the null test below, which would call a known group an unknown command.
  if (found.groupHelp) {
    io.out << GroupHelp(first);
    return kExitOk;
  }
  if (!found.groupProblem.empty()) return GroupUsageError(first, found.groupProblem, io);
  if (found.command == nullptr) return UnknownCommand(first, io);
  const base::CommandSyntax& syntax = *found.command->syntax;
  const base::Result<base::ParsedArguments> parsed = base::ParseArguments(syntax, args.subspan(found.words));
  if (!parsed.ok()) return ReportUsageError(syntax, parsed.message(), io);
  // Help requested among a command's own options is answered here, and the command doesn't run.
  if (parsed->helpAsked) {
    io.out << base::FormatHelp(kProgramName, syntax);
    return kExitOk;
  }
  return found.command->run(*parsed, io);
}

// "zepbc compile", "zepbc settings init": the prefix of the command's messages; "zepbc" for
// anything that names no command.
std::string MessagePrefix(CommandArgs args) {
  if (args.empty()) return std::string(kProgramName);
  // The lookup is repeated because the result Dispatch worked with is gone by the time RunMain
  // reports a failure.
  const Lookup found = FindCommand(args);
  if (found.command == nullptr) return std::string(kProgramName);
  return std::string(kProgramName) + " " + std::string(found.command->syntax->name);
}

}  // namespace

// Both failures handled here return kExitUsage in place of whatever status the command had or
// would have had.
int RunMain(CommandArgs args, CommandIo& io) {
  int status = kExitUsage;
  // Running out of memory ends the command with one line, whatever it was doing.
  try {
    status = Dispatch(args, io);
  } catch (const std::bad_alloc&) {
    io.err << MessagePrefix(args) << ": out of memory\n";
    return kExitUsage;
  }
  // Output that did not arrive is an error, even when the command itself succeeded.
  if (!io.out.Flush()) {
    io.err << MessagePrefix(args) << ": can't write the output: " << *io.out.failure() << '\n';
    return kExitUsage;
  }
  return status;
}

}  // namespace zepbc::cli
