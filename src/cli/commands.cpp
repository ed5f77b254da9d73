#include "cli/command.h"

#include <ostream>

#include "cli/check_command.h"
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
    {"help", "help                      show this summary", RunHelp},
    {"check", "check [--target M] [--raw] FILE  check a program's syntax (pass 1) and show its statistics", RunCheck},
    {"compile", "compile [OPTIONS] FILE    compile a program into an object program (see compile --help)", RunCompile},
    {"dump", "dump FILE.zep             list an object program: header, line tables, code", RunDump},
    {"settings", "settings show|init FILE.ini  show a program's settings in words, or write defaults", RunSettings},
    {"download", "download --port DEV FILE  send a program to a terminal (see zepbc download)", RunDownloadCommand},
    {"ports", "ports                     list the serial devices a download can use", RunPortsCommand},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: zepbc COMMAND [OPTIONS] FILE\n"
         "Compiles BASIC programs for data-collection terminals and downloads them.\n\n"
         "Commands:\n";
  for (const CommandEntry& command : kCommands) out << "  " << command.synopsis << '\n';
  out << "\nOptions:\n"
         "  --help                    show this summary\n"
         "  --version                 show the version\n";
}

int RunHelp(CommandArgs, CommandIo& io) {
  PrintUsage(io.out);
  return kExitOk;
}

}  // namespace

std::span<const CommandEntry> Commands() { return kCommands; }

int RunMain(CommandArgs args, CommandIo& io) {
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

}  // namespace zepbc::cli
