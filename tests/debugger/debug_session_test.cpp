// The run as the IDE's window drives it on the debugger: status texts and the highlighted
// line through a run, stops and their reasons, keys that let a waiting step go on, what a step
// changed in the variables and the watches, and a WAIT that does not block the caller.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "debugger/debug_session.h"

namespace zepbc::debugger {
namespace {

std::unique_ptr<DebugSession> SessionFor(std::string_view source, simulator::Clock* clock) {
  const std::vector<std::uint8_t> bytes(source.begin(), source.end());
  base::Result<DebugProgram, ProgramFailure> program = CompileForDebug(bytes, language::TargetTerminal::kBirch);
  if (!program.ok()) {
    ADD_FAILURE() << program.failure().message;
    return nullptr;
  }
  simulator::MachineSetup setup;
  setup.clock = clock;
  return std::make_unique<DebugSession>(std::move(program).value(), std::move(setup));
}

BreakpointRequest At(int line, std::string condition = {}) {
  BreakpointRequest wanted;
  wanted.line = line;
  wanted.condition = std::move(condition);
  return wanted;
}

// Runs slices until the session stops, waits or ends; the stops' listing entries in order.
std::vector<std::string> Drive(DebugSession& session) {
  std::vector<std::string> stops;
  for (int slice = 0; slice < 100 && session.running(); ++slice) {
    if (session.RunSlice().stop) stops.push_back(session.StopListingEntry());
  }
  return stops;
}

class DebugSessionTest : public ::testing::Test {
 protected:
  simulator::VirtualClock clock_;
};

// Data files that cannot be loaded stop the run before it starts: the window says the failure,
// which names the file, and no line.
TEST_F(DebugSessionTest, DataFilesThatCannotBeLoadedAreSaidWithoutALine) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zepbc-debug-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "DBF1.DAT", std::ios::binary) << "A001apple B002pe";  // no whole number of 10-byte records
  const std::string source = "PRINT 1\n";
  base::Result<DebugProgram, ProgramFailure> program =
      CompileForDebug(std::vector<std::uint8_t>(source.begin(), source.end()), language::TargetTerminal::kBirch);
  ASSERT_TRUE(program.ok());
  simulator::MachineSetup setup;
  setup.clock = &clock_;
  setup.files.dbf[0] = simulator::DbfLayout{10, {settings::IndexKey{1, 4}}};
  setup.folder = folder;
  DebugSession session(std::move(program).value(), std::move(setup));
  session.Run();
  Drive(session);
  const std::string failure = (folder / "DBF1.DAT").string() + " is 16 bytes, not a whole number of 10-byte records";
  EXPECT_EQ(session.StatusText(), failure);
  EXPECT_EQ(session.HighlightLine(), 0);
  std::filesystem::remove_all(folder);
}

TEST_F(DebugSessionTest, StatusAndHighlightFollowTheRun) {
  auto session = SessionFor("A = 1\nINPUT B\nC = A / B\nPRINT C\n", &clock_);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->StatusText(), "Paused at line 1");
  session->Run();
  EXPECT_EQ(session->StatusText(), "Running");
  EXPECT_EQ(session->HighlightLine(), 0);
  Drive(*session);
  EXPECT_EQ(session->StatusText(), "Waiting for input at line 2");
  EXPECT_EQ(session->HighlightLine(), 2);
  EXPECT_TRUE(session->started());

  session->Pause();  // while it waits for input
  EXPECT_EQ(session->StatusText(), "Paused at line 2");
  EXPECT_FALSE(session->started());
  session->AddKeys("0\r");  // typed while paused: kept for when it goes on
  EXPECT_FALSE(session->running());
  session->Run();
  EXPECT_EQ(Drive(*session), std::vector<std::string>{"Line    3 : Runtime error: Division by zero\r\n"});
  EXPECT_EQ(session->StatusText(), "Runtime error: Division by zero at line 3");
  EXPECT_EQ(session->HighlightLine(), 3);
  EXPECT_TRUE(session->stopped());  // the error stops it where it is, to be looked at

  session->Run();
  Drive(*session);
  EXPECT_TRUE(session->finished());
  EXPECT_EQ(session->StatusText(), "Runtime error: Division by zero at line 3");
  EXPECT_EQ(session->HighlightLine(), 3);
}

TEST_F(DebugSessionTest, BreakpointsAndStepsSayWhyTheyStopped) {
  auto session = SessionFor("' counts\nN = 0\nFOR I = 1 TO 3\nN = N + I\nNEXT\nPRINT N\n", &clock_);
  ASSERT_TRUE(session);
  const std::vector<Breakpoint> placed = session->SetBreakpoints({At(4, "I = 2"), At(1)});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].line, 4);
  EXPECT_EQ(placed[1].line, 2);  // the comment's breakpoint stops where code starts
  session->Run();
  EXPECT_EQ(Drive(*session), std::vector<std::string>{"Line    2 : Stopped at a breakpoint\r\n"});
  EXPECT_EQ(session->StatusText(), "Breakpoint at line 2");
  session->Run();
  EXPECT_EQ(Drive(*session), std::vector<std::string>{"Line    4 : Stopped at a breakpoint\r\n"});
  session->StepOver();
  EXPECT_EQ(Drive(*session), std::vector<std::string>{"Line    5 : Step\r\n"});
  EXPECT_EQ(session->StatusText(), "Paused at line 5");
  session->Run();
  Drive(*session);
  EXPECT_TRUE(session->finished());
  EXPECT_EQ(session->StatusText(), "Stopped");
  EXPECT_EQ(session->HighlightLine(), 0);
}

// A step onto INPUT waits for its line; the keys typed then finish the step, which stops on
// the next line instead of running on.
TEST_F(DebugSessionTest, KeysLetAWaitingStepGoOnAsAStep) {
  auto session = SessionFor("INPUT A\nB = A * 2\nC = B + 1\n", &clock_);
  ASSERT_TRUE(session);
  session->StopOnEntry();
  ASSERT_EQ(session->StatusText(), "Paused at line 1");
  session->StepOver();
  Drive(*session);
  ASSERT_EQ(session->StatusText(), "Waiting for input at line 1");
  session->AddKeys("2");
  Drive(*session);
  EXPECT_EQ(session->StatusText(), "Waiting for input at line 1");
  EXPECT_EQ(session->Screen().rows[0], "2");
  session->AddKeys("1\r");
  EXPECT_EQ(Drive(*session), std::vector<std::string>{"Line    2 : Step\r\n"});
  EXPECT_EQ(session->VariableRows()[0].value, "21");
}

TEST_F(DebugSessionTest, AStepMarksWhatItChanged) {
  auto session = SessionFor("A = 1\nB$ = \"x\"\nA = A + 1\nB$ = B$ + \"y\"\nC = 0\n", &clock_);
  ASSERT_TRUE(session);
  session->SetWatches({"A * 10", "B$ + \"!\"", "NOPE$ + 1"});
  session->StopOnEntry();
  const auto changedOf = [](const std::vector<ShownValue>& rows) {
    std::vector<std::pair<std::string, bool>> shown;
    for (const ShownValue& row : rows) shown.emplace_back(row.value, row.changed);
    return shown;
  };
  using Shown = std::vector<std::pair<std::string, bool>>;
  session->StepOver();
  Drive(*session);  // A = 1 ran
  EXPECT_EQ(changedOf(session->VariableRows()), (Shown{{"1", true}, {"0", false}, {"\"\"", false}}));
  session->StepOver();
  Drive(*session);  // B$ = "x" ran
  EXPECT_EQ(changedOf(session->VariableRows()), (Shown{{"1", false}, {"0", false}, {"\"x\"", true}}));
  const std::vector<ShownValue> watches = session->WatchRows();
  ASSERT_EQ(watches.size(), 3u);
  EXPECT_EQ(watches[0].name, "A * 10");
  EXPECT_EQ(watches[0].value, "10");
  EXPECT_FALSE(watches[0].changed);
  EXPECT_EQ(watches[1].value, "\"x!\"");
  EXPECT_TRUE(watches[1].changed);
  EXPECT_TRUE(watches[2].failed);
  EXPECT_FALSE(watches[2].value.empty());
  session->StepOver();
  Drive(*session);  // A = A + 1 ran
  EXPECT_TRUE(session->WatchRows()[0].changed);
  EXPECT_FALSE(session->WatchRows()[1].changed);
}

TEST_F(DebugSessionTest, TheCallStackShowsTheGosubFrames) {
  auto session = SessionFor("GOSUB WORK\nSTOP\nWORK:\nA = 1\nRETURN\n", &clock_);
  ASSERT_TRUE(session);
  session->SetBreakpoints({At(4)});
  session->Run();
  Drive(*session);
  const std::vector<Frame> frames = session->CallStack();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].line, 4);
  EXPECT_EQ(frames[1].name, "main program");
  EXPECT_EQ(frames[1].line, 1);
}

TEST(DebugSessionPacingTest, AWaitIsOwedRatherThanSatOut) {
  auto session = SessionFor("A = 1\nWAIT(60000)\nA = 2\n", nullptr);  // the debugger's paced clock
  ASSERT_TRUE(session);
  session->Run();
  session->RunSlice();  // returns at once: the minute is owed, not slept
  EXPECT_EQ(session->StatusText(), "Waiting (WAIT) at line 2");
  EXPECT_GT(session->WaitRemaining().count(), 0);
  session->RunSlice();
  EXPECT_EQ(session->VariableRows()[0].value, "1");  // nothing ran while it is owed
}

}  // namespace
}  // namespace zepbc::debugger
