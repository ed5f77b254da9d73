// The program limits and the statistics report's bytes.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compile_driver.h"
#include "compiler/compile_report.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

// Each label stands on a line of its own and has its own number, L0 to L(count - 1), so the
// program declares exactly `count` different labels.
std::string Labels(int count) {
  std::string program;
  for (int i = 0; i < count; ++i) program += "L" + std::to_string(i) + ":\n";
  return program;
}

// Each line both assigns and reads its variable, as in "V0% = V0%", so a count that took in uses
// instead of names would come out doubled. The suffix picks the type whose table is filled.
std::string Variables(int count, const char* suffix) {
  std::string program;
  for (int i = 0; i < count; ++i) {
    const std::string name = "V" + std::to_string(i) + suffix;
    program += name + " = " + name + "\n";
  }
  return program;
}

// A program of exactly `parsingLines` parsing lines (the STOP line included).
std::string ParsingLines(int parsingLines) { return std::string(static_cast<std::size_t>(parsingLines - 2), '\n'); }

TEST(Limits, ExactlyAtTheLimitIsAcceptedOneMoreIsNot) {
  struct Case {
    std::string program;
    bool within;
  };
  // Each pair straddles one limit. ParsingLines takes 2 as its smallest argument: below that the
  // subtraction goes negative and the cast to an unsigned size turns it into a huge length.
  const Case cases[] = {
      {Labels(100), true},           {Labels(101), false},
      {Variables(100, "%"), true},   {Variables(101, "%"), false},
      {Variables(100, "&"), true},   {Variables(101, "&"), false},
      {Variables(100, "!"), true},   {Variables(101, "!"), false},
      {Variables(100, "$"), true},   {Variables(101, "$"), false},
      {ParsingLines(1000), true},    {ParsingLines(1001), false},
  };
  for (const Case& c : cases) {
    const testing::CheckRun run = testing::Check(c.program);
    // The check itself succeeds on both sides of the limit. Passing a limit shows only in the
    // statistics, so a caller that looks at `ok` alone misses it.
    ASSERT_TRUE(run.ok) << run.listing;
    EXPECT_EQ(run.statistics.WithinLimits(), c.within) << c.program.substr(0, 40);
  }
  // An empty program already counts 2 parsing lines and each line feed adds one: 998 line feeds
  // give 1000, 999 give 1001.
  EXPECT_EQ(testing::Check(ParsingLines(1000)).statistics.parsingLines, 1000);
  EXPECT_EQ(testing::Check(ParsingLines(1001)).statistics.parsingLines, 1001);
}

// A type's storage is at most 65,535 slots: the header's slot word holds every variable's
// slots and one more behind a trailing array.
TEST(Limits, ArrayStorageAtTheLimitIsAcceptedOneSlotMoreIsNot) {
  struct Case {
    const char* program;
    bool fits;
  };
  // Without TO the lower bound is 1, so A%(32767) has 32,767 elements while B%(0 TO 32767) has
  // 32,768. That second pair makes 65,535 slots and the trailing one brings it to 65,536, one too
  // many.
  const Case cases[] = {
      {"DIM A%(32767), B%(32767)\n", true},  // 65,534 slots and the trailing array's one
      {"DIM A%(32767), B%(0 TO 32767)\n", false},
      {"DIM A%(32767), B%(32767)\nC% = 1\n", true},  // the scalar takes the array's extra slot
      {"DIM A%(32767), B%(32767)\nC% = 1\nD% = 1\n", false},
      {"DIM A%(0 TO 254, 0 TO 256)\n", false},  // 65,535 elements and the trailing slot
      {"DIM A%(0 TO 254, 0 TO 256)\nB% = 1\n", false},
      {"DIM A%(2, 32767)\n", true},
      // Each type has storage of its own.
      {"DIM A%(32767), B%(32767)\nDIM C$(32767), D$(32767)\nDIM E&(2, 32767), F!(2, 32767)\n", true},
  };
  for (const Case& c : cases) {
    const testing::CheckRun run = testing::Check(c.program);
    // Unlike the table limits above, storage that does not fit makes the check itself fail.
    EXPECT_EQ(run.ok, c.fits) << c.program << run.listing;
  }
}

TEST(Limits, ArrayStorageAtTheLimitFillsTheHeaderSlotWord) {
  CompileSession session(language::TargetTerminal::kBirch);
  MemoryWorkCopy source(testing::WorkCopyOf("DIM A%(32767), B%(32767)\nB%(32767) = 1\n"));
  MemoryErrorListing listing;
  // The whole compile runs here because the slot word exists only in the object program. Two
  // arrays of 32,767 and the trailing slot make 65,535, the largest value 16 bits hold.
  const CompileResult result = RunCompile(session, source, listing);
  ASSERT_EQ(result.outcome, CompileOutcome::kBuilt) << listing.Text();
  ASSERT_TRUE(result.objectProgram.has_value());
  // The integer slot count is the header's first word.
  EXPECT_EQ((*result.objectProgram)[0] | ((*result.objectProgram)[1] << 8), 0xFFFF);
}

TEST(Limits, StringConstantsAtTheLimit) {
  std::string program;
  // 250 lines of ten constants make 2500. The same ten texts come back on every line, so the
  // expected count also shows that equal strings are counted each time and not merged.
  for (int i = 0; i < 250; ++i) program += "PRINT \"a\"; \"b\"; \"c\"; \"d\"; \"e\"; \"f\"; \"g\"; \"h\"; \"i\"; \"j\"\n";
  testing::CheckRun run = testing::Check(program);
  EXPECT_EQ(run.statistics.stringConstants, 2500);
  EXPECT_TRUE(run.statistics.WithinLimits());
  run = testing::Check(program + "PRINT \"k\"\n");
  EXPECT_EQ(run.statistics.stringConstants, 2501);
  EXPECT_TRUE(run.statistics.StringConstantsExceeded());
}

TEST(Limits, PassOneKeepsCountingBeyondEveryTable) {
  // The 101st variable is counted once however often it is used.
  const testing::CheckRun run = testing::Check(Variables(101, "%") + "V100 = 2\nV100 = 3\n" + Labels(150));
  // V0 to V99 fill the limit of 100 and V100% is the one beyond it. V100 without a suffix is the
  // same integer variable, so its two later assignments add nothing.
  EXPECT_EQ(run.statistics.integerVariables, 101);
  EXPECT_EQ(run.statistics.labels, 150);
}

TEST(Limits, CompileStopsBeforePassTwoWhenALimitIsExceededEvenWithErrors) {
  CompileSession session(language::TargetTerminal::kBirch);
  MemoryWorkCopy source(testing::WorkCopyOf(Labels(101) + "THEN\n"));
  MemoryErrorListing listing;
  const CompileResult result = RunCompile(session, source, listing);
  // The exceeded limit decides the outcome although the stray THEN is an error too.
  EXPECT_EQ(result.outcome, CompileOutcome::kLimitsExceeded);
  EXPECT_FALSE(result.objectProgram.has_value());
}

TEST(StatisticsReport, EmptyProgramBytes) {
  const testing::CheckRun run = testing::Check("");
  EXPECT_EQ(run.statistics.lines, 1);
  EXPECT_EQ(run.statistics.parsingLines, 2);
  // The hex escape \x47 ends at the bracket because "[" is no hex digit; a digit or a letter from
  // A to F there would be read into it. The report has no line end after its last line.
  EXPECT_EQ(StatisticsReport(run.statistics),
            "No error found.\r\n\r\nProgram Statistics & Limitations:\r\n"
            "  Number of Line\xA1\x47[1]\r\n"
            "  Number of Actual Parsing Line\xA1\x47[2] < 1000\r\n"
            "  Number of Label\xA1\x47[0] < 100\r\n"
            "  Number of Integer/Long/Real/String Variable\xA1\x47[0/0/0/0] < 100\r\n"
            "  Number of String Constant\xA1\x47[0] < 2500");
}

TEST(StatisticsReport, MarkersOfExceededLimits) {
  ProgramStatistics s;
  s.lines = 1500;
  s.parsingLines = 1501;
  // Exactly 100 stays unmarked although the report prints "< 100", since the limit itself is still
  // allowed.
  s.labels = 100;
  s.integerVariables = 3;
  // The four variable counts share one report line, so this one count above 100 is enough to mark
  // it. The star takes the place of both leading spaces.
  s.longVariables = 101;
  s.realVariables = 5;
  s.stringVariables = 7;
  s.stringConstants = 2501;
  const std::string lines =
      "  Number of Line\xA1\x47[1500]\r\n"
      "*Number of Actual Parsing Line\xA1\x47[1501] < 1000\r\n"
      "  Number of Label\xA1\x47[100] < 100\r\n"
      "*Number of Integer/Long/Real/String Variable\xA1\x47[3/101/5/7] < 100\r\n"
      "*Number of String Constant\xA1\x47[2501] < 2500";
  const std::string sentence =
      "This program exceeds limitations. Please refer the manual for futher information\r\n\r\n";
  // The two reports differ only in the colon after "Limitations".
  EXPECT_EQ(StatisticsReport(s), sentence + "Program Statistics & Limitations:\r\n" + lines);
  EXPECT_EQ(LimitationReport(s), sentence + "Program Statistics & Limitations\r\n" + lines);
}

TEST(StatisticsReport, CommandLineShowsTheColonInUtf8) {
  // The two-byte colon becomes the three UTF-8 bytes of the full-width colon, and the ASCII around
  // it stays as it is.
  EXPECT_EQ(ReportAsUtf8("Number of Line\xA1\x47[1]"), "Number of Line\xEF\xBC\x9A[1]");
}

TEST(StatisticsReport, CountsOfARealProgram) {
  const testing::CheckRun run = testing::Check(
      "DIM A(10)\nFOR I = 1 TO 10\nA(I) = I\nNEXT\nX& = 1\nY! = 2.5\nN$ = \"n\"\nTOP:\n"
      "IF X& = 1 THEN PRINT \"one\"\nGOTO TOP\n");
  ASSERT_TRUE(run.ok) << run.listing;
  // Ten written lines and the empty one after the last line feed.
  EXPECT_EQ(run.statistics.lines, 11);
  // FOR and the single-line IF take two parsing lines each, which makes 12 for the ten written
  // lines; the empty line and the STOP line bring it to 14.
  EXPECT_EQ(run.statistics.parsingLines, 14);
  EXPECT_EQ(run.statistics.labels, 1);
  // The array A counts once, like the scalar I.
  EXPECT_EQ(run.statistics.integerVariables, 2);
  EXPECT_EQ(run.statistics.longVariables, 1);
  EXPECT_EQ(run.statistics.realVariables, 1);
  EXPECT_EQ(run.statistics.stringVariables, 1);
  EXPECT_EQ(run.statistics.stringConstants, 2);
}

}  // namespace
}  // namespace zepbc::compiler
