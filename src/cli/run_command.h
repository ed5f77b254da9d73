#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// zepbc run: runs a program (compiled in memory) or an object program in the simulator and
// prints what it printed.
int RunRunCommand(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
