#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// zepbc ports: the serial devices found on the machine, one per line.
int RunPortsCommand(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
