#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// zepbc check [--target alder|birch|cedar] [--raw] FILE: Syntax Checking (pass 1 only).
// Errors: the listing on stderr, exit 1. No error: the statistics on stdout, exit 0, or 3
// when a limit is exceeded. Usage or file errors: one line, exit 2.
int RunCheck(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
