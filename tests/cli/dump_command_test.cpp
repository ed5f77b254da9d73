/*
 * Checks how `zepbc dump` lists an object program and how it reports a bad one. The tests start
 * from the handmade image of StopOnly, damage or patch a copy, write it with Write and run the
 * command on it. No compiler is involved, so a failure here points at the reading side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/support/command_runner.h"

namespace zepbc::cli {
namespace {

using testing::CommandRun;
using testing::Zepbc;

class DumpCommandTest : public testing::ScratchFolderTest {
 protected:
  // The object program of an empty work copy: only the STOP call.
  static std::vector<std::uint8_t> StopOnly() {
    // 140 bytes before the code plus one code block of 64 bytes.
    std::vector<std::uint8_t> file(204, 0x00);
    file[8] = 1;
    file[138] = 1;
    file[140] = 0x40;
    file[141] = 0xF2;
    // The call takes bytes 140 to 142, and 142 keeps its initial 0x00 for no arguments. Filler
    // therefore starts at 143.
    std::fill(file.begin() + 143, file.end(), std::uint8_t{0x30});
    return file;
  }
};

TEST_F(DumpCommandTest, ListsAValidObjectProgram) {
  const std::string path = Write("stop.zep", StopOnly());
  const CommandRun run = Zepbc({"dump", path});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_NE(run.out.find("parsing lines 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Call STOP (242) args 0"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST_F(DumpCommandTest, NamesTheDamage) {
  std::vector<std::uint8_t> file = StopOnly();
  // Leaves 10 of the 64 code bytes while the block count still claims a whole block.
  file.resize(150);
  const std::string path = Write("short.zep", file);
  const CommandRun run = Zepbc({"dump", path});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err, "zepbc dump: " + path + " is not a valid object program: code area shorter than its code block count\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(DumpCommandTest, ReportsJumpsToMissingLines) {
  std::vector<std::uint8_t> file = StopOnly();
  // The jump takes the three bytes of the old STOP call, which moves to 143. Offset 0 in the
  // message is byte 140 of the file.
  file[140] = 'J';  // Jump to line 5 of a one-line program, then STOP
  file[141] = 5;
  file[142] = 0;
  file[143] = 0x40;
  file[144] = 0xF2;
  file[145] = 0x00;
  const std::string path = Write("jump.zep", file);
  const CommandRun run = Zepbc({"dump", path});
  // The file is well formed, so it is still listed, and the status differs from that of a damaged
  // file.
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_NE(run.out.find("Jump line 5"), std::string::npos);
  EXPECT_EQ(run.err, "zepbc dump: " + path + ": jump at code offset 0 to parsing line 5, which the program does not have\n");
}

TEST_F(DumpCommandTest, UsageAndUnreadableFiles) {
  EXPECT_EQ(Zepbc({"dump"}).status, kExitUsage);
  EXPECT_EQ(Zepbc({"dump", "a.zep", "b.zep"}).status, kExitUsage);
  const CommandRun missing = Zepbc({"dump", (dir_ / "missing.zep").string()});
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("can't read"), std::string::npos);
}

}  // namespace
}  // namespace zepbc::cli
