#include "cli/command.h"

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "cli/check_command.h"
#include "cli/descriptor_output.h"
#include "cli/compile_command.h"
#include "cli/download_command.h"
#include "cli/dump_command.h"
#include "cli/ports_command.h"
#include "cli/settings_command.h"
#include "version.h"

namespace zepbc::cli {

namespace {

int RunHelp(CommandArgs, CommandIo& io);

// One row per subcommand; each command lives in its own file.
constexpr CommandEntry kCommands[] = {
    {"help", "help", "show this summary", RunHelp},
    {"check", "check [--target M] [--raw] FILE", "check a program's syntax and show its statistics", RunCheck},
    {"compile", "compile [OPTIONS] FILE", "compile a program into an object program", RunCompile},
    {"dump", "dump FILE.zep", "list an object program: header, line tables, code", RunDump},
    {"settings", "settings show|init FILE.ini", "show a program's settings in words, or write defaults", RunSettings},
    {"download", "download --port DEV FILE", "send a program to a terminal", RunDownloadCommand},
    {"ports", "ports", "list the serial devices a download can use", RunPortsCommand},
};

// The column the summaries start in: behind the longest usage.
constexpr std::size_t SummaryColumn() {
  std::size_t widest = 0;
  for (const CommandEntry& command : kCommands) widest = std::max(widest, command.usage.size());
  return widest + 2;
}

void PrintUsage(std::ostream& out) {
  out << "Usage: zepbc COMMAND [OPTIONS] FILE\n"
         "Compiles BASIC programs for data-collection terminals and downloads them.\n\n"
         "Commands:\n";
  const auto line = [&out](std::string_view left, std::string_view right) {
    out << "  " << left << std::string(SummaryColumn() - left.size(), ' ') << right << '\n';
  };
  for (const CommandEntry& command : kCommands) line(command.usage, command.summary);
  out << "\nEach command takes --help for its options.\n\nOptions:\n";
  line("--help", "show this summary");
  line("--version", "show the version");
}

int RunHelp(CommandArgs, CommandIo& io) {
  PrintUsage(io.out);
  return kExitOk;
}

int Dispatch(CommandArgs args, CommandIo& io) {
  if (args.empty()) {
    PrintUsage(io.err);
    return kExitUsage;
  }
  const std::string_view first = args.front();
  if (first == "--help" || first == "-h") return RunHelp(args, io);
  if (first == "--version") {
    io.out << "zepbc " << Version() << '\n';
    return kExitOk;
  }
  for (const CommandEntry& command : kCommands) {
    if (command.name == first) return command.run(args.subspan(1), io);
  }
  io.err << "zepbc: unknown command '" << first << "' (see 'zepbc --help')\n";
  return kExitUsage;
}

// "zepbc compile" for a known command, "zepbc" otherwise: the prefix of the command's messages.
std::string MessagePrefix(CommandArgs args) {
  for (const CommandEntry& command : kCommands) {
    if (!args.empty() && command.name == args.front()) return "zepbc " + std::string(command.name);
  }
  return "zepbc";
}

}  // namespace

std::span<const CommandEntry> Commands() { return kCommands; }

int RunMain(CommandArgs args, CommandIo& io) {
  int status = kExitUsage;
  // Running out of memory ends the command with one line, whatever it was doing.
  try {
    status = Dispatch(args, io);
  } catch (const std::bad_alloc&) {
    io.err << MessagePrefix(args) << ": out of memory\n";
    return kExitUsage;
  }
  // Output that did not arrive is an error, even when the command itself succeeded.
  if (const std::optional<std::string> lost = OutputFailure(io.out)) {
    io.err << MessagePrefix(args) << ": can't write the output: " << *lost << '\n';
    return kExitUsage;
  }
  return status;
}

}  // namespace zepbc::cli
