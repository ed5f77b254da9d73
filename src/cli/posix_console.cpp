#include <unistd.h>

#include <csignal>

#include "cli/console.h"

namespace zepbc::cli {

StandardStreams PrepareStandardStreams() {
  return {isatty(kStandardError) == 1, isatty(kStandardInput) == 1};
}

// The system hands the arguments over as the bytes typed; a UTF-8 locale's are UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace zepbc::cli
