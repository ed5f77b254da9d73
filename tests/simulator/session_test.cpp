// The run as a window drives it: status texts, the highlighted line, the rows of its views,
// and a WAIT that does not block the caller.

#include <gtest/gtest.h>

#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/session.h"

namespace zepbc::simulator {
namespace {

std::unique_ptr<SimulationSession> SessionFor(std::string_view source) {
  const std::vector<std::uint8_t> text(source.begin(), source.end());
  ProgramToRun built = CompileForRun(compiler::MakeWorkCopy(text), language::TargetTerminal::kBirch);
  if (!built.program) return nullptr;
  return std::make_unique<SimulationSession>(*built.program, built.variables, MachineSetup{});
}

TEST(SessionTest, StatusAndHighlightFollowTheRun) {
  auto session = SessionFor("A = 1\nINPUT B\nC = A / 0\n");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->StatusText(), "Paused at line 1");
  EXPECT_EQ(session->HighlightLine(), 1);
  session->Start();
  EXPECT_EQ(session->StatusText(), "Running");
  EXPECT_EQ(session->HighlightLine(), 0);
  session->RunSlice();
  EXPECT_EQ(session->StatusText(), "Waiting for input at line 2");
  EXPECT_EQ(session->HighlightLine(), 2);
  EXPECT_TRUE(session->started());
  session->machine().devices().input.AddLine("5");
  session->RunSlice();
  EXPECT_EQ(session->StatusText(), "Runtime error: Division by zero at line 3");
  EXPECT_EQ(session->HighlightLine(), 3);
  EXPECT_TRUE(session->finished());
  EXPECT_FALSE(session->started());
}

TEST(SessionTest, PauseWhileWaitingForInputSaysPaused) {
  auto session = SessionFor("INPUT B\nPRINT B\n");
  ASSERT_TRUE(session);
  session->Start();
  session->RunSlice();
  ASSERT_EQ(session->StatusText(), "Waiting for input at line 1");
  session->Pause();
  EXPECT_EQ(session->StatusText(), "Paused at line 1");
  EXPECT_EQ(session->HighlightLine(), 1);
  session->Start();
  EXPECT_EQ(session->StatusText(), "Waiting for input at line 1");
}

TEST(SessionTest, TypedInputIsEchoedAtTheCursor) {
  auto session = SessionFor("PRINT \"Qty\";\nINPUT Q\nPRINT Q * 2\n");
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->ScreenShown().cursorShown);  // no cursor before INPUT waits
  session->Start();
  session->RunSlice();
  InputQueue& input = session->machine().devices().input;
  struct Case {
    const char* keys;  // added to what was typed before
    const char* row1;
    int cursorColumn;
  };
  const Case cases[] = {
      {"", "Qty", 4},
      {"1", "Qty1", 5},
      {"7\b", "Qty1", 5},  // a backspace takes back its key on the screen too
      {"\b\b", "Qty", 4},  // and one more than was typed takes back nothing
      {"4", "Qty4", 5},
  };
  for (const Case& c : cases) {
    input.AddKeys(c.keys);
    session->RunSlice();
    const ShownScreen shown = session->ScreenShown();
    EXPECT_EQ(shown.rows[0], c.row1) << c.keys;
    EXPECT_EQ(shown.cursorRow, 1) << c.keys;
    EXPECT_EQ(shown.cursorColumn, c.cursorColumn) << c.keys;
    EXPECT_TRUE(shown.cursorShown) << c.keys;
  }
  EXPECT_EQ(session->machine().devices().screen.RowText(1), "Qty");  // the echo is not the program's output
  input.AddKeys("\r");
  session->RunSlice();
  const ShownScreen shown = session->ScreenShown();
  EXPECT_EQ(shown.rows[0], "Qty4");
  EXPECT_EQ(shown.rows[1], "8");
  EXPECT_FALSE(shown.cursorShown);
}

TEST(SessionTest, AnEchoLongerThanTheRowWrapsAsTheLineWill) {
  auto session = SessionFor("INPUT A$\n");
  ASSERT_TRUE(session);
  session->Start();
  session->RunSlice();
  session->machine().devices().input.AddKeys("ABCDEFGHIJKLMNOPQRSTUV");  // 22 keys on 20 columns
  const ShownScreen shown = session->ScreenShown();
  EXPECT_EQ(shown.rows[0], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(shown.rows[1], "UV");
  EXPECT_EQ(shown.cursorRow, 2);
  EXPECT_EQ(shown.cursorColumn, 3);
}

TEST(SessionTest, ARuntimeErrorAsAListingEntry) {
  auto session = SessionFor("A% = 1\nB% = A% / 0\n");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->ErrorListingEntry(), "");
  session->Start();
  session->RunSlice();
  EXPECT_EQ(session->ErrorListingEntry(), "Line    2 : Runtime error: Division by zero\r\n");
}

TEST(SessionTest, IntegersAreNamedAsTheProgramWritesThem) {
  auto session = SessionFor(
      "QTY% = 1\nCOUNT = QTY% + 1\nPRINT \"N%\"; N\n' TOTAL% in a comment\nREM SUM% too\nTOTAL = 2\nSUM = 3\n"
      "count% = 4\nA$ = \"x\"\nA% = 5\nN% = 6\n");
  ASSERT_TRUE(session);
  std::vector<std::string> names;
  for (const auto& [name, value] : session->VariableRows()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"QTY%", "COUNT", "N", "TOTAL", "SUM", "A%", "A$"}));
}

TEST(SessionTest, RowsOfTheViews) {
  auto session = SessionFor("N$ = \"ab\"\nSAVE_TRANSACTION(N$)\nOPEN_COM(1)\nOPEN_COM(2)\nCLOSE_COM(1)\n");
  ASSERT_TRUE(session);
  session->Start();
  session->RunSlice();
  ASSERT_EQ(session->StatusText(), "Stopped");
  EXPECT_EQ(session->VariableRows(), (std::vector<std::pair<std::string, std::string>>{{"N$", "\"ab\""}}));
  EXPECT_EQ(session->FileRows(), std::vector<std::string>{"TRANS1.TXT  1 record"});
  EXPECT_EQ(session->NotPerformedRows(), (std::vector<std::string>{"OPEN_COM (2 calls)", "CLOSE_COM (1 call)"}));
}

TEST(SessionTest, AWaitIsOwedRatherThanSatOut) {
  auto session = SessionFor("A = 1\nWAIT(60000)\nA = 2\n");
  ASSERT_TRUE(session);
  session->Start();
  session->RunSlice();  // returns at once: the minute is owed, not slept
  EXPECT_EQ(session->StatusText(), "Waiting (WAIT) at line 2");
  EXPECT_GT(session->WaitRemaining().count(), 0);
  session->RunSlice();
  EXPECT_EQ(session->VariableRows()[0].second, "1");  // nothing ran while it is owed

  PacedClock clock;
  clock.Wait(std::chrono::milliseconds(0));
  EXPECT_FALSE(clock.WaitOwed());
  EXPECT_EQ(clock.Remaining().count(), 0);
}

}  // namespace
}  // namespace zepbc::simulator
