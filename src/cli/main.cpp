#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "cli/command.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  zepbc::cli::CommandIo io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, &std::cin,
                             isatty(STDIN_FILENO) == 1};
  const int status = zepbc::cli::RunMain(args, io);
  std::cout.flush();
  return status;
}
