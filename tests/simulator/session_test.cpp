// What a window shows of a running machine: the screen with the line being typed, a runtime
// error as a listing entry, the rows of its views, and the variables named as the program
// writes them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "compiler/work_files.h"
#include "simulator/compile_for_run.h"
#include "simulator/session.h"

namespace zepbc::simulator {
namespace {

class SessionViewsTest : public ::testing::Test {
 protected:
  // Compiles `source` and replaces the fixture's program and machine. The returned reference is
  // good only until the next Load or the end of the test, because machine_ owns the machine.
  // built_ stays filled, so a test can also look at the variables the compiler found.
  Machine& Load(std::string_view source) {
    const std::vector<std::uint8_t> text(source.begin(), source.end());
    built_ = CompileForRun(compiler::MakeWorkCopy(text), language::TargetTerminal::kBirch);
    EXPECT_TRUE(built_.program) << built_.listing;
    MachineSetup setup;
    setup.screen = ScreenOf(language::TargetTerminal::kBirch);
    setup.clock = &clock_;
    machine_ = std::make_unique<Machine>(*built_.program, setup);
    return *machine_;
  }

  // Declared before machine_, so it is destroyed after it: the machine's setup points to this
  // clock.
  VirtualClock clock_;
  ProgramToRun built_;
  std::unique_ptr<Machine> machine_;
};

TEST_F(SessionViewsTest, TypedInputIsEchoedAtTheCursor) {
  Machine& machine = Load("PRINT \"Qty\";\nINPUT Q\nPRINT Q * 2\n");
  EXPECT_FALSE(ShowScreen(machine).cursorShown);  // no cursor before INPUT waits
  // Runs up to the INPUT, which then waits because no key has been added yet.
  machine.Run(1000);
  struct Case {
    const char* keys;  // added to what was typed before
    const char* row1;
    int cursorColumn;
  };
  // The keys add up from row to row, so the order of the rows matters. The column is one past the
  // shown text: "Qty" fills columns 1 to 3 and leaves the cursor at 4, and the semicolon after
  // PRINT keeps the input on the same row.
  const Case cases[] = {
      {"", "Qty", 4},
      {"1", "Qty1", 5},
      {"7\b", "Qty1", 5},   // a backspace takes back its key on the screen too
      {"\b\b", "Qty", 4},   // and one more than was typed takes back nothing
      {"4", "Qty4", 5},
  };
  for (const Case& c : cases) {
    machine.devices().input.AddKeys(c.keys);
    machine.Run(1000);
    const ShownScreen shown = ShowScreen(machine);
    // rows counts from 0 while cursorRow and RowText count from 1, so rows[0] is the screen's row
    // 1.
    EXPECT_EQ(shown.rows[0], c.row1) << c.keys;
    EXPECT_EQ(shown.cursorRow, 1) << c.keys;
    EXPECT_EQ(shown.cursorColumn, c.cursorColumn) << c.keys;
    EXPECT_TRUE(shown.cursorShown) << c.keys;
  }
  EXPECT_EQ(machine.devices().screen.RowText(1), "Qty");  // the echo is not the program's output
  // Only the carriage return completes the line. What is left of the typed keys is 4, so the
  // program goes on to print 4 * 2 = 8 and the echo becomes part of the screen.
  machine.devices().input.AddKeys("\r");
  machine.Run(1000);
  const ShownScreen shown = ShowScreen(machine);
  EXPECT_EQ(shown.rows[0], "Qty4");
  EXPECT_EQ(shown.rows[1], "8");
  EXPECT_FALSE(shown.cursorShown);
}

TEST_F(SessionViewsTest, AnEchoLongerThanTheRowWrapsAsTheLineWill) {
  Machine& machine = Load("INPUT A$\n");
  machine.Run(1000);
  machine.devices().input.AddKeys("ABCDEFGHIJKLMNOPQRSTUV");  // 22 keys on 20 columns
  // The machine does not run between the keys and this call, so the echo is worked out from keys
  // still waiting. A to T fill the 20 columns of row 1, U and V go to row 2, and the cursor stands
  // after them at column 3.
  const ShownScreen shown = ShowScreen(machine);
  EXPECT_EQ(shown.rows[0], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(shown.rows[1], "UV");
  EXPECT_EQ(shown.cursorRow, 2);
  EXPECT_EQ(shown.cursorColumn, 3);
}

TEST_F(SessionViewsTest, ARuntimeErrorAsAListingEntryAndAsText) {
  Machine& machine = Load("A% = 1\nB% = A% / 0\n");
  // Both texts are empty as long as no error has occurred, so a caller can test for an error by
  // the empty string.
  EXPECT_EQ(ErrorListingEntry(machine), "");
  EXPECT_EQ(RuntimeErrorText(machine), "");
  machine.Run(1000);
  EXPECT_EQ(ErrorListingEntry(machine), "Line    2 : Runtime error: Division by zero\r\n");
  EXPECT_EQ(RuntimeErrorText(machine), "Runtime error: Division by zero at line 2");
}

// The run never started: no line failed, and the failure names the file.
TEST_F(SessionViewsTest, DataFilesThatCannotBeLoadedAreShownWithoutALine) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zepbc-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A folder left behind by an earlier run with the same seed would add its own files to this one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The first record is "A001apple " with its closing space, 10 bytes; "B002pe" adds only 6, which
  // gives the 16 bytes named in the failure.
  std::ofstream(folder / "DBF1.DAT", std::ios::binary) << "A001apple B002pe";  // no whole number of 10-byte records
  const std::vector<std::uint8_t> text{'P', 'R', 'I', 'N', 'T', ' ', '1', '\n'};
  built_ = CompileForRun(compiler::MakeWorkCopy(text), language::TargetTerminal::kBirch);
  ASSERT_TRUE(built_.program) << built_.listing;
  MachineSetup setup;
  setup.screen = ScreenOf(language::TargetTerminal::kBirch);
  setup.clock = &clock_;
  setup.files.dbf[0] = DbfLayout{10, {settings::IndexKey{1, 4}}};
  setup.folder = folder;
  // Built here rather than through Load, which sets neither file layouts nor a folder. The files
  // are read during construction, so the error is there before the first Run.
  Machine machine(*built_.program, setup);
  const std::string failure = (folder / "DBF1.DAT").string() + " is 16 bytes, not a whole number of 10-byte records";
  EXPECT_EQ(machine.status(), RunStatus::kError);
  EXPECT_EQ(RuntimeErrorText(machine), failure);
  EXPECT_EQ(ErrorListingEntry(machine), failure + "\r\n");
  machine.Run(1000);  // it does not start
  EXPECT_EQ(RuntimeErrorText(machine), failure);
  // PRINT 1 would have left a 1 on this row had the program started.
  EXPECT_EQ(machine.devices().screen.RowText(1), "");
  std::filesystem::remove_all(folder);
}

TEST_F(SessionViewsTest, IntegersAreNamedAsTheProgramWritesThem) {
  // The first use in code decides the name: COUNT stays without its sign although count% follows,
  // and N although N% follows. The N% inside the string, TOTAL% in the comment and SUM% after REM
  // do not count as uses.
  Load("QTY% = 1\nCOUNT = QTY% + 1\nPRINT \"N%\"; N\n' TOTAL% in a comment\nREM SUM% too\nTOTAL = 2\nSUM = 3\n"
       "count% = 4\nA$ = \"x\"\nA% = 5\nN% = 6\n");
  std::vector<std::string> names;
  for (const NamedVariable& variable : built_.variables) names.push_back(variable.name);
  // Integers come first in order of first use, then strings, so A% precedes A$ although the
  // program assigns A$ earlier.
  EXPECT_EQ(names, (std::vector<std::string>{"QTY%", "COUNT", "N", "TOTAL", "SUM", "A%", "A$"}));
}

TEST_F(SessionViewsTest, RowsOfTheViews) {
  Machine& machine = Load("N$ = \"ab\"\nSAVE_TRANSACTION(N$)\nOPEN_COM(1)\nOPEN_COM(2)\nCLOSE_COM(1)\n");
  ASSERT_EQ(machine.Run(1000), RunStatus::kStopped);
  EXPECT_EQ(FileRows(machine), std::vector<std::string>{"TRANS1.TXT  1 record"});
  // Calls of the same built-in share one row with their count, in the order of the first call, and
  // the noun follows the number.
  EXPECT_EQ(NotPerformedRows(machine), (std::vector<std::string>{"OPEN_COM (2 calls)", "CLOSE_COM (1 call)"}));
}

TEST(PacedClockTest, AWaitIsOwedRatherThanSatOut) {
  PacedClock clock;
  clock.Wait(std::chrono::milliseconds(60000));
  EXPECT_TRUE(clock.WaitOwed());
  EXPECT_GT(clock.Remaining().count(), 59000);
  // A new wait replaces the one still owed instead of adding to it: 0 after 60000 leaves nothing,
  // where a sum would leave almost a minute.
  clock.Wait(std::chrono::milliseconds(0));
  EXPECT_FALSE(clock.WaitOwed());
  EXPECT_EQ(clock.Remaining().count(), 0);
}

}  // namespace
}  // namespace zepbc::simulator
