// zepbc-ide's command line: --help and --version answered without a window or a display,
// the same version as zepbc's, and usage errors.
#include "ide/ide_arguments.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "version.h"

namespace zepbc::ide {
namespace {

// Checks the command line in two ways: by running the built executables and by calling the
// argument functions directly with string streams. A run is returned as its standard output
// together with its exit status. The status is -1 when the program could not be started or did not
// exit normally, so an expected status of 0 cannot be met by accident.
struct ProcessRun {
  int status = -1;
  std::string out;
};

// Runs one of the built executables with no display at all: no X11 or Wayland session and no
// Qt platform chosen, as on a server or in a plain terminal.
ProcessRun RunWithoutDisplay(std::string_view executable, std::string_view argument) {
  // The path is quoted but the argument is not, so the argument has to be a plain shell word.
  // Error output is dropped, leaving only standard output to compare.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(ZEPBC_BINARY_DIR) +
                              "/bin/" + std::string(executable) + "' " + std::string(argument) + " 2>/dev/null";
  ProcessRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  // Appending by the count read keeps a short last block exact; a count of 0 ends the loop.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(IdeArguments, HelpAndVersionNeedNoDisplay) {
  const ProcessRun version = RunWithoutDisplay("zepbc-ide", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionText("zepbc-ide"));
  const ProcessRun help = RunWithoutDisplay("zepbc-ide", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: zepbc-ide [--version] [PROGRAM.bas]\n")) << help.out;
}

TEST(IdeArguments, BothExecutablesReportTheBuildsVersion) {
  const std::string line = " (Tamsel BASIC Compiler) " + std::string(Version()) + "\n";
  EXPECT_TRUE(RunWithoutDisplay("zepbc", "--version").out.starts_with("zepbc" + line));
  EXPECT_TRUE(RunWithoutDisplay("zepbc-ide", "--version").out.starts_with("zepbc-ide" + line));
}

TEST(IdeArguments, OnlyHelpAndVersionAreAnsweredBeforeTheWindow) {
  // After "--" the word "--help" is an ordinary argument, so it gets no answer here.
  const std::vector<std::vector<std::string_view>> starting = {{}, {"a.bas"}, {"-platform", "offscreen", "a.bas"}, {"--", "--help"}};
  for (const auto& args : starting) {
    std::ostringstream out;
    EXPECT_FALSE(AnswerWithoutWindow(args, out).has_value());
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream out;
  // The help option is answered even behind a program name.
  EXPECT_EQ(AnswerWithoutWindow(std::vector<std::string_view>{"a.bas", "-h"}, out), 0);
  EXPECT_EQ(out.str(), base::FormatHelp(kIdeExecutable, kIdeCommand));
}

TEST(IdeArguments, TheRestOpensAProgramOrIsAUsageError) {
  std::ostringstream err;
  const IdeStart open = ReadIdeArguments(std::vector<std::string_view>{"prog.bas"}, err);
  EXPECT_FALSE(open.exitStatus.has_value());
  EXPECT_EQ(open.program, "prog.bas");
  EXPECT_FALSE(ReadIdeArguments(std::vector<std::string_view>{}, err).program.has_value());
  // The stream is shared, so it has to be empty here for the usage error below to be compared as a
  // whole.
  EXPECT_EQ(err.str(), "");
  const IdeStart bad = ReadIdeArguments(std::vector<std::string_view>{"--frobnicate"}, err);
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_EQ(err.str(),
            "zepbc-ide: unknown option '--frobnicate' (Usage: zepbc-ide [OPTIONS] [PROGRAM.bas]; see 'zepbc-ide --help')\n");
}

}  // namespace
}  // namespace zepbc::ide
