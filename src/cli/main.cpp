#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/console.h"

int main(int argc, char** argv) {
  try {
    using namespace zepbc::cli;
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const StandardStreams streams = PrepareStandardStreams();
    TextOutput out(kStandardOutput);
    TextOutput err(kStandardError, TextOutput::Buffering::kLines);
    TextInput in(kStandardInput);
    CommandIo io{out, err, streams.errIsTerminal, &in, streams.inIsTerminal};
    return RunMain(args, io);
  } catch (const std::bad_alloc&) {
    std::fputs("zepbc: out of memory\n", stderr);
    return zepbc::cli::kExitUsage;
  }
}
