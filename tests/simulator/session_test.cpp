// The run as a window drives it: status texts, the highlighted line, the rows of its views,
// and a WAIT that does not block the caller.

#include <gtest/gtest.h>

#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/session.h"

namespace zepbc::simulator {
namespace {

// Returns null when the source does not build, which is why each test asserts on the pointer
// before using it.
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
  // Zero means no line is highlighted, as expected between Start and the end of a slice.
  EXPECT_EQ(session->HighlightLine(), 0);
  session->RunSlice();
  EXPECT_EQ(session->StatusText(), "Waiting for input at line 2");
  EXPECT_EQ(session->HighlightLine(), 2);
  EXPECT_TRUE(session->started());
  // The answer has to be queued before the next slice, because the run is still held at INPUT and
  // needs a line to get past it.
  session->machine().devices().input.AddLine("5");
  session->RunSlice();
  EXPECT_EQ(session->StatusText(), "Runtime error: Division by zero at line 3");
  EXPECT_EQ(session->HighlightLine(), 3);
  EXPECT_TRUE(session->finished());
  EXPECT_FALSE(session->started());
}

TEST(SessionTest, RowsOfTheViews) {
  // OPEN_COM is called twice and CLOSE_COM once, so the rows must group calls by name and use both
  // the plural and the singular wording.
  auto session = SessionFor("N$ = \"ab\"\nSAVE_TRANSACTION(N$)\nOPEN_COM(1)\nOPEN_COM(2)\nCLOSE_COM(1)\n");
  ASSERT_TRUE(session);
  session->Start();
  session->RunSlice();
  ASSERT_EQ(session->StatusText(), "Stopped");
  // A string value is listed with its quotes, so the two characters ab appear as four.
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
  // Almost all of the 60000 ms is still owed here, so this slice must not reach the second
  // assignment and A stays 1.
  session->RunSlice();
  EXPECT_EQ(session->VariableRows()[0].second, "1");  // nothing ran while it is owed

  PacedClock clock;
  // A wait of zero is the lower edge: it must leave nothing owed, or a caller polling WaitOwed
  // would pause for no reason.
  clock.Wait(std::chrono::milliseconds(0));
  EXPECT_FALSE(clock.WaitOwed());
  EXPECT_EQ(clock.Remaining().count(), 0);
}

}  // namespace
}  // namespace zepbc::simulator
