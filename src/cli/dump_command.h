#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// `zepbc dump FILE.zep`: the header, the line tables and a disassembly of an object program.
int RunDump(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
