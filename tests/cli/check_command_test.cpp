// zepbc check: the listing on stderr, the statistics on stdout, and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command.h"
#include "support/command_runner.h"

namespace zepbc::cli {
namespace {

using testing::CommandRun;
using testing::Zepbc;

class CheckCommandTest : public testing::ScratchFolderTest {};

const char kColon[] = "\xEF\xBC\x9A";

std::string Report(int lines, int parsingLines, const std::string& variables = "0/0/0/0") {
  return std::string("No error found.\r\n\r\nProgram Statistics & Limitations:\r\n") + "  Number of Line" +
         kColon + "[" + std::to_string(lines) + "]\r\n" + "  Number of Actual Parsing Line" + kColon + "[" +
         std::to_string(parsingLines) + "] < 1000\r\n" + "  Number of Label" + kColon + "[0] < 100\r\n" +
         "  Number of Integer/Long/Real/String Variable" + kColon + "[" + variables + "] < 100\r\n" +
         "  Number of String Constant" + kColon + "[0] < 2500\n";
}

TEST_F(CheckCommandTest, CleanProgramPrintsTheStatistics) {
  const CommandRun run = Zepbc({"check", Write("ok.bas", "A = 1\r\nPRINT A\r\n")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Report(3, 4, "1/0/0/0"));
}

TEST_F(CheckCommandTest, ErrorsGoToStderrWithTheirLineNumbers) {
  const CommandRun run = Zepbc({"check", Write("bad.bas", "PRINT 1\nPRINT 1 2\n\nFOR I = 1 TO 2\nTHEN\n")});
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Line    2 : Syntax error.\nLine    5 : Syntax error.\nError -- missing NEXT\n");
}

TEST_F(CheckCommandTest, ListsErrorsLikeCompileDoes) {
  // The terminal gets the listing's entries with plain line ends from both commands.
  const std::string program = Write("both.bas", "X% = \r\nIF\r\nFOR I% = 1 TO 2\r\n");
  const CommandRun check = Zepbc({"check", program});
  const CommandRun compile = Zepbc({"compile", program});
  EXPECT_EQ(check.err, "Line    1 : Not a numeric expression.\nLine    2 : Syntax error.\n"
            "Error -- missing END IF\nError -- missing NEXT\n");
  EXPECT_EQ(check.err, compile.err);
}

TEST_F(CheckCommandTest, ExceededLimitsExitWithThree) {
  std::string program;
  for (int i = 0; i < 101; ++i) program += "L" + std::to_string(i) + ":\n";
  const CommandRun run = Zepbc({"check", Write("labels.bas", program)});
  EXPECT_EQ(run.status, kExitLimits);
  EXPECT_EQ(run.out.rfind("This program exceeds limitations. Please refer the manual for futher information\r\n", 0), 0u);
  EXPECT_NE(run.out.find(std::string("*Number of Label") + kColon + "[101] < 100\r\n"), std::string::npos);
}

TEST_F(CheckCommandTest, ErrorsWinOverExceededLimits) {
  // Syntax Checking shows only the listing, even for a program beyond 1000 parsing lines.
  const CommandRun run = Zepbc({"check", Write("long.bas", std::string(1200, '\n') + "THEN\n")});
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Line 1201 : Syntax error.\n");
}

TEST_F(CheckCommandTest, LineBreaksBecomeCrLfUnlessRaw) {
  // A lone CR, a lone LF and CR LF are all line breaks of the editor's text.
  // The appended CR LF ends the last line.
  const std::string program = Write("breaks.bas", "A = 1\rB = 2\nC = 3\r\nD = 4");
  EXPECT_EQ(Zepbc({"check", program}).out, Report(4, 5, "4/0/0/0"));
  // --raw compiles the bytes as they are: a lone CR is a blank, so A = 1 B = 2 is one line.
  const CommandRun raw = Zepbc({"check", "--raw", program});
  EXPECT_EQ(raw.status, kExitProgramErrors);
  EXPECT_EQ(raw.err, "Line    1 : Syntax error.\n");
  // A last line without a line end is compiled but not counted as a line.
  const std::string unterminated = Write("last.bas", "A = 1\nB = 2");
  EXPECT_EQ(Zepbc({"check", "--raw", unterminated}).out, Report(1, 2, "2/0/0/0"));
  EXPECT_EQ(Zepbc({"check", unterminated}).out, Report(2, 3, "2/0/0/0"));
}

TEST_F(CheckCommandTest, TargetFromTheOptionThenTheSettingsFileThenBirch) {
  const std::string program = Write("trig.bas", "SET_TRIG2KEY = 1\n");
  // Birch: an ordinary variable.
  EXPECT_EQ(Zepbc({"check", program}).status, kExitOk);
  // Cedar: a keyword, and the assignment form is no statement of it.
  EXPECT_EQ(Zepbc({"check", "--target", "cedar", program}).status, kExitProgramErrors);
  EXPECT_EQ(Zepbc({"check", "--target=alder", program}).status, kExitOk);
  std::string cedarSettings(256, '\0');
  cedarSettings[0] = 9;
  Write("trig.ini", cedarSettings);
  EXPECT_EQ(Zepbc({"check", program}).status, kExitProgramErrors);
  EXPECT_EQ(Zepbc({"check", "--target", "birch", program}).status, kExitOk);
}

TEST_F(CheckCommandTest, UsageAndFileErrorsExitWithTwo) {
  const std::string program = Write("p.bas", "PRINT\n");
  struct Case {
    std::vector<std::string_view> args;
  };
  const std::string missing = (dir_ / "missing.bas").string();
  const Case cases[] = {
      {{"check"}},
      {{"check", "--target"}},
      {{"check", "--target", "oak", program}},
      {{"check", "--fast", program}},
      {{"check", program, program}},
      {{"check", missing}},
  };
  for (const Case& c : cases) {
    const CommandRun run = Zepbc(c.args);
    EXPECT_EQ(run.status, kExitUsage) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // A settings file that exists but is too short to be one.
  Write("p.ini", "short");
  const CommandRun run = Zepbc({"check", program});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.err.find("p.ini"), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, HelpPrintsTheUsage) {
  const CommandRun run = Zepbc({"check", "--help"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out.rfind("Usage: zepbc check [--target alder|birch|cedar] [--raw]\n"
                          "                   [--diagnostics=listing|gcc|json] FILE\n",
                          0),
            0u)
      << run.out;
}

TEST_F(CheckCommandTest, GccDiagnosticsNameTheLineOfEachStructureLeftOpen) {
  const std::string program =
      Write("open.bas", "SUB S\nWHILE A = 1\nFOR I = 1 TO 2\nFOR J = 1 TO 2\nNEXT\nIF A = 1 THEN\nX = \n");
  const CommandRun gcc = Zepbc({"check", "--diagnostics=gcc", program});
  EXPECT_EQ(gcc.status, kExitProgramErrors);
  EXPECT_EQ(gcc.out, "");
  EXPECT_EQ(gcc.err, program + ":7: error: Not a numeric expression.\n" +    //
                         program + ":6: error: missing END IF for the IF on this line\n" +  //
                         program + ":3: error: missing NEXT for the FOR on this line\n" +   //
                         program + ":2: error: missing WEND for the WHILE on this line\n" + //
                         program + ":1: error: missing END SUB for the SUB on this line\n");
  // The listing form stays as the IDE shows it, with the option given or not.
  const std::string listing =
      "Line    7 : Not a numeric expression.\nError -- missing END IF\nError -- missing NEXT\n"
      "Error -- missing WEND\nError -- missing END SUB\n";
  EXPECT_EQ(Zepbc({"check", "--diagnostics=listing", program}).err, listing);
  EXPECT_EQ(Zepbc({"check", program}).err, listing);
  const CommandRun unknown = Zepbc({"check", "--diagnostics=json5", program});
  EXPECT_EQ(unknown.status, kExitUsage);
  EXPECT_NE(unknown.err.find("json5"), std::string::npos) << unknown.err;
}

TEST_F(CheckCommandTest, EveryExampleChecksCleanly) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZEPBC_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".bas") continue;
    const std::string path = entry.path().string();
    const CommandRun run = Zepbc({"check", path});
    EXPECT_EQ(run.status, kExitOk) << path << "\n" << run.err;
    EXPECT_EQ(run.out.rfind("No error found.\r\n", 0), 0u) << path;
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace zepbc::cli
