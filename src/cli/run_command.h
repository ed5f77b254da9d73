#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc run [--target M] [--raw] [--input FILE] [--screen] [--max-steps N] [--folder DIR]
// PROG.bas|PROG.zep: runs a program (compiled in memory) or an object program in the
// simulator and prints what it prints.
extern const base::CommandSyntax kRunCommand;
int RunRunCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
