#include "cli/debug_command.h"

#include "cli/console.h"
#include "cli/text_output_stream.h"
#include "dap/adapter_loop.h"

namespace zepbc::cli {

namespace {

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the client disconnected or closed stdin"},
    {kExitUsage, "usage errors"},
};

}  // namespace

const base::CommandSyntax kDebugCommand{
    .name = "debug",
    .summary = "serve the Debug Adapter Protocol to an editor (stdin/stdout)",
    .description =
        "Serves the Debug Adapter Protocol on stdin and stdout for editors: a program runs in the\n"
        "simulator `zepbc run` uses, with breakpoints by source line, stepping through GOSUB and\n"
        "SUB calls, the variables, the screen and the data files, and expressions of the\n"
        "dialect. The launch request names the program (.bas or .zep), target, input, folder,\n"
        "maxSteps and stopOnEntry. Logs go to stderr.",
    .options = {},
    .operand = "",
    .maxOperands = 0,
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

int RunDebugCommand(const base::ParsedArguments&, CommandIo& io) {
  // A client that goes away must end the adapter through a failed write, not a signal.
  IgnoreBrokenPipe();
  io.out.Flush();
  TextOutputStream log(io.err);
  return dap::ServeDebugAdapter(kStandardInput, kStandardOutput, log);
}

}  // namespace zepbc::cli
