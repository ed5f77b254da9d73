#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// `zepbc dump FILE.zep`: the header, the line tables and a disassembly of an object program.
extern const base::CommandSyntax kDumpCommand;
int RunDump(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
