#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc check [--target alder|birch|cedar] [--raw] [--diagnostics=listing|gcc|json] FILE:
// Syntax Checking (pass 1 only).
extern const base::CommandSyntax kCheckCommand;
int RunCheck(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
