// zepbc new: a new program from a template, with the settings file its program needs.

#include "cli/new_command.h"

#include <filesystem>
#include <string>

#include "cli/program_options.h"
#include "settings/project_settings.h"
#include "templates/program_templates.h"

namespace zepbc::cli {

namespace {

namespace st = zepbc::settings;
namespace tp = zepbc::templates;


// RunNew uses the index of a chosen value directly, in ProgramTemplates() for --template and in
// kTerminalModels for --target, so both lists of choices must keep the order of those tables:
// index 1 of --target means kTerminalModels[1].
const base::OptionSyntax kNewOptions[] = {
    {.flag = "--template",
     .valueName = "NAME",
     .help = "the program to start from (default: minimal); --list shows them all",
     .choices = tp::ProgramTemplateNames(),
     .rejectText = "unknown template"},
    {.flag = "--target",
     .valueName = "M",
     .help = "alder, birch or cedar (default: birch)",
     .choices = kTargetChoices,
     .rejectText = "unknown target"},
    {.flag = "--list", .valueName = "", .help = "list the templates and what each program does"},
};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the program and its settings file were written (or the list shown)"},
    {kExitUsage, "usage errors, a file that exists already, or one that cannot be written"},
};

int ListTemplates(CommandIo& io) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const tp::ProgramTemplate& program : tp::ProgramTemplates())
    rows.emplace_back(std::string(program.name), std::string(program.description));
  io.out << base::FormatColumns(rows);
  return kExitOk;
}

}  // namespace

// The operand is optional in the syntax because --list needs none; RunNew itself rejects a missing
// FILE.bas in the other case.
const base::CommandSyntax kNewCommand{
    .name = "new",
    .summary = "start a new program from a template",
    .description =
        "Writes the program FILE.bas from a template and its settings file FILE.ini beside it: the\n"
        "target's default settings and what the template's program needs. Nothing is replaced:\n"
        "when either file exists, nothing is written.",
    .options = kNewOptions,
    .operand = "FILE.bas",
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

int RunNew(const base::ParsedArguments& args, CommandIo& io) {
  if (args.Has("--list")) return ListTemplates(io);
  if (args.operands().empty()) return ReportUsageError(kNewCommand, "FILE.bas is missing", io);
  const std::optional<std::size_t> templateChoice = args.Choice("--template");
  const tp::ProgramTemplate& source = templateChoice ? tp::ProgramTemplates()[*templateChoice]
                                                     : *tp::FindProgramTemplate(tp::kDefaultTemplateName);
  const std::optional<std::size_t> targetChoice = args.Choice("--target");
  const st::TargetTerminal target =
      targetChoice ? language::kTerminalModels[*targetChoice].code : language::kDefaultTargetTerminal;
  const std::filesystem::path program(std::string(args.operands().front()));
  // Only a .bas file opens as a program in the IDE and takes FILE.ini as its settings file.
  if (!HasExtension(program, ".bas")) return ReportUsageError(kNewCommand, "the program must be named *.bas", io);
  if (const base::Status written = tp::WriteNewProgram(program, source, target); !written.ok()) {
    return ReportFileError(kNewCommand, written.message(), io);
  }
  io.out << "Wrote " << program.string() << " (" << source.title << ") and its " << st::TargetName(target)
         << " settings file\n";
  return kExitOk;
}

}  // namespace zepbc::cli
