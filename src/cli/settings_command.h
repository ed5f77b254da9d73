#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// `zepbc settings show FILE.ini` and `zepbc settings init [--target T] [--reader R] FILE.ini`.
extern const base::CommandSyntax kSettingsShowCommand;
extern const base::CommandSyntax kSettingsInitCommand;
int RunSettingsShow(const base::ParsedArguments& args, CommandIo& io);
int RunSettingsInit(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
