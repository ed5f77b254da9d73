// The simulated devices seen through programs: string functions, the screen, time, the
// barcode reader, the data files, and the calls that are not performed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"
#include "simulator/support/run_source.h"

namespace zepbc::simulator {
namespace {

using testing::RunSource;
using testing::RunSetup;

// Each expression is printed by a small program that first sets S$ to "abcabc". INSTR(4, S$, "c")
// gives 6, not 3: the search starts at position 4, but the answer still counts from the start of
// the string.
TEST(StringFunctionsTest, OnATableOfValues) {
  const struct {
    const char* expression;
    const char* printed;
  } cases[] = {
      {"LEN(\"\")", "0"},          {"LEN(\"abc\")", "3"},           {"LEFT(\"abc\", 2)", "ab"},
      {"LEFT(\"abc\", 9)", "abc"}, {"RIGHT(\"abc\", 2)", "bc"},     {"RIGHT(\"abc\", 0)", ""},
      {"MID(\"abcdef\", 2, 3)", "bcd"}, {"MID(\"abcdef\", 4)", "def"}, {"MID(\"abc\", 9)", ""},
      {"INSTR(S$, \"c\")", "3"},   {"INSTR(4, S$, \"c\")", "6"},    {"INSTR(S$, \"z\")", "0"},
      {"ASC(\"A\")", "65"},        {"CHR(66)", "B"},                {"STR(-12)", "-12"},
      {"VAL(\"42\") + 1", "43"},   {"VAL(\"x\")", "0"},             {"VAL(\"2.5\") * 2", "5"},
      {"UCASE(\"aBc\")", "ABC"},   {"LCASE(\"aBc\")", "abc"},       {"HEX(255)", "FF"},
      {"OCT(8)", "10"},            {"STRING(3, \"xy\")", "xxx"},    {"STRING(2, 65)", "AA"},
      {"TRIM_LEFT(\"  a \")", "a "}, {"TRIM_RIGHT(\" a  \")", " a"}, {"ABS(-5)", "5"},
      {"SGN(-3)", "-1"},           {"SGN(0)", "0"},                 {"INT(2.7)", "2"},
      {"INT(-2.5)", "-3"},
  };
  for (const auto& c : cases) {
    // The closing semicolon keeps PRINT from ending the line, so the table holds just the text of
    // the value, even when that is empty.
    const std::string program = std::string("S$ = \"abcabc\"\nPRINT ") + c.expression + ";";
    const testing::SourceRun run = RunSource(program);
    EXPECT_EQ(run.Transcript(), c.printed) << c.expression << " " << run.Error();
  }
}

TEST(ScreenTest, LocateClsAndWrapping) {
  // X and Y are read straight after "at 2,3" is written from column 3 without a line end, so the
  // cursor is at column 9 of row 2 and the last PRINT shows 92. "wrap" starts at column 18 of 20:
  // "wra" fills the row and "p" goes to the start of the next.
  const testing::SourceRun run = RunSource(
      "PRINT \"gone\"\nCLS\nLOCATE 2, 3\nPRINT \"at 2,3\";\nX = CURSOR_X\nY = CURSOR_Y\n"
      "LOCATE 4, 18\nPRINT \"wrap\"\nLOCATE 8, 1\nPRINT \"last\"\nPRINT X; Y;");
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  // Birch's screen: 20 columns, 8 rows; the last PRINT scrolled everything up by one row.
  EXPECT_EQ(run.machine->devices().screen.Text(), "  at 2,3\n\n                 wra\np\n\n\nlast\n92\n");
}

TEST(ScreenTest, ModelSizesAreSettable) {
  EXPECT_EQ(ScreenOf(language::TargetTerminal::kBirch), (ScreenSize{20, 8}));
  Screen screen(ScreenSize{5, 2});
  // "abcde" fills row 1 and "fg" goes to row 2. The line end there scrolls "abcde" away, which
  // leaves "fg" above "xy".
  screen.Write("abcdefg\r\nxy");
  EXPECT_EQ(screen.Text(), "fg\nxy\n");
  screen.Locate(9, 9);  // clamped
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 5);
}

// WAIT takes milliseconds and TIMER counts whole seconds, so after WAIT(2500) the earlier reading
// minus the present one is -2. The date printed with 5 is a Friday. DATE and TIME can also be
// assigned, and later reads go on from the assigned values.
TEST(ClockTest, WaitTimerDateAndTimeUseTheVirtualClock) {
  const testing::SourceRun run = RunSource(
      "T& = TIMER\nWAIT(2500)\nD& = T& - TIMER\nPRINT D&\nPRINT DATE; \" \"; TIME; \" \"; DAY_OF_WEEK\n"
      "DATE = \"2027/01/02\"\nTIME = \"23:59:58\"\nPRINT DATE; \" \"; TIME");
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  EXPECT_EQ(run.Transcript(), "-2\n2026/12/18 09:30:02 5\n2027/01/02 23:59:58\n");
}

TEST(ReaderTest, ScansComeFromTheInputAndOnReaderCallsItsHandler) {
  RunSetup setup;
  // Lines marked scan feed reader 1 and lines marked rfid feed reader 2, each in its own order.
  // The calls therefore give 111, AB and 222, and the fourth finds nothing left for reader 1 and
  // gives an empty string.
  setup.input = "scan:111\nrfid:AB\nscan:222\n";
  const testing::SourceRun polled = RunSource(
      "PRINT GET_READER_DATA(1); \",\"; GET_READER_DATA(2); \",\"; GET_READER_DATA(1); \",\"; GET_READER_DATA(1)", setup);
  EXPECT_EQ(polled.Transcript(), "111,AB,222,\n");

  // N rises only in the handler GOT, so the empty WHILE loop ends only if the handler has run
  // twice. The STOP before the label keeps the main program from falling into the handler.
  setup.input = "scan:A1\nscan:B2\n";
  const testing::SourceRun trapped = RunSource(
      "N = 0\nON READER(1) GOSUB GOT\nWHILE N < 2\nWEND\nPRINT \"done\"\nSTOP\nGOT:\nPRINT GET_READER_DATA(1)\nN = N + 1\nRETURN",
      setup);
  ASSERT_EQ(trapped.status, RunStatus::kStopped) << trapped.Error();
  EXPECT_EQ(trapped.Transcript(), "A1\nB2\ndone\n");
}

// Repeated calls of one keyword share an entry and add to its count, and entries stand in the
// order of first use. READ_COM gives an empty string, of length 0, and GET_CTS gives 0, hence
// "00". BEEP goes to the device log instead, so three entries remain.
TEST(NotPerformedTest, CallsAreRecordedOncePerKeywordAndGiveEmptyResults) {
  const testing::SourceRun run = RunSource(
      "OPEN_COM(1)\nOPEN_COM(2)\nA$ = READ_COM(1)\nB = GET_CTS(1)\nBEEP(100, 10)\nPRINT LEN(A$); B");
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  EXPECT_EQ(run.Transcript(), "00\n");
  ASSERT_EQ(run.machine->notPerformed().size(), 3u);
  EXPECT_EQ(run.machine->notPerformed()[0].name, "OPEN_COM");
  EXPECT_EQ(run.machine->notPerformed()[0].calls, 2);
  EXPECT_EQ(run.machine->notPerformed()[1].name, "READ_COM");
  EXPECT_EQ(run.machine->notPerformed()[2].name, "GET_CTS");
  EXPECT_EQ(run.machine->devices().deviceLog, std::vector<std::string>{"BEEP(100, 10)"});
}

TEST(RunControlTest, InputWaitsAndGoesOnWhenALineArrives) {
  testing::SourceRun run = RunSource("PRINT \"?\"\nINPUT A$\nPRINT A$");
  ASSERT_EQ(run.status, RunStatus::kWaitingForInput);
  EXPECT_EQ(run.machine->CurrentSourceLine(), 2);
  run.machine->devices().input.AddKeys("hi\r");
  EXPECT_EQ(run.machine->Run(1000), RunStatus::kStopped);
  EXPECT_EQ(run.Transcript(), "?\nhi\n");
}

TEST(RunControlTest, StepLimitAndStepLine) {
  RunSetup setup;
  setup.maxSteps = 1000;
  testing::SourceRun run = RunSource("A = 0\nAGAIN:\nA = A + 1\nGOTO AGAIN", setup);
  EXPECT_EQ(run.status, RunStatus::kReady);
  // The budget is looked at where a line starts: the run ends at the first line start from
  // the 1000th element on (the longest line here has 6 elements), with every element counted.
  EXPECT_GE(run.machine->steps(), 1000u);
  EXPECT_LT(run.machine->steps(), 1006u);
  const std::uint64_t before = run.machine->steps();
  EXPECT_EQ(run.machine->Run(1), RunStatus::kReady);
  EXPECT_GE(run.machine->steps() - before, 1u);  // one more line, whole
  EXPECT_LE(run.machine->steps() - before, 6u);

  // One step runs the first line to its end; then each step goes to the next line.
  RunSetup oneStep;
  oneStep.maxSteps = 1;
  testing::SourceRun stepped = RunSource("A = 1\nB = 2\nPRINT A + B", oneStep);
  EXPECT_EQ(stepped.machine->CurrentSourceLine(), 2);
  std::vector<int> lines;
  while (stepped.machine->StepLine(1000) == RunStatus::kReady) lines.push_back(stepped.machine->CurrentSourceLine());
  EXPECT_EQ(lines, (std::vector<int>{3, 4}));
  EXPECT_EQ(stepped.machine->status(), RunStatus::kStopped);
}

// Elements that run as one instruction still count one step each, as they do one by one: a
// FOR loop that never runs takes 9 elements, and each turn 11 more (5 for the test that goes
// on, 6 for the NEXT, which runs as one).
TEST(RunControlTest, EveryElementIsAStepAlsoWhereElementsRunAsOne) {
  EXPECT_EQ(RunSource("FOR I = 1 TO 0\nNEXT").machine->steps(), 9u);
  const testing::SourceRun run = RunSource("FOR I = 1 TO 3\nNEXT");
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  EXPECT_EQ(run.machine->steps(), 9u + 3 * 11);

  // The NEXT that overflows names its own line.
  EXPECT_EQ(RunSource("FOR I = 32760 TO 32767\nNEXT").Error(), "Overflow at line 2");
}

// Variables are listed by type and not by first use: NAME$ is assigned before P& but is shown
// after it. DIM G(2) has the elements 1 and 2, so the untouched G(1) shows as 0 beside the 7.
TEST(VariablesTest, ShownBySourceNames) {
  const testing::SourceRun run = RunSource("DIM G(2)\nCOUNT = 3\nNAME$ = \"x\"\nG(2) = 7\nP& = 70000");
  ASSERT_EQ(run.status, RunStatus::kStopped);
  std::vector<std::string> shown;
  for (const NamedVariable& variable : run.compiled.variables) shown.push_back(variable.name + " = " + ShowValue(*run.machine, variable));
  EXPECT_EQ(shown, (std::vector<std::string>{"G = 0, 7", "COUNT = 3", "P& = 70000", "NAME$ = \"x\""}));
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: two runs of the suite at once (two builds) never share one.
    folder_ = zepbc::testing::MakeTempFolder("zepbc-sim-");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // DBF file 1 in the folder, holding `bytes`: 10-byte records, key 1 = bytes 1..4 (the item code).
  RunSetup WithDbfFile(const std::string& bytes) const {
    std::ofstream(folder_ / "DBF1.DAT", std::ios::binary) << bytes;
    RunSetup setup;
    setup.files.dbf[0] = DbfLayout{10, {settings::IndexKey{1, 4}}};
    setup.folder = folder_;
    return setup;
  }
  std::filesystem::path folder_;
};

TEST_F(FilesTest, DbfLookupProgram) {
  RunSetup setup = WithDbfFile("A001apple B002pear  C003plum  ");
  setup.input = "B002\nZ999\n";
  const testing::SourceRun run = RunSource(
      "FOR K = 1 TO 2\nINPUT CODE$\nIF FIND_RECORD(1, 1, CODE$) = 1 THEN\nPRINT MID(GET_RECORD(1), 5); GET_RECORD_NUMBER(1)\n"
      "ELSE\nPRINT \"none\"; GET_FILE_ERROR\nEND IF\nNEXT\nADD_RECORD(1, \"D004fig\")\nPRINT RECORD_COUNT(1)\n"
      "MOVE_TO(1, 1)\nDEL_RECORD(1)\nPRINT GET_RECORD(1)",
      setup);
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  EXPECT_EQ(run.Transcript(), "pear  2\nnone3\n4\nB002pear  \n");
  EXPECT_EQ(Read(folder_ / "DBF1.DAT"), "B002pear  C003plum  D004fig   ");
}

// Bytes that make no whole record would be dropped by the next write: the machine does not
// start, and the file stays as it was.
TEST_F(FilesTest, ADbfFileOfNoWholeNumberOfRecordsIsNotRun) {
  const testing::SourceRun run = RunSource("ADD_RECORD(1, \"C003plum\")", WithDbfFile("A001apple B002pe"));
  EXPECT_EQ(run.status, RunStatus::kError);
  EXPECT_EQ(run.machine->error(), (folder_ / "DBF1.DAT").string() + " is 16 bytes, not a whole number of 10-byte records");
  EXPECT_EQ(Read(folder_ / "DBF1.DAT"), "A001apple B002pe");
}

// A failed file call does not stop the program; it leaves a code for GET_FILE_ERROR. The printed
// values run together: "10" is error 1 and then a count of 0, while "01" is no error and one saved
// transaction.
TEST(FileErrorsTest, CallsOnFilesThatAreNotThereSetTheErrorAndGoOn) {
  const struct {
    const char* program;
    const char* printed;
  } cases[] = {
      {"ADD_RECORD(1, \"x\")\nPRINT GET_FILE_ERROR; RECORD_COUNT(1)", "10"},  // DBF 1 is not set up
      {"PRINT GET_TRANSACTION_DATA(3); GET_FILE_ERROR", "2"},
      {"SAVE_TRANSACTION_EX(7, \"x\")\nPRINT GET_FILE_ERROR", "1"},
      {"SAVE_TRANSACTION(\"x\")\nPRINT GET_FILE_ERROR; TRANSACTION_COUNT", "01"},
  };
  for (const auto& c : cases) {
    const testing::SourceRun run = RunSource(c.program);
    EXPECT_EQ(run.status, RunStatus::kStopped) << c.program << run.Error();
    EXPECT_EQ(run.Transcript(), std::string(c.printed) + "\n") << c.program;
  }
}

TEST(FileErrorsTest, AFileHoldsAtMost65535Records) {
  RunSetup setup;
  // The loops try 3 * 22000 = 66000 saves, which needs a high step limit. They are nested because
  // an integer loop variable cannot pass 32767.
  setup.maxSteps = 5'000'000;
  const testing::SourceRun run = RunSource(
      "FOR I = 1 TO 3\nFOR J = 1 TO 22000\nSAVE_TRANSACTION(\"x\")\nNEXT\nNEXT\nPRINT GET_FILE_ERROR; TRANSACTION_COUNT\n"
      "SAVE_TRANSACTION(\"y\")\nPRINT GET_FILE_ERROR",
      setup);
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  // The first 65535 saves succeed and the other 465 fail with error 5, so the first line is the
  // error followed by the count. One more save meets the same error.
  EXPECT_EQ(run.Transcript(), "565535\n5\n");
}

TEST_F(FilesTest, TransactionProgram) {
  RunSetup setup;
  setup.folder = folder_;
  setup.files.transactionLengths[1] = 4;  // file 2 has fixed-length records
  const testing::SourceRun run = RunSource(
      "SAVE_TRANSACTION(\"first\")\nSAVE_TRANSACTION(\"second\")\nSAVE_TRANSACTION_EX(2, \"ab\")\n"
      "SAVE_TRANSACTION_EX(2, \"abcdef\")\nUPDATE_TRANSACTION(1, \"one\")\nPRINT TRANSACTION_COUNT; "
      "TRANSACTION_COUNT_EX(2)\nPRINT GET_TRANSACTION_DATA(1); \"/\"; GET_TRANSACTION_DATA_EX(2, 1); \"/\"\n"
      "DEL_TRANSACTION_DATA(1)\nPRINT GET_TRANSACTION_DATA(1)",
      setup);
  ASSERT_EQ(run.status, RunStatus::kStopped) << run.Error();
  // The calls without EX work on file 1. There "one" replaces the longer "first", and deleting
  // record 1 moves "second" up to number 1. In file 2, "ab" is padded with spaces to four bytes
  // and "abcdef" is cut to "abcd".
  EXPECT_EQ(run.Transcript(), "22\none/ab  /\nsecond\n");
  EXPECT_EQ(Read(folder_ / "TRANS1.TXT"), "second\n");
  EXPECT_EQ(Read(folder_ / "TRANS2.TXT"), "ab  \nabcd\n");

  // A second run finds the records the first left.
  const testing::SourceRun again = RunSource("PRINT TRANSACTION_COUNT_EX(2); GET_TRANSACTION_DATA_EX(2, 2)", setup);
  EXPECT_EQ(again.Transcript(), "2abcd\n");
}

}  // namespace
}  // namespace zepbc::simulator
