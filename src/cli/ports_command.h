#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc ports: the serial devices found on the machine, one per line.
extern const base::CommandSpec kPortsCommand;
int RunPortsCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
