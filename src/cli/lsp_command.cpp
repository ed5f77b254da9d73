#include "cli/lsp_command.h"

#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>

#include "lsp/server_loop.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage = "usage: zepbc lsp [--stdio]";
constexpr std::string_view kHelp =
    "Serves the Language Server Protocol on stdin and stdout for editors: diagnostics as\n"
    "`zepbc compile` lists them, for the target in the program's settings file (else the\n"
    "client's initializationOptions.target, else birch). Logs go to stderr.\n"
    "  --stdio   accepted for clients that name the transport; stdin/stdout is the only one\n"
    "Exit status: 0 after the client's shutdown request, 1 when it ends without one.\n";

}  // namespace

int RunLspCommand(CommandArgs args, CommandIo& io) {
  bool help = false;
  for (const std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg != "--stdio") {
      io.err << "zepbc lsp: unknown argument '" << arg << "' (" << kUsage << ")\n";
      return kExitUsage;
    }
  }
  if (help) {
    io.out << kUsage << '\n' << kHelp;
    return kExitOk;
  }
  // A client that goes away must end the server through a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  io.out.flush();
  return lsp::ServeLanguageProtocol(STDIN_FILENO, STDOUT_FILENO, io.err);
}

}  // namespace zepbc::cli
