#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc lsp: serves the Language Server Protocol on stdin and stdout.
extern const base::CommandSyntax kLspCommand;
int RunLspCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
