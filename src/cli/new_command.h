#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// `zepbc new [--template NAME] [--target M] FILE.bas`: a new program and its settings file.
extern const base::CommandSyntax kNewCommand;
int RunNew(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
