#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace zepbc::cli {
namespace {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult RunZepbc(std::vector<std::string_view> args) {
  std::ostringstream out;
  std::ostringstream err;
  CommandIo io{out, err};
  const int status = RunMain(args, io);
  return {status, out.str(), err.str()};
}

TEST(ZepbcMain, HelpListsEveryCommandAndSucceeds) {
  const RunResult result = RunZepbc({"--help"});
  EXPECT_EQ(result.status, kExitOk);
  for (const CommandEntry& command : Commands()) {
    EXPECT_NE(result.out.find("  " + std::string(command.usage) + "  "), std::string::npos) << command.name;
    EXPECT_NE(result.out.find(std::string(command.summary) + "\n"), std::string::npos) << command.name;
  }
}

TEST(ZepbcMain, EveryCommandTakesHelp) {
  for (const CommandEntry& command : Commands()) {
    const RunResult result = RunZepbc({command.name, "--help"});
    EXPECT_EQ(result.status, kExitOk) << command.name << ": " << result.err;
    EXPECT_FALSE(result.out.empty()) << command.name;
  }
}

TEST(ZepbcMain, VersionNamesTheTool) {
  const RunResult result = RunZepbc({"--version"});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.out.rfind("zepbc ", 0), 0u);
}

TEST(ZepbcMain, UsageErrorsExitWithTwo) {
  EXPECT_EQ(RunZepbc({}).status, kExitUsage);
  const RunResult unknown = RunZepbc({"frobnicate"});
  EXPECT_EQ(unknown.status, kExitUsage);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
}

}  // namespace
}  // namespace zepbc::cli
