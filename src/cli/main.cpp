#include <unistd.h>

#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "cli/command.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    zepbc::cli::TextOutput out(STDOUT_FILENO);
    zepbc::cli::TextOutput err(STDERR_FILENO, zepbc::cli::TextOutput::Buffering::kLines);
    zepbc::cli::TextInput in(STDIN_FILENO);
    zepbc::cli::CommandIo io{out, err, isatty(STDERR_FILENO) == 1, &in, isatty(STDIN_FILENO) == 1};
    return zepbc::cli::RunMain(args, io);
  } catch (const std::bad_alloc&) {
    std::fputs("zepbc: out of memory\n", stderr);
    return zepbc::cli::kExitUsage;
  }
}
