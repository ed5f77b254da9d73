// The driver across both passes: pass-2 label errors, the listing's life, slots and the
// failure rules when the listing cannot be written.
#include "compiler/compile_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

using language::TargetTerminal;

// Drives compile sessions over small programs and checks the outcome, the error listing and the
// symbol tables they leave. Source text goes in as a work copy, in memory or on disk, and errors
// come out through a listing sink. Most tests use the CompileText helpers; the others call the
// driver or a single pass directly to reuse a session, swap the sink or leave out the source. A
// session keeps its tables after a run, so tests that inspect them own the session themselves.
struct Compiled {
  CompileResult result;
  std::string listing;
};

// The listing text is read only after RunCompile returns, because the run is what fills it. The
// caller's session stays usable for looking at tables.
Compiled CompileText(std::string_view text, CompileSession& session) {
  MemoryWorkCopy source(testing::WorkCopyOf(text));
  MemoryErrorListing listing;
  Compiled compiled{RunCompile(session, source, listing), ""};
  compiled.listing = listing.Text();
  return compiled;
}

// The session ends with this call, so this form suits tests that need only the outcome and the
// listing.
Compiled CompileText(std::string_view text) {
  CompileSession session(TargetTerminal::kBirch);
  return CompileText(text, session);
}

// A jump may name a label defined further down, so pass 1 cannot reject NOWHERE; only pass 2, with
// the labels collected, can.
TEST(CompileDriver, UndefinedLabelsPassSyntaxCheckingAndFailPassTwo) {
  const char* program = "PRINT 1\nGOTO NOWHERE\n";
  EXPECT_TRUE(testing::Check(program).ok);
  const Compiled compiled = CompileText(program);
  EXPECT_EQ(compiled.result.outcome, CompileOutcome::kPass2Errors);
  EXPECT_EQ(compiled.listing, testing::Entry(2, "Label does not exist."));
}

// Both branches of one line are reported, left to right: the named label first, then the numeric
// one, each with its own message.
TEST(CompileDriver, PassTwoLabelErrorsDoNotSkipTheLine) {
  const Compiled compiled = CompileText("IF A = 1 THEN GOTO MISSING ELSE GOSUB 500\nPRINT\n");
  EXPECT_EQ(compiled.result.outcome, CompileOutcome::kPass2Errors);
  EXPECT_EQ(compiled.listing,
            testing::Entry(1, "Label does not exist.") + testing::Entry(1, "Undefined line label."));
}

TEST(CompileDriver, ForwardLabelsAndLineLabelsResolve) {
  const Compiled compiled = CompileText("GOSUB 20\nGOTO LATER\n20 RETURN\nLATER:\nPRINT\n");
  EXPECT_EQ(compiled.result.outcome, CompileOutcome::kBuilt) << compiled.listing;
  EXPECT_EQ(compiled.listing, "");
  ASSERT_TRUE(compiled.result.objectProgram.has_value());
}

TEST(CompileDriver, LineLabelZeroResolvesOnlyToALineLabelledZero) {
  EXPECT_EQ(CompileText("PRINT 1\n0 PRINT 2\nGOTO 0\n").result.outcome, CompileOutcome::kBuilt);
  const Compiled unlabelled = CompileText("PRINT 1\nGOTO 0\n");
  EXPECT_EQ(unlabelled.result.outcome, CompileOutcome::kPass2Errors);
  EXPECT_EQ(unlabelled.listing, testing::Entry(2, "Undefined line label."));
}

TEST(CompileDriver, WorkFilesOnDisk) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("work_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string text = "PRINT 1\nPRINT 1 2";
  ASSERT_TRUE(WriteWorkCopy(dir / "_korvan_.tmp",
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                  .ok());
  // The work copy is not a byte-for-byte copy: the 17 bytes of text, which lack a final line end,
  // become 20.
  EXPECT_EQ(std::filesystem::file_size(dir / "_korvan_.tmp"), text.size() + 3);
  const auto unwritable = WriteWorkCopy(dir / "no" / "such" / "dir" / "_korvan_.tmp", {});
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.message(), "No such file or directory");
  CompileSession session(TargetTerminal::kBirch);
  FileWorkCopy source(dir / "_korvan_.tmp");
  FileErrorListing listing(dir / "_korvan_.err");
  EXPECT_FALSE(RunSyntaxCheck(session, source, listing).ok);
  // The listing object is still alive here, so its text must have reached the disk by the time
  // RunSyntaxCheck returned. Binary mode keeps the line ends as written.
  std::ifstream in(dir / "_korvan_.err", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();  // an open file cannot be removed on every system
  EXPECT_EQ(written, testing::Entry(2, "Syntax error."));
  EXPECT_TRUE(listing.written().ok());

  // A listing that cannot be written says why, so that the caller can stop.
  CompileSession again(TargetTerminal::kBirch);
  FileErrorListing lost(dir / "gone" / "_korvan_.err");
  // This source has a syntax error anyway, so a false result alone does not reveal the lost
  // listing; written() does.
  EXPECT_FALSE(RunSyntaxCheck(again, source, lost).ok);
  ASSERT_FALSE(lost.written().ok());
  EXPECT_EQ(lost.written().message(), "No such file or directory");
  std::filesystem::remove_all(dir);
}

// Session and listing are both reused, so the compile has to clear what the failed check left in
// them.
TEST(CompileDriver, ListingOfASuccessfulCompileIsEmptyAfterAFailedCheck) {
  CompileSession session(TargetTerminal::kBirch);
  MemoryErrorListing listing;
  MemoryWorkCopy bad(testing::WorkCopyOf("THEN\n"));
  EXPECT_FALSE(RunSyntaxCheck(session, bad, listing).ok);
  EXPECT_NE(listing.Text(), "");
  MemoryWorkCopy good(testing::WorkCopyOf("PRINT 1\n"));
  EXPECT_EQ(RunCompile(session, good, listing).outcome, CompileOutcome::kBuilt);
  EXPECT_EQ(listing.Text(), "");
}

// A structure still open at the end of the program gets a listing line without a line number, and
// it fails pass 1.
TEST(CompileDriver, ErrorsWithinLimitsShowThePassOneListing) {
  const Compiled compiled = CompileText("FOR I = 1 TO 2\n");
  EXPECT_EQ(compiled.result.outcome, CompileOutcome::kPass1Errors);
  EXPECT_EQ(compiled.listing, "Error -- missing NEXT\r\n");
}

TEST(CompileDriver, SlotsFollowTheOrderOfFirstAppearance) {
  CompileSession session(TargetTerminal::kBirch);
  const Compiled compiled = CompileText("DIM A(10)\nB = 1\nC& = 2\nD = A(2) + B\n", session);
  ASSERT_EQ(compiled.result.outcome, CompileOutcome::kBuilt) << compiled.listing;
  using language::VariableType;
  const language::SymbolTables& tables = session.tables();
  // The second argument is the index within the type's table, not the slot. A fills slots 0 to 9,
  // so B lands on 10 and D on 11, while C& counts from 0 among the longs.
  EXPECT_EQ(tables.Variable(VariableType::kInteger, 0).slot, 0u);   // A, 10 elements
  EXPECT_EQ(tables.Variable(VariableType::kInteger, 1).slot, 10u);  // B
  EXPECT_EQ(tables.Variable(VariableType::kInteger, 2).slot, 11u);  // D
  EXPECT_EQ(tables.Variable(VariableType::kLong, 0).slot, 0u);      // C&
}

// A listing that cannot be created: nothing is written, but the pass still fails.
class UnwritableListing final : public ErrorListingSink {
 public:
  bool Create() override { return false; }
  // Keeps whatever arrives, so a write after the refused Create would show up in the final check.
  void Append(std::string_view text) override { written += text; }
  void Close() override {}
  std::string written;
};

// Covers both kinds of error: a structure left open, found at the end of the program, and a fault
// within a line.
TEST(CompileDriver, ErrorsFailThePassWithoutAListing) {
  CompileSession session(TargetTerminal::kBirch);
  UnwritableListing listing;
  MemoryWorkCopy open(testing::WorkCopyOf("WHILE A = 1\n"));
  EXPECT_FALSE(RunSyntaxCheck(session, open, listing).ok);
  MemoryWorkCopy bad(testing::WorkCopyOf("THEN\n"));
  EXPECT_FALSE(RunSyntaxCheck(session, bad, listing).ok);
  EXPECT_EQ(listing.written, "");
}

TEST(CompileDriver, MissingWorkCopyIsAnEmptyProgram) {
  CompileSession session(TargetTerminal::kBirch);
  MemoryErrorListing listing;
  // A null source passes as a program of no lines. Its parsing line count is 1, whereas an empty
  // text counts 2, since that still has one empty line.
  session.RunPass(language::CompilePass::kPass1, nullptr, &listing);
  EXPECT_TRUE(session.state().pass1Ok);
  EXPECT_EQ(StatisticsOf(session).lines, 0);
  EXPECT_EQ(StatisticsOf(session).parsingLines, 1);
}

// The tables are compared after both compiles have run, so a label or error leaking either way
// would be seen.
TEST(CompileDriver, SessionsShareNothing) {
  CompileSession first(TargetTerminal::kBirch);
  CompileSession second(TargetTerminal::kCedar);
  const Compiled a = CompileText("X = 1\nA:\n", first);
  const Compiled b = CompileText("THEN\n", second);
  EXPECT_EQ(a.result.outcome, CompileOutcome::kBuilt);
  EXPECT_EQ(b.result.outcome, CompileOutcome::kPass1Errors);
  EXPECT_EQ(first.tables().labels.Count(), 1);
  EXPECT_EQ(second.tables().labels.Count(), 0);
}

}  // namespace
}  // namespace zepbc::compiler
