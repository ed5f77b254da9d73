/*
 * Decides from the command line whether the IDE starts and with which program, in two passes.
 * AnswerWithoutWindow sees the raw arguments before Qt does, and a status from it ends the
 * process. ReadIdeArguments then parses what Qt left against kIdeCommand, the same table the help
 * is formatted from.
 */
#include "ide/ide_arguments.h"

#include <ostream>

#include "version.h"

namespace zepbc::ide {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

constexpr base::OptionSyntax kVersionOption{.flag = "--version", .valueName = "", .help = "show the version"};
constexpr base::OptionSyntax kOptions[] = {kVersionOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the IDE was closed"},
    {1, "the window could not start (the reason on stderr)"},
    {kExitUsage, "usage errors, one line on stderr"},
};

}  // namespace

const base::CommandSyntax kIdeCommand{
    .name = "",
    .summary = "the desktop IDE",
    .description =
        "The desktop IDE for BASIC programs of data-collection terminals; opens PROGRAM.bas at start.\n"
        "An object program (a name ending in .zep) is offered for downloading instead, with the\n"
        "settings file beside it, as Compile > Download does.",
    .options = kOptions,
    .operand = "PROGRAM.bas",
    .operandRequired = false,
    .exitCodes = kExitCodes,
    .notes = "The options of Qt applications (such as -platform offscreen) are taken too.\n",
};

std::optional<int> AnswerWithoutWindow(std::span<const std::string_view> args, std::ostream& out) {
  if (base::HelpRequested(args)) {
    out << base::FormatHelp(kIdeExecutable, kIdeCommand);
    return kExitOk;
  }
  // Tested after the help, so --version --help prints the help alone.
  if (base::FlagGiven(args, kVersionOption.flag)) {
    out << VersionText(kIdeExecutable);
    return kExitOk;
  }
  return std::nullopt;
}

IdeStart ReadIdeArguments(std::span<const std::string_view> args, std::ostream& err) {
  const base::Result<base::ParsedArguments> parsed = base::ParseArguments(kIdeCommand, args);
  if (!parsed.ok()) {
    err << base::UsageErrorLine(kIdeExecutable, kIdeCommand, parsed.message()) << '\n';
    // The caller returns this status before it creates the window, so no program is named.
    return {kExitUsage, std::nullopt};
  }
  IdeStart start;
  // An owned copy, independent of the argument views. "zepbc-ide demo.bas" gives "demo.bas";
  // without an operand both members stay empty and the IDE starts with no program opened.
  if (!parsed->operands().empty()) start.program = std::string(parsed->operands().front());
  return start;
}

}  // namespace zepbc::ide
