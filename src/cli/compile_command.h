#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc compile [--target alder|birch|cedar] [--raw] [-o OUT] [--diagnostics=listing|gcc|json] FILE
// Both passes; the object program goes to OUT (default: FILE with the extension ".zep"),
// written once and atomically.
extern const base::CommandSyntax kCompileCommand;
int RunCompile(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
