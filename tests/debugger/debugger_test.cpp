// The debugger core without a protocol: where breakpoints land and stop, how steps move
// through GOSUB and SUB frames, what the scopes show, and expressions of the dialect on the
// program's storage.

#include <gtest/gtest.h>

#include "debugger/debugger.h"
#include "simulator/clock.h"

namespace zepbc::debugger {
namespace {

using simulator::MachineSetup;

// Load has to come first in a test, since the other helpers go through debugger_, which is null
// until then. clock_ is declared before debugger_ and so outlives it; the setup given to the
// debugger holds the clock's address.
class DebuggerTest : public ::testing::Test {
 protected:
  Debugger& Load(std::string_view source) {
    const std::vector<std::uint8_t> bytes(source.begin(), source.end());
    base::Result<DebugProgram, ProgramFailure> program = CompileForDebug(bytes, language::TargetTerminal::kBirch);
    if (!program.ok()) ADD_FAILURE() << program.failure().message;
    MachineSetup setup;
    setup.clock = &clock_;
    debugger_ = std::make_unique<Debugger>(std::move(program).value(), std::move(setup));
    return *debugger_;
  }
  // Runs until it stops, waits or finishes; everything it produced.
  Progress RunToStop() {
    Progress all;
    // The cap on slices makes a program that neither stops nor ends come back after 1000 of them
    // with no stop and no exit, so the test fails instead of hanging.
    for (int slice = 0; slice < 1000 && debugger_->state() == DebugState::kRunning; ++slice) {
      Progress progress = debugger_->Advance(10'000);
      all.output += progress.output;
      all.logs.insert(all.logs.end(), progress.logs.begin(), progress.logs.end());
      if (progress.stop) all.stop = progress.stop;
      if (progress.exit) all.exit = progress.exit;
      all.startedWaiting = all.startedWaiting || progress.startedWaiting;
    }
    return all;
  }
  // Gives a failure as text with "error: " in front, so that tables of cases can hold values and
  // errors in the same column.
  std::string Value(std::string_view expression) {
    base::Result<Evaluation> value = debugger_->Evaluate(expression);
    return value.ok() ? value->shown : "error: " + value.message();
  }

  simulator::VirtualClock clock_;
  std::unique_ptr<Debugger> debugger_;
};

constexpr std::string_view kLoop =
    "' counting\n"        // 1
    "TOTAL& = 0\n"        // 2
    "\n"                  // 3
    "FOR I = 1 TO 5\n"    // 4
    "  TOTAL& = TOTAL& + I\n"  // 5
    "NEXT\n"              // 6
    "PRINT TOTAL&\n";     // 7

TEST_F(DebuggerTest, BreakpointsMoveToTheLineWhereCodeStarts) {
  Debugger& debugger = Load(kLoop);
  const std::vector<Breakpoint> set = debugger.SetBreakpoints({{.line = 1}, {.line = 3}, {.line = 5}, {.line = 99}});
  ASSERT_EQ(set.size(), 4u);
  EXPECT_TRUE(set[0].verified);
  EXPECT_EQ(set[0].line, 2);
  EXPECT_EQ(set[1].line, 4);
  EXPECT_EQ(set[2].line, 5);
  EXPECT_FALSE(set[3].verified);
  EXPECT_NE(set[0].id, set[1].id);
}

TEST_F(DebuggerTest, ABreakpointStopsEachTimeAndTheRunEndsAsRunWould) {
  Debugger& debugger = Load(kLoop);
  debugger.SetBreakpoints({{.line = 5}});
  debugger.Continue();
  for (int i = 1; i <= 5; ++i) {
    const Progress progress = RunToStop();
    ASSERT_TRUE(progress.stop) << i;
    EXPECT_EQ(progress.stop->reason, StopReason::kBreakpoint);
    EXPECT_EQ(progress.stop->line, 5);
    EXPECT_EQ(Value("I"), std::to_string(i));
    debugger.Continue();
  }
  const Progress end = RunToStop();
  EXPECT_FALSE(end.stop);
  ASSERT_TRUE(end.exit);
  EXPECT_EQ(end.exit->status, 0);
  EXPECT_EQ(end.output, "15\n");
}

TEST_F(DebuggerTest, ABreakpointOnTheFirstLineStopsBeforeIt) {
  Debugger& debugger = Load("A = 1\nA = 2\n");
  debugger.SetBreakpoints({{.line = 1}});
  debugger.Continue();
  const Progress progress = RunToStop();
  ASSERT_TRUE(progress.stop);
  EXPECT_EQ(progress.stop->line, 1);
  // A is still 0 because the stop comes before A = 1 has run.
  EXPECT_EQ(Value("A"), "0");
}

TEST_F(DebuggerTest, ConditionsHitCountsAndLogPoints) {
  Debugger& debugger = Load(kLoop);
  debugger.SetBreakpoints({{.line = 5, .condition = "I > 2 AND TOTAL& < 100", .hitCondition = "2"},
                           {.line = 6, .logMessage = "I={I} total {TOTAL&} {{x}}"}});
  debugger.Continue();
  Progress progress = RunToStop();
  ASSERT_TRUE(progress.stop);
  EXPECT_EQ(Value("I"), "4");  // the condition held at 3 and 4; the second hit stops
  EXPECT_EQ(progress.logs, (std::vector<std::string>{"I=1 total 1 {x}", "I=2 total 3 {x}", "I=3 total 6 {x}"}));
}

TEST_F(DebuggerTest, AConditionThatFailsToRunStopsAndSaysWhy) {
  Debugger& debugger = Load(kLoop);
  // The condition is well formed, so the breakpoint is verified; it fails only when it runs. On
  // the first pass I - 1 is 0, and the run stops there with the reason in the logs instead of
  // taking the failure for false.
  ASSERT_TRUE(debugger.SetBreakpoints({{.line = 5, .condition = "TOTAL& / (I - 1) > 2"}}).at(0).verified);
  debugger.Continue();
  const Progress progress = RunToStop();
  ASSERT_TRUE(progress.stop);
  EXPECT_EQ(progress.logs, (std::vector<std::string>{
                               "The condition TOTAL& / (I - 1) > 2 of the breakpoint at line 5 failed: Division by zero"}));
}

TEST_F(DebuggerTest, BadConditionsHitCountsAndLogMessagesAreNotVerified) {
  Debugger& debugger = Load(kLoop);
  // Each is refused when it is set, before anything runs: a hit count that is no number, an
  // unclosed brace, a remainder by 0, an unfinished expression and an unknown name. The answer
  // keeps the order of the requests, so set[3] and set[4] are the two conditions.
  const std::vector<Breakpoint> set =
      debugger.SetBreakpoints({{.line = 5, .hitCondition = "often"}, {.line = 5, .logMessage = "{I"}, {.line = 5, .hitCondition = "% 0"},
                               {.line = 5, .condition = "I +"}, {.line = 5, .condition = "NOSUCH > 1"}});
  EXPECT_EQ(set[3].message, "Condition: Not a numeric expression.");
  EXPECT_EQ(set[4].message, "Condition: No variable NOSUCH in the program.");
  for (const Breakpoint& breakpoint : set) {
    EXPECT_FALSE(breakpoint.verified);
    EXPECT_FALSE(breakpoint.message.empty());
  }
}

constexpr std::string_view kCalls =
    "COUNT = 0\n"             // 1
    "GOSUB SHOW\n"            // 2
    "COUNT = COUNT + 1\n"     // 3
    "GOSUB 900\n"             // 4
    "GOTO FINISHED\n"         // 5
    "SUB SHOW\n"              // 6
    "  GOSUB 900\n"           // 7
    "  COUNT = COUNT + 10\n"  // 8
    "END SUB\n"               // 9
    "900 COUNT = COUNT + 100\n"  // 10
    "RETURN\n"                // 11
    "FINISHED:\n"             // 12
    "PRINT COUNT\n";          // 13

TEST_F(DebuggerTest, StepsGoOverIntoAndOutOfSubroutines) {
  Debugger& debugger = Load(kCalls);
  debugger.StopOnEntry();
  EXPECT_EQ(debugger.CurrentLine(), 1);
  // Takes the step to make as a member pointer and gives the line it ended on. The checks are
  // EXPECT because an ASSERT returns without a value, which a lambda that returns a line cannot
  // do.
  const auto step = [&](void (Debugger::*how)()) {
    (debugger.*how)();
    const Progress progress = RunToStop();
    EXPECT_TRUE(progress.stop);
    if (progress.stop) {
      EXPECT_EQ(progress.stop->reason, StopReason::kStep);
    }
    return debugger.CurrentLine();
  };
  EXPECT_EQ(step(&Debugger::Next), 2);
  EXPECT_EQ(step(&Debugger::StepIn), 7);
  const std::vector<Frame> frames = debugger.StackTrace();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].name, "SHOW");
  EXPECT_EQ(frames[0].line, 7);
  EXPECT_EQ(frames[1].name, "main program");
  EXPECT_EQ(frames[1].line, 2);
  EXPECT_EQ(step(&Debugger::StepIn), 10);
  EXPECT_EQ(debugger.StackTrace().size(), 3u);
  EXPECT_EQ(debugger.StackTrace()[0].name, "900");
  EXPECT_EQ(step(&Debugger::StepOut), 8);
  EXPECT_EQ(Value("COUNT"), "100");
  EXPECT_EQ(step(&Debugger::StepOut), 3);
  EXPECT_EQ(Value("COUNT"), "110");
  EXPECT_EQ(step(&Debugger::Next), 4);
  EXPECT_EQ(step(&Debugger::Next), 5);
  EXPECT_EQ(Value("COUNT"), "211");
  EXPECT_EQ(step(&Debugger::Next), 13);
}

TEST_F(DebuggerTest, ARuntimeErrorStopsWithItsMessageThenEndsTheRun) {
  Debugger& debugger = Load("A = 1\nB = A / 0\nPRINT B\n");
  debugger.Continue();
  Progress progress = RunToStop();
  ASSERT_TRUE(progress.stop);
  // The error first gives a stop with no end of the run, so the variables can be looked at; only
  // the next Continue brings the exit with status 1 and the report.
  EXPECT_EQ(progress.stop->reason, StopReason::kException);
  EXPECT_EQ(progress.stop->text, "Division by zero");
  EXPECT_EQ(progress.stop->line, 2);
  debugger.Continue();
  progress = RunToStop();
  ASSERT_TRUE(progress.exit);
  EXPECT_EQ(progress.exit->status, 1);
  EXPECT_EQ(progress.exit->report, "Runtime error: Division by zero at line 2\n");
}

TEST_F(DebuggerTest, WithoutExceptionStopsAnErrorEndsTheRun) {
  Debugger& debugger = Load("B = 1 / 0\n");
  debugger.SetStopOnRuntimeErrors(false);
  debugger.Continue();
  const Progress progress = RunToStop();
  EXPECT_FALSE(progress.stop);
  ASSERT_TRUE(progress.exit);
  EXPECT_EQ(progress.exit->status, 1);
}

TEST_F(DebuggerTest, InputWaitsForALineThenGoesOn) {
  Debugger& debugger = Load("INPUT N$\nPRINT \"got \"; N$\n");
  debugger.Continue();
  Progress progress = RunToStop();
  EXPECT_TRUE(progress.startedWaiting);
  EXPECT_EQ(debugger.state(), DebugState::kWaitingForInput);
  // Pause gives its stop at once, without another slice. The input added while paused is kept, and
  // the INPUT takes it as its line once the run goes on.
  progress = debugger.Pause();
  ASSERT_TRUE(progress.stop);
  EXPECT_EQ(progress.stop->reason, StopReason::kPause);
  debugger.AddInput("abc");
  debugger.Continue();
  progress = RunToStop();
  ASSERT_TRUE(progress.exit);
  EXPECT_EQ(progress.output, "got abc\n");
}

TEST_F(DebuggerTest, PauseStopsARunningLoop) {
  Debugger& debugger = Load("AGAIN:\nN& = N& + 1\nGOTO AGAIN\n");
  debugger.Continue();
  // A single slice is used here because the loop never ends, and RunToStop would go through all
  // its slices.
  debugger.Advance(1000);
  EXPECT_EQ(debugger.state(), DebugState::kRunning);
  const Progress progress = debugger.Pause();
  ASSERT_TRUE(progress.stop);
  EXPECT_EQ(progress.stop->reason, StopReason::kPause);
  EXPECT_NE(Value("N&"), "0");
}

TEST_F(DebuggerTest, TheStepLimitEndsTheRunAsRunWould) {
  Debugger& debugger = Load("AGAIN:\nGOTO AGAIN\n");
  // The loop has no end of its own, so the limit is what ends it; status 4 keeps this apart from
  // the 1 of a runtime error.
  debugger.SetStepLimit(500);
  debugger.Continue();
  const Progress progress = RunToStop();
  ASSERT_TRUE(progress.exit);
  EXPECT_EQ(progress.exit->status, 4);
  EXPECT_EQ(progress.exit->report, "Stopped after 500 steps at line 1\n");
}

constexpr std::string_view kData =
    "DIM PRICE&(5), GRID(0 TO 2, 3), NAME$(1 TO 2)\n"
    "A = 7\n"
    "R! = 2.5\n"
    "S$ = \"hi\"\n"
    "NAME$(2) = \"pear\"\n"
    "GRID(2, 3) = 23\n"
    "PRICE&(4) = 40000\n"
    "LOCATE 2, 3\n"
    "PRINT \"screen\"\n"
    "STOP\n";

TEST_F(DebuggerTest, ScopesShowVariablesArraysAndTheScreen) {
  Debugger& debugger = Load(kData);
  debugger.SetBreakpoints({{.line = 10}});
  debugger.Continue();
  ASSERT_TRUE(RunToStop().stop);
  const std::vector<VariableView> integers = debugger.Variables(ScopeKind::kInteger);
  ASSERT_EQ(integers.size(), 2u);
  // Arrays come before plain variables. A bound given as 3 alone is shown from 1, and the count is
  // the 3 entries of one dimension, not the 9 cells of the array.
  EXPECT_EQ(integers[0].name, "GRID");
  EXPECT_EQ(integers[0].value, "(0 TO 2, 1 TO 3)");
  EXPECT_EQ(integers[0].elementCount, 3);
  EXPECT_EQ(integers[1].name, "A");
  EXPECT_EQ(integers[1].value, "7");
  EXPECT_EQ(debugger.Variables(ScopeKind::kReal).at(0).value, "2.5");
  const std::vector<VariableView> strings = debugger.Variables(ScopeKind::kString);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].value, "\"hi\"");
  const std::vector<VariableView> names = debugger.Elements("NAME$");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].name, "NAME$(2)");
  EXPECT_EQ(names[1].value, "\"pear\"");
  // With one of two subscripts given, Elements lists the row: GRID(2, 1) to GRID(2, 3).
  const std::vector<VariableView> row = debugger.Elements("GRID(2)");
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[2].name, "GRID(2, 3)");
  EXPECT_EQ(row[2].value, "23");
  // The two numbers are how many elements to skip and how many to give: past PRICE&(1) to (3),
  // then (4) and (5).
  const std::vector<VariableView> page = debugger.Elements("PRICE&", 3, 2);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].name, "PRICE&(4)");
  EXPECT_EQ(page[0].value, "40000");
  // A subscript out of range and a variable that is no array both give an empty list, not a
  // failure.
  EXPECT_TRUE(debugger.Elements("GRID(7)").empty());
  EXPECT_TRUE(debugger.Elements("A").empty());
  const std::vector<VariableView> screen = debugger.Variables(ScopeKind::kScreen);
  ASSERT_EQ(screen.size(), 8u);
  // LOCATE 2, 3 is the second row, index 1, and its third column, hence two blanks in front.
  EXPECT_EQ(screen[1].value, "  screen");
}

TEST_F(DebuggerTest, EvaluateRunsExpressionsOfTheDialect) {
  Debugger& debugger = Load(kData);
  debugger.SetBreakpoints({{.line = 10}});
  debugger.Continue();
  ASSERT_TRUE(RunToStop().stop);
  // Names are taken in either case, and a comparison that holds gives -1. Errors of running, such
  // as a subscript out of range, come back the same way as errors of writing the expression.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"A * 2 + 1", "15"},
      {"a", "7"},
      {"R! / 2", "1.25"},
      {"S$ + \"!\"", "\"hi!\""},
      {"NAME$(2)", "\"pear\""},
      {"LEN(NAME$(2)) > 3", "-1"},
      {"GRID(2, 3) + PRICE&(4)", "40023"},
      {"A / 0", "error: Division by zero"},
      {"NAME$(9)", "error: Subscript out of range"},
      {"S$ + 1", "error: Syntax error."},
      {"NOSUCH + 1", "error: No variable NOSUCH in the program."},
      {"A +", "error: Not a numeric expression."},
      {"1\nPRINT 2", "error: An expression is one line."},
  };
  for (const auto& [expression, shown] : cases) EXPECT_EQ(Value(expression), shown) << expression;
  EXPECT_EQ(Value("A"), "7");  // nothing it ran changed the program
}

TEST_F(DebuggerTest, SetVariableConvertsAndRefusesWhatAnAssignmentRefuses) {
  Debugger& debugger = Load(kData);
  debugger.SetBreakpoints({{.line = 10}});
  debugger.Continue();
  ASSERT_TRUE(RunToStop().stop);
  struct Case {
    std::string_view target, value, result;
  };
  // The rows run in order on the same program: A is 3 after the first, the two refused values
  // leave it so, and A * 4 later gives 12.
  const Case cases[] = {
      {"A", "2.5", "3"},           // reals round halves away from zero
      {"A", "40000", "error: Overflow"},
      {"A", "\"x\"", "error: Not a numeric expression."},
      {"S$", "\"new\"", "\"new\""},
      {"GRID(1, 2)", "A * 4", "12"},
      {"NAME$(3)", "\"x\"", "error: Subscript out of range"},
      {"NOSUCH", "1", "error: No variable NOSUCH in the program."},
  };
  for (const Case& c : cases) {
    base::Result<Evaluation> set = debugger.SetVariable(c.target, c.value);
    EXPECT_EQ(set.ok() ? set->shown : "error: " + set.message(), c.result) << c.target << " = " << c.value;
  }
  EXPECT_EQ(Value("A"), "3");
  EXPECT_EQ(Value("GRID(1, 2)"), "12");
  debugger.Continue();
  EXPECT_EQ(RunToStop().exit->status, 0);
}

}  // namespace
}  // namespace zepbc::debugger
