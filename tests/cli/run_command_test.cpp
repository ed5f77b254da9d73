// zepbc run through its command entry: exit statuses, the transcript, the final screen and
// the report of calls not performed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/command.h"
#include "common/temp_folder.h"

namespace zepbc::cli {
namespace {

// Runs the command inside the test process, with strings in place of stdin, stdout and stderr. Run
// leaves its results in out_, err_ and unread_, which the next Run overwrites, so a test checks
// them before it runs again.
class RunCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: two runs of the suite at once (two builds) never share one.
    dir_ = zepbc::testing::MakeTempFolder("zepbc-run-");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps line ends such as "\r\n" exactly as given. A second call with the same name
  // replaces the file.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  int Run(std::vector<std::string> args, const std::string& stdinText = "", bool typed = false) {
    std::vector<std::string_view> views{"run"};
    for (const std::string& arg : args) views.push_back(arg);
    TextInput in(stdinText);
    out_.clear();
    err_.clear();
    TextOutput out(out_), err(err_);
    CommandIo io{out, err, false, &in, typed};
    const int status = RunMain(views, io);
    unread_ = std::string(in.Unread());
    return status;
  }

  std::filesystem::path dir_;
  std::string out_, err_, unread_;
};

TEST_F(RunCommandTest, ExitStatuses) {
  const struct {
    const char* program;
    const char* input;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"PRINT 1 + 1\n", "", 0, "2\n", ""},
      {"A = 0\nPRINT 1 \\ A\n", "", 1, "", "Runtime error: Division by zero at line 2\n"},
      {"AGAIN:\nGOTO AGAIN\n", "", 4, "", "Stopped after 50 steps at line 1\n"},
      {"INPUT A$\nINPUT B$\nPRINT A$\n", "x\n", 5, "", "The program waits for input at line 2\n"},
      {"PRINT (1\n", "", 1, "", "Line    1 : Expects a ')'.\n"},
      {"OPEN_COM(1)\nPRINT \"ok\";\n", "", 0, "ok", "not simulated: OPEN_COM\n"},
      {"SCAN$ = GET_READER_DATA(1)\nPRINT SCAN$\n", "scan:123\n", 0, "123\n", ""},
  };
  for (const auto& c : cases) {
    const std::string file = Write("p.bas", c.program);
    // Every case gets the limit, but only the GOTO loop reaches it; without it that program would
    // not return.
    EXPECT_EQ(Run({"--max-steps", "50", file}, c.input), c.status) << c.program;
    EXPECT_EQ(out_, c.out) << c.program;
    EXPECT_EQ(err_, c.err) << c.program;
  }
}

TEST_F(RunCommandTest, ScreenInputFileAndObjectProgram) {
  const std::string program = Write("p.bas", "INPUT N$\nCLS\nLOCATE 2, 3\nPRINT \"Hi \"; N$\n");
  const std::string input = Write("in.txt", "Ann\r\n");
  ASSERT_EQ(Run({"--screen", "--input", input, program}), 0) << err_;
  // The transcript line comes first, then the eight screen rows: row 1 blank, row 2 with two
  // spaces before the text because LOCATE chose column 3, rows 3 to 8 blank.
  EXPECT_EQ(out_, "Hi Ann\n\n  Hi Ann\n\n\n\n\n\n\n");

  // The same program compiled first runs as an object program.
  std::vector<std::string_view> compile{"compile", program};
  // Run puts "run" before its arguments, so compiling calls RunMain directly, with its own
  // buffers.
  std::string outText, errText;
  TextOutput out(outText), err(errText);
  CommandIo io{out, err};
  ASSERT_EQ(RunMain(compile, io), 0) << errText;
  EXPECT_EQ(Run({(dir_ / "p.zep").string()}, "Bo\n"), 0) << err_;
  EXPECT_EQ(out_, "Hi Bo\n");
}

TEST_F(RunCommandTest, InputTypedAtATerminalIsReadAsTheProgramAsks) {
  const std::string program = Write("p.bas", "INPUT A$\nPRINT A$\nINPUT B$\nPRINT B$\n");
  // INPUT B$ passes over "scan:9" and takes "two" as its answer.
  EXPECT_EQ(Run({program}, "one\nscan:9\ntwo\nrest\n", true), 0) << err_;
  EXPECT_EQ(out_, "one\ntwo\n");
  EXPECT_EQ(unread_, "rest\n");  // a line the program never asked for stays unread

  EXPECT_EQ(Run({Write("q.bas", "PRINT 1\n")}, "not read\n", true), 0);
  EXPECT_EQ(unread_, "not read\n");
  EXPECT_EQ(Run({program}, "only\n", true), 5);
  EXPECT_EQ(err_, "The program waits for input at line 3\n");
}

TEST_F(RunCommandTest, UsageAndFileErrors) {
  EXPECT_EQ(Run({"--max-steps", "0", Write("p.bas", "PRINT 1\n")}), 2);
  EXPECT_EQ(Run({(dir_ / "missing.bas").string()}), 2);
  // A .zep file is loaded as an object program, and these five bytes end too early for one.
  EXPECT_EQ(Run({Write("bad.zep", "short")}), 2);
  EXPECT_NE(err_.find("truncated"), std::string::npos) << err_;
  EXPECT_EQ(Run({"--input", (dir_ / "none.txt").string(), Write("p.bas", "PRINT 1\n")}), 2);
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.find("Usage: zepbc run"), std::string::npos);
}

}  // namespace
}  // namespace zepbc::cli
