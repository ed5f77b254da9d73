#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace zepbc::cli {

// Exit statuses shared by every command.
enum ExitStatus : int {
  kExitOk = 0,
  kExitProgramErrors = 1,  // the program has errors, or a download failed
  kExitUsage = 2,          // usage, file or settings errors
  kExitLimits = 3,         // the program exceeds the compiler's limits
  kExitSignalBase = 128,   // stopped by a signal: 128 + its number, as the shell reports it
  kExitCancelled = 130,    // stopped by the user (Ctrl+C: 128 + SIGINT)
};

// Where a command writes; tests pass string streams.
struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;  // progress bars are drawn only on a terminal
};

using CommandArgs = std::span<const std::string_view>;
using CommandFunction = int (*)(CommandArgs args, CommandIo& io);

struct CommandEntry {
  std::string_view name;
  std::string_view usage;    // the command's arguments, e.g. "check [--target M] [--raw] FILE"
  std::string_view summary;  // what it does, in a few words, for `zepbc --help`
  CommandFunction run;
};

// The table of subcommands, in the order `zepbc --help` lists them.
std::span<const CommandEntry> Commands();

// Runs `zepbc` with its arguments (without the program name).
int RunMain(CommandArgs args, CommandIo& io);

}  // namespace zepbc::cli
