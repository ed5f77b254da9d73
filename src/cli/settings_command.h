#pragma once

#include "cli/command.h"

namespace zepbc::cli {

// `zepbc settings show FILE.ini` and `zepbc settings init [--target T] [--reader R] FILE.ini`.
int RunSettings(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
