/*
 * Wraps the process's standard streams in a CommandIo, hands it to RunMain with the arguments
 * after the program name, and reports exhausted memory as a plain message with kExitUsage.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/descriptor_output.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    zepbc::cli::DescriptorStream out(STDOUT_FILENO);
    zepbc::cli::CommandIo io{out, std::cerr, isatty(STDERR_FILENO) == 1, &std::cin, isatty(STDIN_FILENO) == 1};
    return zepbc::cli::RunMain(args, io);
  } catch (const std::bad_alloc&) {
    std::fputs("zepbc: out of memory\n", stderr);
    return zepbc::cli::kExitUsage;
  }
}
