// `zepbc debug` as an editor meets it: a process on pipes, spoken to in framed protocol
// messages. Every case a user meets: breakpoints, steps, variables, evaluate and setVariable,
// runtime errors, input from the console, pause, terminate and malformed requests; and with
// no breakpoint stopping it, the same transcript and exit status as `zepbc run`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "dap/support/dap_client.h"

namespace zepbc::dap::testing {
namespace {

// Drives the debugger through whole sessions and checks what comes back. A typical test writes a
// small BASIC program into its own temporary folder, launches it through a DapClient, then calls
// Configure, which sends the breakpoints before configurationDone lets the program go. From there
// it alternates between waiting for a stop and asking for frames, variables or expression values,
// and the later tests compare output, exit status and data files with a plain run. The helpers
// hold no session state: the folder is the only thing the fixture keeps, and the client lives
// inside each test, so it is gone before the folder is removed.
class DebugAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the folder unique, so tests running side by side in
    // separate processes do not overwrite each other's programs or data files.
    folder_ = std::filesystem::temp_directory_path() /
              ("zepbc_dap_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed ASSERT too, so a broken test does not leave its folder behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Returns the full path, which is what the launch arguments and the breakpoint sources need.
  // Writing the same name again replaces the old content.
  std::string Write(const std::string& name, std::string_view text) {
    const std::filesystem::path path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is handed on. Binary mode keeps line ends and bytes such as Latin-1 letters as
    // given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Sets the breakpoints of `program` (lines) and sends configurationDone.
  Json Configure(DapClient& client, const std::string& program, Json breakpoints) {
    // Breakpoints go first, so that they are in place when the program starts running. The
    // response is kept because it holds the line each breakpoint really landed on and whether it
    // was verified.
    Json set = client.Request("setBreakpoints", {{"source", {{"path", program}}}, {"breakpoints", std::move(breakpoints)}});
    // EXPECT and not ASSERT: GoogleTest's fatal assertions work only in functions that return
    // void, and this one returns the response.
    EXPECT_TRUE(client.Request("configurationDone").value("success", false));
    return set;
  }
  // Fetches the children of one reference, whether that is a scope, an array, a row of an array or
  // a data file, so nested values are read by calling it again with a child's own
  // variablesReference.
  static Json VariablesOf(DapClient& client, int reference) {
    return client.Request("variables", {{"variablesReference", reference}})["body"]["variables"];
  }
  // Gives the display text of the first variable with that name, so strings come with their
  // quotes: NAME$(2) reads as "pear" in quotes, not bare.
  static std::string ValueOf(const Json& variables, std::string_view name) {
    for (const Json& variable : variables) {
      if (variable["name"] == name) return variable["value"].get<std::string>();
    }
    // A readable marker instead of an exception: a failed comparison then names the variable that
    // was not found.
    return "<no " + std::string(name) + ">";
  }
  // Like ValueOf, but returns the whole entry, for callers that need variablesReference or
  // indexedVariables; an unknown name gives an empty object.
  static Json FindNamed(const Json& variables, std::string_view name) {
    for (const Json& variable : variables) {
      if (variable["name"] == name) return variable;
    }
    return Json::object();
  }
  // Each data file of a simulation folder with its content.
  static std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    // Keyed and sorted by file name, so two folders compare equal whatever order the file system
    // lists them in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  // Frame 0 is the innermost one, where execution stands. A frame without a line gives 0, which
  // matches no line the tests expect.
  static int TopLine(DapClient& client) {
    return client.Request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"][0].value("line", 0);
  }

  // Exists from SetUp to TearDown of one test; programs, input files and simulation folders are
  // created below it.
  std::filesystem::path folder_;
};

// Tests refer to these lines by number, so adding or removing one shifts their expectations. The
// loop adds 1 to 5, which makes the final total 15.
constexpr std::string_view kLoop =
    "' counting\n"             // 1
    "TOTAL& = 0\n"             // 2
    "\n"                       // 3
    "FOR I = 1 TO 5\n"         // 4
    "  TOTAL& = TOTAL& + I\n"  // 5
    "NEXT\n"                   // 6
    "PRINT \"total\"; TOTAL&\n";  // 7

// Asks for a blank line, a line with code and a line past the end of a seven-line program, to
// cover a moved, an exact and an unverified breakpoint in one request.
TEST_F(DebugAdapterTest, BreakpointsOnLinesWithAndWithoutCodeStopWhereCodeStarts) {
  const std::string program = Write("loop.bas", kLoop);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  const Json set = Configure(client, program, Json::array({{{"line", 3}}, {{"line", 5}}, {{"line", 40}}}));
  const Json& breakpoints = set["body"]["breakpoints"];
  ASSERT_EQ(breakpoints.size(), 3u);
  EXPECT_EQ(breakpoints[0]["line"], 4);  // the blank line moves to the FOR
  EXPECT_TRUE(breakpoints[0]["verified"]);
  EXPECT_EQ(breakpoints[1]["line"], 5);
  EXPECT_FALSE(breakpoints[2]["verified"]);
  EXPECT_TRUE(breakpoints[2].contains("message"));

  Json stop = client.WaitForStop();
  EXPECT_EQ(stop["reason"], "breakpoint");
  EXPECT_EQ(stop["hitBreakpointIds"], Json::array({breakpoints[0]["id"]}));
  EXPECT_EQ(TopLine(client), 4);
  client.Request("continue", {{"threadId", 1}});
  stop = client.WaitForStop();
  EXPECT_EQ(TopLine(client), 5);
  const Json scopes = client.Request("scopes", {{"frameId", 0}})["body"]["scopes"];
  ASSERT_EQ(scopes.size(), 6u);
  EXPECT_EQ(scopes[0]["name"], "Integer");
  EXPECT_EQ(ValueOf(VariablesOf(client, scopes[0]["variablesReference"]), "I"), "1");
  // Breakpoints removed: the run goes to its end.
  client.Request("setBreakpoints", {{"source", {{"path", program}}}, {"breakpoints", Json::array()}});
  client.Request("continue", {{"threadId", 1}});
  const std::optional<Json> exited = client.WaitForEvent("exited");
  ASSERT_TRUE(exited);
  EXPECT_EQ((*exited)["body"]["exitCode"], 0);
  EXPECT_TRUE(client.WaitForEvent("terminated"));
  // The semicolon in PRINT joins the items without a space, hence total15.
  EXPECT_EQ(client.Output("stdout"), "total15\n");
}

// The hit count counts only arrivals where the condition holds. At I = 1 it is false, I = 2 is the
// first hit and I = 3 the second, so the program stops at 3. Counting every arrival would stop it
// at 2.
TEST_F(DebugAdapterTest, AConditionAHitCountAndALogPoint) {
  const std::string program = Write("loop.bas", kLoop);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program,
            Json::array({{{"line", 5}, {"condition", "I >= 2 AND TOTAL& < 100"}, {"hitCondition", "2"}},
                         {{"line", 6}, {"logMessage", "I is {I}, total {TOTAL&}"}}}));
  client.WaitForStop();
  EXPECT_EQ(client.Request("evaluate", {{"expression", "I"}, {"context", "watch"}})["body"]["result"], "3");
  EXPECT_EQ(client.Output("console"), "I is 1, total 1\nI is 2, total 3\n");
}

constexpr std::string_view kCalls =
    "COUNT = 0\n"                // 1
    "GOSUB SHOW\n"               // 2
    "COUNT = COUNT + 1\n"        // 3
    "GOTO FINISHED\n"            // 4
    "SUB SHOW\n"                 // 5
    "  GOSUB 900\n"              // 6
    "  COUNT = COUNT + 10\n"     // 7
    "END SUB\n"                  // 8
    "900 COUNT = COUNT + 100\n"  // 9
    "RETURN\n"                   // 10
    "FINISHED:\n"                // 11
    "PRINT COUNT\n";             // 12

// Walks one path through kCalls and checks the line after each step, so the steps depend on one
// another and their order matters.
TEST_F(DebugAdapterTest, StepOverIntoAndOutOfGosubAndSub) {
  const std::string program = Write("calls.bas", kCalls);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}, {"stopOnEntry", true}}).value("success", false));
  Configure(client, program, Json::array());
  EXPECT_EQ(client.WaitForStop()["reason"], "entry");
  EXPECT_EQ(TopLine(client), 1);
  // Waits for the stop before asking for the line, because the answer to a step request only says
  // that it was accepted.
  const auto step = [&](std::string_view how) {
    EXPECT_TRUE(client.Request(how, {{"threadId", 1}}).value("success", false));
    EXPECT_EQ(client.WaitForStop()["reason"], "step");
    return TopLine(client);
  };
  EXPECT_EQ(step("next"), 2);
  EXPECT_EQ(step("stepIn"), 6);
  const Json frames = client.Request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]["name"], "SHOW");
  EXPECT_EQ(frames[1]["name"], "main program");
  // The caller's frame stays on the line of the GOSUB that is still in progress, not on the one
  // after it.
  EXPECT_EQ(frames[1]["line"], 2);
  EXPECT_EQ(frames[0]["source"]["path"], program);
  EXPECT_EQ(step("next"), 7);  // over the GOSUB 900
  EXPECT_EQ(client.Request("evaluate", {{"expression", "COUNT"}, {"context", "hover"}})["body"]["result"], "100");
  EXPECT_EQ(step("stepOut"), 3);
  EXPECT_EQ(step("next"), 4);
  EXPECT_EQ(step("next"), 12);
}

constexpr std::string_view kData =
    "DIM PRICE&(5), GRID(0 TO 2, 3), NAME$(1 TO 2)\n"
    "SMALL = 7\n"
    "NAME$(2) = \"pear\"\n"
    "GRID(2, 3) = 23\n"
    "LOCATE 2, 1\n"
    "PRINT \"on screen\"\n"
    "SAVE_TRANSACTION(\"rec one\")\n"
    "STOP\n";

// Scopes are addressed by fixed references here: 1 holds the integers, 2 the scope with PRICE&, 4
// the strings, 5 the screen and 6 the data files.
TEST_F(DebugAdapterTest, VariablesArraysTheScreenAndTheFiles) {
  const std::string program = Write("data.bas", kData);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program, Json::array({{{"line", 8}}}));
  client.WaitForStop();
  const Json integers = VariablesOf(client, 1);
  const Json grid = FindNamed(integers, "GRID");
  // A dimension given as a single number starts at 1, so GRID(0 TO 2, 3) is shown with its second
  // range as 1 TO 3.
  EXPECT_EQ(grid["value"], "(0 TO 2, 1 TO 3)");
  // The count covers the first dimension only, 0 to 2; each of those three rows expands into its
  // own elements.
  EXPECT_EQ(grid["indexedVariables"], 3);
  const Json rows = VariablesOf(client, grid["variablesReference"]);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ValueOf(VariablesOf(client, FindNamed(rows, "GRID(2)")["variablesReference"]), "GRID(2, 3)"), "23");
  const Json strings = VariablesOf(client, 4);
  const Json names = VariablesOf(client, FindNamed(strings, "NAME$")["variablesReference"]);
  EXPECT_EQ(ValueOf(names, "NAME$(2)"), "\"pear\"");
  const Json paged = client.Request("variables", {{"variablesReference", FindNamed(VariablesOf(client, 2), "PRICE&")["variablesReference"]},
                                                  {"start", 2}, {"count", 2}})["body"]["variables"];
  ASSERT_EQ(paged.size(), 2u);
  // start is a zero-based offset into the children, not a subscript: skipping two elements of an
  // array that begins at 1 gives PRICE&(3), followed by PRICE&(4).
  EXPECT_EQ(paged[0]["name"], "PRICE&(3)");
  EXPECT_EQ(ValueOf(VariablesOf(client, 5), "row 2"), "on screen");
  const Json files = VariablesOf(client, 6);
  EXPECT_EQ(ValueOf(files, "TRANS1.TXT"), "1 record");
  EXPECT_EQ(ValueOf(VariablesOf(client, FindNamed(files, "TRANS1.TXT")["variablesReference"]), "1"), "\"rec one\"");
  // A reference that was never given out must be refused, not answered with an empty list.
  EXPECT_FALSE(client.Request("variables", {{"variablesReference", 9999}}).value("success", true));
}

// Each change goes through the same conversion and bounds checks as an assignment in the program,
// and later requests see the results of earlier ones.
TEST_F(DebugAdapterTest, SetVariableConvertsAndRefusesARangeError) {
  const std::string program = Write("data.bas", kData);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program, Json::array({{{"line", 8}}}));
  client.WaitForStop();
  // SMALL is a 16-bit integer with a maximum of 32767, so 40000 does not fit.
  const Json overflow = client.Request("setVariable", {{"variablesReference", 1}, {"name", "SMALL"}, {"value", "40000"}});
  EXPECT_FALSE(overflow.value("success", true));
  EXPECT_EQ(overflow["message"], "Overflow");
  // The value is an expression and not just a literal: 2.5 * 3 is 7.5, which becomes 8 when stored
  // in an integer.
  const Json rounded = client.Request("setVariable", {{"variablesReference", 1}, {"name", "SMALL"}, {"value", "2.5 * 3"}});
  EXPECT_EQ(rounded["body"]["value"], "8");
  EXPECT_EQ(ValueOf(VariablesOf(client, 1), "SMALL"), "8");
  // An element can be set by its full name through the scope's reference, without expanding the
  // array. SMALL is 8 by now, so the result is 9.
  const Json element = client.Request("setVariable", {{"variablesReference", 1}, {"name", "GRID(0, 1)"}, {"value", "SMALL + 1"}});
  EXPECT_EQ(element["body"]["value"], "9");
  const Json outside = client.Request("setVariable", {{"variablesReference", 1}, {"name", "GRID(3, 1)"}, {"value", "1"}});
  EXPECT_EQ(outside["message"], "Subscript out of range");
  // The screen is shown as variables but cannot be changed through them.
  EXPECT_FALSE(client.Request("setVariable", {{"variablesReference", 5}, {"name", "row 1"}, {"value", "1"}}).value("success", true));
}

TEST_F(DebugAdapterTest, EvaluateExpressionsOfTheDialect) {
  const std::string program = Write("data.bas", kData);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program, Json::array({{{"line", 8}}}));
  client.WaitForStop();
  // Folds success and failure into one string, so that values and error messages are checked in
  // the same way.
  const auto evaluate = [&](std::string_view expression) {
    const Json response = client.Request("evaluate", {{"expression", expression}, {"context", "watch"}});
    return response.value("success", false) ? response["body"]["result"].get<std::string>()
                                            : "error: " + response.value("message", "");
  };
  EXPECT_EQ(evaluate("SMALL * 6"), "42");
  EXPECT_EQ(evaluate("NAME$(2) + \"s\""), "\"pears\"");
  // Comparisons give -1 for true, as is usual in BASIC; NAME$(2) is "pear", with length 4.
  EXPECT_EQ(evaluate("LEN(NAME$(2)) = 4"), "-1");
  EXPECT_EQ(evaluate("SMALL / 0"), "error: Division by zero");
  EXPECT_EQ(evaluate("SMALL +"), "error: Not a numeric expression.");
  EXPECT_EQ(evaluate("\"caf\u00e9\" + NAME$(2)"), "\"caf\u00e9pear\"");  // Latin-1 program bytes, UTF-8 on the wire
  const Json array = client.Request("evaluate", {{"expression", "GRID"}, {"context", "hover"}});
  // A whole array has no single value, so it comes with a nonzero reference through which the
  // editor can expand it.
  EXPECT_GT(array["body"].value("variablesReference", 0), 0);
}

TEST_F(DebugAdapterTest, ARuntimeErrorStopsWithItsMessageAndLine) {
  const std::string program = Write("error.bas", "A = 1\nB = 32767\nB = B + A\nPRINT B\n");
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  // Sent before configurationDone, so that the filter is active when the program starts; with it,
  // a runtime error stops the program instead of ending it at once.
  client.Request("setExceptionBreakpoints", {{"filters", Json::array({"runtime"})}});
  Configure(client, program, Json::array());
  const Json stop = client.WaitForStop();
  EXPECT_EQ(stop["reason"], "exception");
  EXPECT_EQ(stop["text"], "Overflow");
  EXPECT_EQ(stop["description"], "Runtime error: Overflow at line 3");
  EXPECT_EQ(TopLine(client), 3);
  EXPECT_EQ(client.Request("exceptionInfo", {{"threadId", 1}})["body"]["exceptionId"], "runtime");
  // The error is not skipped by continuing: the run ends with status 1, and the message goes to
  // stderr.
  client.Request("continue", {{"threadId", 1}});
  const std::optional<Json> exited = client.WaitForEvent("exited");
  ASSERT_TRUE(exited);
  EXPECT_EQ((*exited)["body"]["exitCode"], 1);
  EXPECT_EQ(client.Output("stderr"), "Runtime error: Overflow at line 3\n");
}

// The counterpart of the test above: with an empty filter list the same kind of error goes
// straight to the exited event.
TEST_F(DebugAdapterTest, WithoutTheFilterARuntimeErrorEndsTheRun) {
  const std::string program = Write("error.bas", "B = 1 / 0\n");
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  client.Request("setExceptionBreakpoints", {{"filters", Json::array()}});
  Configure(client, program, Json::array());
  const std::optional<Json> exited = client.WaitForEvent("exited");
  ASSERT_TRUE(exited);
  EXPECT_EQ((*exited)["body"]["exitCode"], 1);
}

TEST_F(DebugAdapterTest, NoDebugRunsWithoutStopping) {
  const std::string program = Write("error.bas", "A = 1\nPRINT A\nB = A / 0\n");
  DapClient client;
  // noDebug wins over stopOnEntry and over the breakpoint set below.
  ASSERT_TRUE(client.Launch({{"program", program}, {"noDebug", true}, {"stopOnEntry", true}}).value("success", false));
  Configure(client, program, Json::array({{{"line", 2}}}));
  const std::optional<Json> exited = client.WaitForEvent("exited");
  ASSERT_TRUE(exited);
  EXPECT_EQ((*exited)["body"]["exitCode"], 1);
  // The program has already ended, so no further waiting time is needed to see that it never
  // stopped.
  EXPECT_FALSE(client.WaitForEvent("stopped", std::chrono::milliseconds(0)));
  EXPECT_EQ(client.Output("stdout"), "1\n");
}

TEST_F(DebugAdapterTest, InputComesFromTheConsoleWhenNoneIsLeft) {
  const std::string program = Write("input.bas", "INPUT N$\nINPUT K\nPRINT N$; K * 2\n");
  const std::string input = Write("input.txt", "first\n");
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}, {"input", input}}).value("success", false));
  Configure(client, program, Json::array());
  // Polls the console output in pauses of 20 ms, at most 200 of them, so the test gives up after
  // about four seconds instead of hanging.
  for (int i = 0; i < 200 && client.Output("console").find("waits for input at line 2") == std::string::npos; ++i) {
    client.WaitForEvent("none", std::chrono::milliseconds(20));
  }
  EXPECT_NE(client.Output("console").find("waits for input at line 2"), std::string::npos) << client.Output("console");
  // While the program waits, a console line is taken as its input and not evaluated. K becomes 21
  // and the output is first followed by 42.
  EXPECT_TRUE(client.Request("evaluate", {{"expression", "21"}, {"context", "repl"}}).value("success", false));
  const std::optional<Json> exited = client.WaitForEvent("exited");
  ASSERT_TRUE(exited);
  EXPECT_EQ((*exited)["body"]["exitCode"], 0);
  EXPECT_EQ(client.Output("stdout"), "first42\n");
}

// A program blocked in INPUT executes no statements, so pause must be able to interrupt the wait
// itself. The top frame is then the INPUT line.
TEST_F(DebugAdapterTest, PauseStopsAProgramWaitingForInput) {
  const std::string program = Write("input.bas", "PRINT \"name?\"\nINPUT N$\nPRINT N$\n");
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program, Json::array());
  for (int i = 0; i < 200 && client.Output("console").find("waits for input") == std::string::npos; ++i) {
    client.WaitForEvent("none", std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(client.Request("pause", {{"threadId", 1}}).value("success", false));
  EXPECT_EQ(client.WaitForStop()["reason"], "pause");
  EXPECT_EQ(TopLine(client), 2);
  // The console's line is the input while it waits, and the program goes on when continued.
  client.Request("evaluate", {{"expression", "Ann"}, {"context", "repl"}});
  client.Request("continue", {{"threadId", 1}});
  ASSERT_TRUE(client.WaitForEvent("exited"));
  EXPECT_EQ(client.Output("stdout"), "name?\nAnn\n");
}

TEST_F(DebugAdapterTest, PauseStopsARunningLoopAndTerminateEndsIt) {
  const std::string program = Write("loop.bas", "AGAIN:\nN& = N& + 1\nGOTO AGAIN\n");
  DapClient client;
  // The high step limit keeps the endless loop from being ended by the limit before the pause
  // arrives.
  ASSERT_TRUE(client.Launch({{"program", program}, {"maxSteps", 1000000000}}).value("success", false));
  Configure(client, program, Json::array());
  EXPECT_TRUE(client.Request("threads")["body"]["threads"].size() == 1);  // answered while it runs
  EXPECT_TRUE(client.Request("pause", {{"threadId", 1}}).value("success", false));
  EXPECT_EQ(client.WaitForStop()["reason"], "pause");
  const int line = TopLine(client);
  // The pause can hit any point of the loop, so each of its three lines is accepted.
  EXPECT_TRUE(line >= 1 && line <= 3) << line;
  EXPECT_NE(client.Request("evaluate", {{"expression", "N&"}, {"context", "watch"}})["body"]["result"], "0");
  EXPECT_TRUE(client.Request("terminate").value("success", false));
  EXPECT_TRUE(client.WaitForEvent("terminated"));
  EXPECT_TRUE(client.Request("disconnect").value("success", false));
  EXPECT_EQ(client.WaitForExit(), 0);
}

TEST_F(DebugAdapterTest, RestartRunsTheProgramAgain) {
  const std::string program = Write("loop.bas", kLoop);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  Configure(client, program, Json::array({{{"line", 7}}}));
  client.WaitForStop();
  EXPECT_TRUE(client.Request("restart").value("success", false));
  client.WaitForStop();
  EXPECT_EQ(client.Request("evaluate", {{"expression", "TOTAL&"}, {"context", "watch"}})["body"]["result"], "15");
  EXPECT_EQ(TopLine(client), 7);
}

TEST_F(DebugAdapterTest, AnObjectProgramShowsSlotsAndTheProgramBesideIt) {
  const std::string program = Write("calls.bas", kCalls);
  const std::string object = (folder_ / "calls.zep").string();
  // The object goes next to calls.bas with the same base name, which is how the frames below can
  // point at the source text.
  ASSERT_EQ(RunZepbc({"compile", program, "-o", object}).status, 0);
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", object}}).value("success", false));
  // Breakpoints are set on the object's path, while the frames report the path of the BASIC
  // program.
  Configure(client, object, Json::array({{{"line", 10}}}));
  EXPECT_EQ(client.WaitForStop()["reason"], "breakpoint");
  const Json frames = client.Request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
  // The numbered subroutine, the SUB that called it and the main program.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0]["line"], 10);
  EXPECT_EQ(frames[0]["source"]["path"], program);
  EXPECT_EQ(ValueOf(VariablesOf(client, 1), "slot 0%"), "100");  // COUNT, after line 9
  // The object has slots instead of variable names, so COUNT cannot be evaluated although its
  // value is visible as slot 0%.
  EXPECT_FALSE(client.Request("evaluate", {{"expression", "COUNT"}, {"context", "watch"}}).value("success", true));
}

TEST_F(DebugAdapterTest, AClientThatCountsLinesFromZero) {
  const std::string program = Write("loop.bas", kLoop);
  DapClient client;
  // Sent by hand in place of Launch, because linesStartAt1 has to be set in the first request.
  // From then on line numbers are zero-based in both directions: breakpoints sent, breakpoints
  // reported and stack frames.
  client.Request("initialize", {{"adapterID", "zepbc"}, {"linesStartAt1", false}});
  ASSERT_TRUE(client.Request("launch", {{"program", program}}).value("success", false));
  const Json set = Configure(client, program, Json::array({{{"line", 2}}}));  // the blank line 3
  EXPECT_EQ(set["body"]["breakpoints"][0]["line"], 3);                         // the FOR, line 4
  client.WaitForStop();
  EXPECT_EQ(TopLine(client), 3);
}

TEST_F(DebugAdapterTest, ACompileErrorEndsTheLaunchWithTheListing) {
  const std::string program = Write("bad.bas", "A = 1\nPRINT (\n");
  DapClient client;
  // Kept without an ASSERT on success, since here the failure is the expected result. The
  // compiler's listing is both the error message and the stderr output.
  const Json launch = client.Launch({{"program", program}});
  EXPECT_FALSE(launch.value("success", true));
  const std::string listing = launch.value("message", "");
  EXPECT_NE(listing.find("Line    2 :"), std::string::npos) << listing;
  EXPECT_EQ(client.Output("stderr"), listing);
}

TEST_F(DebugAdapterTest, MalformedRequestsGetErrorsAndTheAdapterGoesOn) {
  const std::string program = Write("loop.bas", kLoop);
  DapClient client;
  EXPECT_FALSE(client.Request("threads").value("success", true));  // before initialize
  // A correct frame of five bytes whose body is not JSON, then a header block without a length,
  // then valid JSON that is not a request. The launch below succeeds only if the adapter reads on
  // correctly after all three.
  client.SendBytes("Content-Length: 5\r\n\r\nnot j");
  client.SendBytes("garbage without a header\r\n\r\n");
  client.SendBytes(base::FrameMessage(R"({"seq": 90, "type": "event"})"));
  ASSERT_TRUE(client.Launch({{"program", program}}).value("success", false));
  const struct {
    std::string_view command;
    Json arguments;
  } bad[] = {
      {"launch", {{"program", program}}},  // a second launch
      {"initialize", Json::object()},
      {"noSuchRequest", Json::object()},
      {"setBreakpoints", {{"breakpoints", "none"}}},
      {"setBreakpoints", {{"source", {{"path", program}}}, {"breakpoints", Json::array({{{"line", "five"}}})}}},
      {"variables", Json::object()},
      {"evaluate", {{"expression", 5}}},
      {"setVariable", {{"variablesReference", 1}, {"name", "TOTAL&"}}},
      {"stackTrace", {{"startFrame", -1}}},
  };
  // Each entry must get its own failure response with a message, and none may harm the session:
  // the launched program still runs to its breakpoint afterwards.
  for (const auto& [command, arguments] : bad) {
    const Json response = client.Request(command, arguments);
    EXPECT_FALSE(response.value("success", true)) << command << " " << arguments;
    EXPECT_FALSE(response.value("message", "").empty()) << command;
  }
  Configure(client, program, Json::array({{{"line", 7}}}));
  EXPECT_EQ(client.WaitForStop()["reason"], "breakpoint");
}

TEST_F(DebugAdapterTest, BadLaunchArgumentsAreRefused) {
  const std::string program = Write("loop.bas", kLoop);
  // In order: no program, a program that is not a string, a missing file, an unknown target, a
  // step limit of zero, a string for a boolean, a missing folder and a missing input file.
  const Json cases[] = {
      Json::object(),
      {{"program", 5}},
      {{"program", (folder_ / "missing.bas").string()}},
      {{"program", program}, {"target", "oak"}},
      {{"program", program}, {"maxSteps", 0}},
      {{"program", program}, {"stopOnEntry", "yes"}},
      {{"program", program}, {"folder", (folder_ / "nowhere").string()}},
      {{"program", program}, {"input", (folder_ / "none.txt").string()}},
  };
  for (const Json& arguments : cases) {
    // A fresh client for each case, so that a refusal comes from these arguments and not from an
    // earlier launch in the same session.
    DapClient client;
    const Json launch = client.Launch(arguments);
    EXPECT_FALSE(launch.value("success", true)) << arguments;
    EXPECT_FALSE(launch.value("message", "").empty()) << arguments;
  }
}

// A data file zepbc run refuses (here a link that leaves the simulation folder) ends the
// launch with the same message, before the program starts, and nothing is written through it.
TEST_F(DebugAdapterTest, DataFilesThatCannotBeUsedEndTheLaunch) {
  const std::string program = Write("data.bas", kData);
  const std::filesystem::path simulation = folder_ / "sim";
  std::filesystem::create_directories(simulation);
  Write("outside.txt", "precious\n");
  // The link target is relative to the folder holding the link, so it resolves to outside.txt, one
  // level above sim. TRANS1.TXT is the file that SAVE_TRANSACTION in kData writes to.
  std::filesystem::create_symlink("../outside.txt", simulation / "TRANS1.TXT");
  const ProcessRun run = RunZepbc({"run", "--folder", simulation.string(), program});
  ASSERT_EQ(run.status, 2);
  DapClient client;
  const Json launch = client.Launch({{"program", program}, {"folder", simulation.string()}});
  EXPECT_FALSE(launch.value("success", true));
  const std::string message = launch.value("message", "");
  EXPECT_NE(message.find("is a link that leaves the simulation folder"), std::string::npos) << message;
  // The adapter's message must appear word for word in what zepbc run printed, which ties the two
  // commands together.
  EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  EXPECT_NE(client.Output("stderr").find(message), std::string::npos);
  // Had the record been written through the link, this file would have changed.
  std::ifstream outside(folder_ / "outside.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "precious\n");
}

// The program never ends by itself, so a clean exit shows that the end of the input stops a
// program that is still running.
TEST_F(DebugAdapterTest, AClientThatGoesAwayEndsTheSession) {
  const std::string program = Write("loop.bas", "AGAIN:\nGOTO AGAIN\n");
  DapClient client;
  ASSERT_TRUE(client.Launch({{"program", program}, {"maxSteps", 1000000000}}).value("success", false));
  Configure(client, program, Json::array());
  EXPECT_EQ(client.CloseInputAndWait(), 0);
}

// The examples as `zepbc run` runs them, and under the debugger with a breakpoint whose
// condition never holds: the same transcript, the same report, the same exit status and the
// same data files.
TEST_F(DebugAdapterTest, WithNoBreakpointHitTheTranscriptIsRunsTranscript) {
  // Takes input, writes two transaction files and reads one back, so that the comparison of
  // folders has data files to compare.
  const std::string files = Write("files.bas",
                                  "INPUT N$\nSAVE_TRANSACTION(N$)\nSAVE_TRANSACTION_EX(2, N$ + \"!\")\n"
                                  "PRINT TRANSACTION_COUNT; GET_TRANSACTION_DATA(1)\n");
  const struct {
    std::string program;
    const char* input;
  } cases[] = {
      {"arrays.bas", ""},          {"counting_loops.bas", ""},      {"grading.bas", "85\n"},
      {"grading.bas", "120\n"},    {"scan_entry.bas", "A-1\n0\n3\n"}, {"subroutines.bas", ""},
      {"terminal_inventory.bas", "2\n"}, {files, "first\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Write already returned a full path for this program; the other entries are names in the
    // examples folder.
    const std::string program = c.program == files ? files : std::string(ZEPBC_EXAMPLES_DIR) + "/" + c.program;
    const std::string input = Write("input.txt", c.input);
    const std::filesystem::path runFolder = folder_ / "run", debugFolder = folder_ / "debug";
    // Emptied for every case, so that records from the previous program do not carry over into
    // this one.
    std::filesystem::remove_all(runFolder);
    std::filesystem::remove_all(debugFolder);
    std::filesystem::create_directories(runFolder);
    std::filesystem::create_directories(debugFolder);
    // The debugger below gets the same input and the same step limit, and a folder of its own, so
    // any difference comes from debugging itself.
    const ProcessRun run = RunZepbc({"run", "--input", input, "--max-steps", "200000", "--folder", runFolder.string(), program});
    DapClient client;
    ASSERT_TRUE(client.Launch({{"program", program}, {"input", input}, {"maxSteps", 200000}, {"folder", debugFolder.string()}})
                    .value("success", false));
    // The conditions are false at every arrival, so the breakpoints are evaluated but never stop
    // the program.
    Configure(client, program, Json::array({{{"line", 2}, {"condition", "1 = 0"}}, {{"line", 9}, {"condition", "1 = 0"}}}));
    const std::optional<Json> exited = client.WaitForEvent("exited");
    ASSERT_TRUE(exited);
    EXPECT_EQ((*exited)["body"]["exitCode"], run.status);
    EXPECT_EQ(client.Output("stdout"), run.out);
    EXPECT_EQ(client.Output("stderr"), run.err);
    EXPECT_FALSE(client.WaitForEvent("stopped", std::chrono::milliseconds(0)));
    EXPECT_EQ(FilesIn(debugFolder), FilesIn(runFolder));
    if (c.program == files) {
      // Guards against a comparison of two empty folders, which would pass without proving
      // anything.
      EXPECT_EQ(FilesIn(runFolder).size(), 2u);
    }
  }
}

}  // namespace
}  // namespace zepbc::dap::testing
