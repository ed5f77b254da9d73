#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc debug: serves the Debug Adapter Protocol on stdin and stdout.
extern const base::CommandSyntax kDebugCommand;
int RunDebugCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
