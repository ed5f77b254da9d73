#pragma once

#include <span>
#include <string_view>

#include "base/command_line.h"
#include "cli/text_input.h"
#include "cli/text_output.h"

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

inline constexpr std::string_view kProgramName = "zepbc";

// Where a command writes and reads; tests pass outputs and inputs over strings.
struct CommandIo {
  TextOutput& out;
  TextOutput& err;
  bool errIsTerminal = false;  // progress bars are drawn only on a terminal
  TextInput* in = nullptr;     // standard input, for the commands that read it; none: empty
  bool inIsTerminal = false;   // `in` is typed at a terminal: read it as it is needed
};

using CommandArgs = std::span<const std::string_view>;
// A command runs once its arguments fit its syntax; usage errors and --help never reach it.
using CommandFunction = int (*)(const base::ParsedArguments& args, CommandIo& io);

// One row per command: its arguments, help and exit codes, and what runs it.
struct CommandEntry {
  const base::CommandSyntax* syntax;
  CommandFunction run;
};

// The table of commands, in the order `zepbc --help` lists them.
std::span<const CommandEntry> Commands();

// Runs `zepbc` with its arguments (without the program name).
int RunMain(CommandArgs args, CommandIo& io);

// Prints a usage error of `syntax` as one line on stderr; returns kExitUsage.
int ReportUsageError(const base::CommandSyntax& syntax, std::string_view problem, CommandIo& io);
// Prints "zepbc NAME: MESSAGE" for a file that cannot be used; returns kExitUsage.
int ReportFileError(const base::CommandSyntax& syntax, std::string_view message, CommandIo& io);

}  // namespace zepbc::cli
