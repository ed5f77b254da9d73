// Pass 2 replays the tokens pass 1 read instead of reading the program again. Replaying and
// reading again must agree on everything a compile gives: the outcome, the listing, the
// errors with their columns, the statistics and every byte of the object program. Compared here over the example and
// seed programs, programs written for the cases that differ between the passes (labels
// resolved only in pass 2, names that are labels or variables by the token before them,
// minus signs, string indices, extended keywords), programs with errors, and random
// programs pieced together from statement fragments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_report.h"
#include "compiler/work_files.h"
#include "language/target_terminal.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

using language::TargetTerminal;

constexpr TargetTerminal kTargets[] = {TargetTerminal::kAlder, TargetTerminal::kBirch, TargetTerminal::kCedar};

struct CompileOutput {
  CompileOutcome outcome = CompileOutcome::kPass1Errors;
  std::string listing;
  std::string statistics;
  std::optional<std::vector<std::uint8_t>> objectProgram;
  Diagnostics diagnostics;  // with the columns each error names
  bool replayed = false;
};

CompileOutput CompileWith(const std::vector<std::uint8_t>& workCopy, TargetTerminal target,
                          CompileSession::Pass2Input input) {
  CompileSession session(target);
  session.SetPass2Input(input);
  MemoryWorkCopy source(workCopy);
  MemoryErrorListing listing;
  const CompileResult result = RunCompile(session, source, listing);
  return {result.outcome,         listing.Text(),        StatisticsReport(result.statistics),
          result.objectProgram, session.diagnostics(), session.Pass2Replayed()};
}

// Compiles both ways and compares; true when pass 2 ran (and so the replay was compared).
bool ExpectSameBothWays(const std::vector<std::uint8_t>& workCopy, TargetTerminal target, const std::string& what) {
  const CompileOutput replayed = CompileWith(workCopy, target, CompileSession::Pass2Input::kReplay);
  const CompileOutput reread = CompileWith(workCopy, target, CompileSession::Pass2Input::kReread);
  const std::string where = what + " (target " + std::to_string(static_cast<int>(target)) + ")";
  EXPECT_EQ(replayed.outcome, reread.outcome) << where;
  EXPECT_EQ(replayed.listing, reread.listing) << where;
  EXPECT_EQ(replayed.statistics, reread.statistics) << where;
  EXPECT_EQ(replayed.objectProgram, reread.objectProgram) << where;
  EXPECT_EQ(replayed.diagnostics, reread.diagnostics) << where;
  EXPECT_FALSE(reread.replayed) << where;
  const bool pass2Ran = replayed.outcome == CompileOutcome::kBuilt || replayed.outcome == CompileOutcome::kPass2Errors;
  // The replay is what pass 2 used whenever it ran.
  EXPECT_EQ(replayed.replayed, pass2Ran) << where;
  return pass2Ran;
}

std::vector<std::filesystem::path> ProgramsIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".bas") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  return programs;
}

TEST(Pass2Replay, ExampleAndSeedProgramsCompileTheSameBothWays) {
  const std::filesystem::path root = std::filesystem::path(ZEPBC_EXAMPLES_DIR).parent_path();
  std::vector<std::filesystem::path> programs = ProgramsIn(ZEPBC_EXAMPLES_DIR);
  for (const auto& seed : ProgramsIn(root / "fuzz" / "corpus" / "compiler")) programs.push_back(seed);
  ASSERT_GE(programs.size(), 10u);
  int built = 0;
  for (const std::filesystem::path& path : programs) {
    const base::Result<base::FileBytes> text = base::ReadFileBytes(path, zepbc::testing::kAnyTestInput);
    ASSERT_TRUE(text.ok()) << path;
    for (const TargetTerminal target : kTargets) {
      built += ExpectSameBothWays(MakeWorkCopy(text->bytes), target, path.filename().string()) ? 1 : 0;
      built += ExpectSameBothWays(text->bytes, target, path.filename().string() + " raw") ? 1 : 0;
    }
  }
  EXPECT_GT(built, 0);
}

struct ReplayCase {
  const char* what;
  const char* text;
  bool pass2Runs;  // the program gets through pass 1, so the replay is what is compared
};

// Each case is compared both ways; where pass 2 runs, it is the replay that is checked.
const ReplayCase kCases[] = {
    {"labels resolved in pass 2", "GOTO LATER\r\nGOSUB 20\r\nLATER:\r\n20 PRINT 1\r\nRETURN\r\n", true},
    {"a missing label is a pass-2 error", "GOTO NOWHERE\r\nGOSUB 77\r\nPRINT 1\r\n", true},
    {"a name after GOTO, after SUB and before a colon", "SUB SHOW\r\nPRINT X\r\nEND SUB\r\nGOTO L1\r\nL1: X = 1\r\n", true},
    {"label lists of ON", "ON K GOTO A1, A2, 30\r\nA1:\r\nA2:\r\n30 K = 2\r\n", true},
    {"minus after operands and operators", "X = -1 - Y - (Z) -2\r\nX = 2 * (-Y)\r\nPRINT -X; \"A\"\r\n", true},
    {"string indices repeat", "A$ = \"ONE\"\r\nB$ = \"TWO\" + A$ + \"ONE\"\r\nPRINT \"\"\r\n", true},
    {"arrays from DIM on", "DIM T%(10), G$(2, 3)\r\nT%(1) = 2\r\nG$(1, 2) = \"X\"\r\nPRINT T%(1); G$(1, 2)\r\n", true},
    {"extended keywords mark their line", "SET_TRIGGER(1)\r\nX = 1\r\nA$ = WIFI_SCAN(1, 2)\r\n", true},
    {"comments, REM and a keyword's dollar", "REM start\r\nX = 1 ' note\r\nC$ = CHR$(65) + CHR(66)\r\n", true},
    {"single-line IF with ELSE", "IF X = 1 THEN GOTO 10 ELSE Y = 2\r\n10 IF Y > 0 THEN PRINT 1\r\n", true},
    {"numbers, reals and long constants", "X& = 100000\r\nY! = 1.5\r\nZ = 32767\r\nW& = 32768\r\n", true},
    {"no line end at the end", "X = 1\r\nPRINT X", true},
    {"an empty program", "", true},
    {"syntax errors", "X = = 1\r\nPRINT (\r\nFOR\r\n", false},
    {"a lexer-raised error: number too large", "X = 99999999999\r\nPRINT 1\r\n", false},
    {"a lexer-raised error: a duplicate label", "L:\r\nL: PRINT 1\r\nGOTO L\r\n", false},
    {"a lexer-raised error: string too long", "A$ = \"", false},  // completed below
    {"a line too long", "", false},                               // completed below
    {"a structure left open", "FOR I = 1 TO 3\r\nPRINT I\r\n", false},
};

std::string CaseText(const ReplayCase& c) {
  const std::string what = c.what;
  if (what == "a lexer-raised error: string too long") return std::string(c.text) + std::string(300, 'S') + "\"\r\nX = 1\r\n";
  if (what == "a line too long") return "X = 1\r\nY = " + std::string(600, '1') + "\r\nZ = 2\r\n";
  return c.text;
}

TEST(Pass2Replay, CasesThatDifferBetweenThePassesCompileTheSameBothWays) {
  for (const ReplayCase& c : kCases) {
    const std::string text = CaseText(c);
    for (const TargetTerminal target : kTargets) {
      const bool ran = ExpectSameBothWays(testing::WorkCopyOf(text), target, c.what);
      EXPECT_EQ(ran, c.pass2Runs) << c.what;
    }
  }
}

// Statements random programs are made of: mostly valid ones, whose labels and line numbers
// are shared so that jumps find them or not (a pass-2 error), and now and then one that
// fails pass 1.
constexpr const char* kStatements[] = {
    "X = X + 1",        "A$ = \"T\" + B$",   "GOTO L1",           "GOSUB 100",      "L1:",
    "100 PRINT X",      "RETURN",            "DIM T%(5)",         "T%(2) = -T%(1)", "ON X GOTO L1, 100",
    "PRINT -X; \"A\"",  "SET_TRIGGER(1)",    "REM x",             "X = 1 ' c",      "L2: Y = 2",
    "GOTO L2",          "GOTO MISSING",      "Y! = 2.5 * X",      "C$ = CHR$(65)",  "LOCATE 1, 2",
    "X = LEN(A$) - 1",  "200 X = 2",         "GOSUB 200",         "GOTO 300",       "Z& = 70000",
    "",                 "IF X = 1 THEN Y = 1 ELSE Y = 2",           "IF X > 2 THEN GOTO L1",
};
constexpr const char* kFaulty[] = {"X = (", "99999999999", "EXIT", "NEXT I", "L1:", "FOR", "END IF"};

// A block: a structure around a few statements, or a single statement.
void AppendBlock(std::mt19937& random, std::string& text, int depth) {
  const auto pick = random() % 10;
  const auto inner = [&] {
    for (auto n = random() % 3; n-- > 0;) AppendBlock(random, text, depth + 1);
  };
  const auto line = [&](const std::string& statement) {
    const auto br = random() % 12;
    text += statement + (br == 0 ? "\n" : br == 1 ? "\r" : "\r\n");
  };
  if (depth < 3 && pick == 0) {
    line("IF X > 1 THEN");
    inner();
    if (random() % 2 == 0) {
      line("ELSE");
      inner();
    }
    line("END IF");
  } else if (depth < 3 && pick == 1) {
    line("FOR I = 1 TO 3");
    inner();
    line("NEXT I");
  } else if (depth < 3 && pick == 2) {
    line("WHILE X < 3");
    inner();
    line("WEND");
  } else if (random() % 40 == 0) {
    line(kFaulty[random() % std::size(kFaulty)]);
  } else {
    line(kStatements[random() % std::size(kStatements)]);
  }
}

TEST(Pass2Replay, RandomProgramsCompileTheSameBothWays) {
  std::mt19937 random(2);
  int pass2Runs = 0;
  constexpr int kRounds = 600;
  for (int round = 0; round < kRounds; ++round) {
    std::string text;
    for (auto blocks = 1 + random() % 25; blocks-- > 0;) AppendBlock(random, text, 0);
    const TargetTerminal target = kTargets[random() % std::size(kTargets)];
    pass2Runs += ExpectSameBothWays(testing::WorkCopyOf(text), target, "random program:\n" + text) ? 1 : 0;
    if (::testing::Test::HasFailure()) break;
  }
  // The mix must reach pass 2 often, or the replay would not have been tested.
  EXPECT_GT(pass2Runs, kRounds / 4);
}

}  // namespace
}  // namespace zepbc::compiler
