#pragma once

#include "cli/command.h"

namespace zepbc::cli {

extern const base::CommandSyntax kMonitorCommand;

// zepbc monitor: shows what a serial port receives and sends the lines typed on stdin.
int RunMonitorCommand(const base::ParsedArguments& args, CommandIo& io);

// The same, with the typed lines read from `inputFd` (tests pass a pipe).
int MonitorPort(const base::ParsedArguments& args, CommandIo& io, int inputFd);

}  // namespace zepbc::cli
