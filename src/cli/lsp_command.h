#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// zepbc lsp: serves the Language Server Protocol on stdin and stdout.
int RunLspCommand(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
