#pragma once

#include "base/command_line.h"
#include "cli/command.h"

#include <filesystem>

namespace zepbc::cli {

// zepbc ports: the serial devices found on the machine, one per line.
extern const base::CommandSyntax kPortsCommand;
// The serial devices under `deviceDirectory` with their descriptions from the sysfs tty class
// folder, one per line.
int ListPorts(CommandIo& io, const std::filesystem::path& deviceDirectory, const std::filesystem::path& ttyClassDirectory);
int RunPortsCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
