#pragma once

// The process's standard streams and arguments as the commands take them: bytes in and out,
// never translated (CR LF stays CR LF), and arguments in UTF-8. posix_console.cpp and
// win32_console.cpp implement it.

#include <string>
#include <vector>

namespace zepbc::cli {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

struct StandardStreams {
  bool errIsTerminal = false;
  bool inIsTerminal = false;
};

// Sets the standard streams to pass bytes unchanged (and a console to show UTF-8), and says
// which of them are terminals.
StandardStreams PrepareStandardStreams();

// The command line's arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A reader that goes away ends a command through a failed write, not through a signal.
void IgnoreBrokenPipe();

}  // namespace zepbc::cli
