#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// zepbc compile [--target alder|birch|cedar] [--raw] [-o OUT] [--diagnostics=listing|gcc] FILE
// Both passes; the object program goes to OUT (default: FILE with the extension ".zep"),
// written once and atomically. Exit 0 built; 1 program errors (on stderr, one line each);
// 3 limits exceeded (the limitation report on stderr); 2 usage or file errors.
int RunCompile(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
