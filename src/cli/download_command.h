#pragma once

#include "base/command_line.h"
#include "cli/command.h"

namespace zepbc::cli {

// zepbc download --port DEVICE [--baud ...] [--data-bits 7|8] [--parity ...] [--flow ...] [--ir]
// [--retries N] [--repeat] [--stop-on-input-end] FILE. Exit 0 after "Download completely!", 1
// when the download failed, 2 for usage and file errors, 130 when interrupted (Ctrl+C, or the
// end of stdin with --stop-on-input-end).
extern const base::CommandSyntax kDownloadCommand;
int RunDownloadCommand(const base::ParsedArguments& args, CommandIo& io);

}  // namespace zepbc::cli
