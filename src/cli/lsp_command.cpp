#include "cli/lsp_command.h"

#include "cli/console.h"
#include "cli/text_output_stream.h"
#include "lsp/server_loop.h"

namespace zepbc::cli {

namespace {

// Declared so that the parser accepts the flag; RunLspCommand never looks at its arguments, so
// giving it changes nothing.
constexpr base::OptionSyntax kStdioOption{
    .flag = "--stdio",
    .valueName = "",
    .help = "accepted for clients that name the transport; stdin and stdout are the only one",
};

constexpr base::OptionSyntax kOptions[] = {kStdioOption};

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the client sent shutdown before it ended the session"},
    {kExitProgramErrors, "the session ended without shutdown (exit, or stdin closed)"},
    {kExitUsage, "usage errors"},
};

}  // namespace

const base::CommandSyntax kLspCommand{
    .name = "lsp",
    .summary = "serve the Language Server Protocol to an editor (stdin/stdout)",
    .description =
        "Serves the Language Server Protocol on stdin and stdout for editors: the errors\n"
        "`zepbc compile` lists, completion, signature help, hover, definitions, references,\n"
        "symbols and folding, for the target in the program's settings file (else the\n"
        "client's initializationOptions.target, else birch). Logs go to stderr.",
    .options = kOptions,
    .operand = "",
    .maxOperands = 0,
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

int RunLspCommand(const base::ParsedArguments&, CommandIo& io) {
  // A client that goes away must end the server through a failed write, not a signal.
  IgnoreBrokenPipe();
  io.out.Flush();
  // The server logs to a stream; only this command makes one.
  TextOutputStream log(io.err);
  return lsp::ServeLanguageProtocol(kStandardInput, kStandardOutput, log);
}

}  // namespace zepbc::cli
