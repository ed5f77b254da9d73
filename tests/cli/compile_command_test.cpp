/*
 * Runs the command line tool on small BASIC programs and checks what its compile command leaves
 * behind: exit status, exact error text, and the object file or its absence. Each test writes its
 * source into the fixture's scratch folder, passes the path to the runner, and then reads the
 * output or inspects the folder. Some tests feed the result to the dump command, so the written
 * file is also checked by the code that reads it back. Failing cases mostly confirm that no object
 * file appeared as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "cli/command.h"
#include "cli/support/command_runner.h"

namespace zepbc::cli {
namespace {

using testing::CommandRun;
using testing::Zepbc;

class CompileCommandTest : public testing::ScratchFolderTest {};

TEST_F(CompileCommandTest, WritesTheObjectProgramBesideTheProgram) {
  // Only the last extension is replaced: the inner dot stays, so the result is two.lines.zep. The
  // last line of the text has no line end and must still compile.
  const std::string program = Write("two.lines.bas", "A% = 5\r\nPRINT A%");
  const CommandRun run = Zepbc({"compile", program});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  const base::Result<base::FileBytes> object = base::ReadFileBytes(dir_ / "two.lines.zep", zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(object.ok());
  // Has to stop the test on a mismatch, because the fixed offsets below index up to byte 165
  // without a bounds check.
  ASSERT_EQ(object->bytes.size(), 204u);
  // The end offset is exclusive: 165 - 140 gives the 25 bytes compared with the table, and byte
  // 165, the first one after them, is checked separately.
  const std::vector<std::uint8_t> code(object->bytes.begin() + 140, object->bytes.begin() + 165);
  const std::vector<std::uint8_t> expected = {0x69, 0x00, 0x00, 0x49, 0x05, 0x00, 0x3A, 0x0A, 0x69, 0x00, 0x00, 0x40, 0x8F,
                                              0x01, 0x53, 0x02, 0x0D, 0x0A, 0x40, 0x8F, 0x01, 0x0A, 0x40, 0xF2, 0x00};
  EXPECT_EQ(code, expected);
  EXPECT_EQ(object->bytes[165], 0x30);
}

TEST_F(CompileCommandTest, OutputOptionAndTheDumpOfTheResult) {
  const std::string program = Write("p.bas", "FOR I% = 1 TO 3\r\nPRINT I%;\r\nNEXT\r\n");
  const std::string output = (dir_ / "out.zep").string();
  ASSERT_EQ(Zepbc({"compile", "-o", output, program}).status, kExitOk);
  // The -o path replaces the default name rather than adding a second output.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "p.zep"));
  const CommandRun dump = Zepbc({"dump", output});
  EXPECT_EQ(dump.status, kExitOk) << dump.err;
  EXPECT_NE(dump.out.find("JumpIfFalse line 5"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Jump line 2"), std::string::npos) << dump.out;
}

TEST_F(CompileCommandTest, ProgramErrorsAreListedAndNothingIsWritten) {
  const std::string program = Write("bad.bas", "X% = \r\nFOR I% = 1 TO 2\r\n");
  const CommandRun run = Zepbc({"compile", program});
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_EQ(run.err, "Line    1 : Not a numeric expression.\nError -- missing NEXT\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.zep"));

  const CommandRun gcc = Zepbc({"compile", "--diagnostics=gcc", program});
  EXPECT_EQ(gcc.status, kExitProgramErrors);
  EXPECT_EQ(gcc.err, program + ":1: error: Not a numeric expression.\n" + program +
                         ":2: error: missing NEXT for the FOR on this line\n");
}

TEST_F(CompileCommandTest, LabelErrorsFailTheCompileAfterACleanSyntaxCheck) {
  const std::string program = Write("label.bas", "PRINT 1\r\nGOTO NOWHERE\r\n");
  // The same text passes check, so the undefined label is reported only by compile.
  EXPECT_EQ(Zepbc({"check", program}).status, kExitOk);
  const CommandRun run = Zepbc({"compile", "--diagnostics=gcc", program});
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_EQ(run.err, program + ":2: error: Label does not exist.\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "label.zep"));
}

TEST_F(CompileCommandTest, LimitsExceededShowTheLimitationReport) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "PRINT\r\n";  // 1001 parsing lines with the STOP line
  const std::string program = Write("long.bas", text);
  const CommandRun run = Zepbc({"compile", program});
  EXPECT_EQ(run.status, kExitLimits);
  EXPECT_TRUE(run.err.starts_with("This program exceeds limitations.")) << run.err;
  EXPECT_NE(run.err.find("*Number of Actual Parsing Line"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "long.zep"));
}

TEST_F(CompileCommandTest, AProgramAtTheLineLimitCompiles) {
  std::string text;
  for (int i = 0; i < 998; ++i) text += "PRINT\r\n";  // with the editor's line and the STOP: 1000
  const std::string program = Write("full.bas", text);
  const CommandRun run = Zepbc({"compile", program});
  // Stops here on failure, since the dump below needs the object file.
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const CommandRun dump = Zepbc({"dump", (dir_ / "full.zep").string()});
  EXPECT_EQ(dump.status, kExitOk) << dump.err;
  // The counts fit 16 line starts to a block: 62 blocks would give 992, too few for 1000 lines, so
  // 63 are used, giving 1008.
  EXPECT_NE(dump.out.find("lineBlocks 63 (1008 line starts, 1024 source lines)"), std::string::npos);
}

TEST_F(CompileCommandTest, AnObjectProgramThatCannotBeWrittenIsAnError) {
  const std::string program = Write("p.bas", "PRINT 1\r\n");
  // The missing folder is never created, so compile is expected to report the system's reason
  // instead of making it.
  const std::string output = (dir_ / "missing-dir" / "p.zep").string();
  const CommandRun run = Zepbc({"compile", "-o", output, program});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err, "zepbc compile: Can't create the object program " + output + ": No such file or directory\n");

  // Over a directory: the rename fails, and no temporary file is left behind.
  std::filesystem::create_directories(dir_ / "taken.zep");
  const CommandRun over = Zepbc({"compile", "-o", (dir_ / "taken.zep").string(), program});
  EXPECT_EQ(over.status, kExitUsage);
  std::size_t files = 0;
  // The count is not recursive. A temporary file left beside the target by either failed compile
  // would make it 3.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2u);  // p.bas and the directory
}

TEST_F(CompileCommandTest, TheProgramIsNeverReplacedByItsObjectProgram) {
  // The source already ends in .zep, so the default output name is the source's own path.
  const std::string program = Write("prog.zep", "PRINT 1\r\n");
  const CommandRun run = Zepbc({"compile", program});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err,
            "zepbc compile: Can't create the object program " + program + ": It is the program " + program + " itself\n");
  // The status alone would not show a source overwritten before the refusal, so its bytes are read
  // back.
  const base::Result<base::FileBytes> text = base::ReadFileBytes(program, zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(std::string(text->bytes.begin(), text->bytes.end()), "PRINT 1\r\n");

  // Reaches the same clash through an explicit -o instead of the derived name.
  const std::string other = Write("p.bas", "PRINT 1\r\n");
  EXPECT_EQ(Zepbc({"compile", "-o", other, other}).status, kExitUsage);
}

TEST_F(CompileCommandTest, HelpShowsEveryOption) {
  const CommandRun run = Zepbc({"compile", "--help"});
  EXPECT_EQ(run.status, kExitOk);
  for (const char* option : {"--target", "--raw", "-o OUT", "--diagnostics=F", "gcc", "json"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST_F(CompileCommandTest, UsageErrors) {
  EXPECT_EQ(Zepbc({"compile"}).status, kExitUsage);
  const std::string program = Write("p.bas", "PRINT 1\r\n");
  // With -o as the last argument, no value is left for it.
  EXPECT_EQ(Zepbc({"compile", program, "-o"}).status, kExitUsage);
  const CommandRun format = Zepbc({"compile", "--diagnostics=xml", program});
  EXPECT_EQ(format.status, kExitUsage);
  EXPECT_NE(format.err.find("unknown diagnostics format 'xml'"), std::string::npos);
  EXPECT_EQ(Zepbc({"compile", (dir_ / "none.bas").string()}).status, kExitUsage);
}

}  // namespace
}  // namespace zepbc::cli
