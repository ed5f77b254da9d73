// The error records a pass leaves beside its listing: the line of the statement a structure
// left open was opened on, and the columns of the token the parse stopped at.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "compiler/compile_driver.h"
#include "compiler/compile_session.h"
#include "compiler/diagnostics.h"
#include "compiler/work_files.h"
#include "support/case_names.h"
#include "support/front_end.h"

namespace zepbc::compiler {

// Found by the test framework beside the record's type.
void PrintTo(const Diagnostic& d, std::ostream* os);
void PrintTo(const Diagnostic& d, std::ostream* os) {
  *os << "{line " << d.line << ", ";
  if (d.columns) {
    *os << "columns " << d.columns->first << ".." << d.columns->end;
  } else {
    *os << "no columns";
  }
  *os << ", \"" << d.message << "\"}";
}

namespace {

using testing::Check;

Diagnostic Open(OpenStructure kind, std::int32_t line) { return OpenStructureError(kind, line); }

struct OpenCase {
  const char* program;
  std::vector<Diagnostic> expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.program; }

class OpenStructureLines : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenStructureLines, NameTheInnermostStatementLeftOpen) {
  const OpenCase& c = GetParam();
  const testing::CheckRun run = Check(c.program);
  EXPECT_FALSE(run.ok);
  const Diagnostics& records = run.session->diagnostics();
  // Only the end-of-program records: the listing's line errors are tested elsewhere.
  Diagnostics open;
  for (const Diagnostic& d : records) {
    if (d.openStructure) open.push_back(d);
  }
  EXPECT_EQ(open, c.expected);
}

std::string NestedFors(int count) {
  std::string program;
  for (int i = 0; i < count; ++i) program += "FOR I = 1 TO 2\n";
  return program;
}

const std::string kTenFors = NestedFors(10);

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, OpenStructureLines,
    ::testing::Values(
        OpenCase{"PRINT 1\nFOR I = 1 TO 2\n", {Open(OpenStructure::kFor, 2)}},
        // The NEXT closes the inner loop: the outer one is left open.
        OpenCase{"FOR I = 1 TO 2\nFOR J = 1 TO 2\nNEXT\n", {Open(OpenStructure::kFor, 1)}},
        OpenCase{"FOR I = 1 TO 2\n\nFOR J = 1 TO 2\n", {Open(OpenStructure::kFor, 3)}},
        // A single-line IF closes itself; a multi-line one closed by END IF is gone.
        OpenCase{"IF A = 1 THEN\nIF B = 1 THEN PRINT 1\n", {Open(OpenStructure::kIf, 1)}},
        OpenCase{"IF A = 1 THEN\nEND IF\nIF B = 1 THEN\n", {Open(OpenStructure::kIf, 3)}},
        // A statement whose line failed still opened its structure.
        OpenCase{"IF\n", {Open(OpenStructure::kIf, 1)}},
        OpenCase{"WHILE A = 1\nWEND\n\nWHILE B = 1\n", {Open(OpenStructure::kWhile, 4)}},
        OpenCase{"X = 1\nSUB S\nPRINT 1\n", {Open(OpenStructure::kSub, 2)}},
        // Beyond its stack a FOR is still counted and named.
        OpenCase{kTenFors.c_str(), {Open(OpenStructure::kFor, 10)}},
        // Every kind at once, in the listing's order.
        OpenCase{"SUB S\nWHILE A = 1\nFOR I = 1 TO 2\nIF A = 1 THEN\n",
                 {Open(OpenStructure::kIf, 4), Open(OpenStructure::kFor, 3), Open(OpenStructure::kWhile, 2),
                  Open(OpenStructure::kSub, 1)}}),
    [](const ::testing::TestParamInfo<OpenCase>& param) { return testing::CaseName(param.index, param.param.program); });

TEST(DiagnosticRecords, OpenStructureMessagesAndListingLinesComeFromOneRow) {
  const std::pair<OpenStructure, const char*> cases[] = {
      {OpenStructure::kIf, "missing END IF for the IF on this line"},
      {OpenStructure::kFor, "missing NEXT for the FOR on this line"},
      {OpenStructure::kWhile, "missing WEND for the WHILE on this line"},
      {OpenStructure::kSub, "missing END SUB for the SUB on this line"},
  };
  for (const auto& [kind, message] : cases) {
    const Diagnostic d = OpenStructureError(kind, 7);
    EXPECT_EQ(d.message, message);
    EXPECT_EQ(d.line, 7);
    EXPECT_EQ(ListingText(d), "Error -- missing " + std::string(RowOf(kind).closer) + "\r\n");
  }
}

struct ColumnCase {
  const char* program;
  int line;
  const char* message;
  std::optional<ColumnRange> columns;
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.program; }

class ErrorColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ErrorColumns, MarkTheTokenTheParseStoppedAt) {
  const ColumnCase& c = GetParam();
  const testing::CheckRun run = Check(c.program);
  ASSERT_FALSE(run.session->diagnostics().empty()) << c.program;
  EXPECT_EQ(run.session->diagnostics().front(), LineError(c.line, c.columns, c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, ErrorColumns,
    ::testing::Values(
        ColumnCase{"X = 1 )\n", 1, "Syntax error.", ColumnRange{7, 8}},
        // The line's end stands where its text ends, before the CR LF.
        ColumnCase{"X = \n", 1, "Not a numeric expression.", ColumnRange{5, 5}},
        ColumnCase{"PRINT 1\n  Y 2\n", 2, "Expects a '='.", ColumnRange{5, 6}},
        // An operator's range leaves out the blanks the lexer looked past.
        ColumnCase{"X = *   2\n", 1, "Not a numeric expression.", ColumnRange{5, 6}},
        // Errors the lexer raises mark the token it was reading.
        ColumnCase{"10 PRINT 1\n10 PRINT 2\n", 2, "Label duplicated", ColumnRange{1, 3}},
        ColumnCase{"A = 99999999999\n", 1, "Number too large.", ColumnRange{5, 16}},
        ColumnCase{"\tTHEN\n", 1, "Syntax error.", ColumnRange{2, 6}},
        // The last line of a file without a line end: its end is the end of the text.
        ColumnCase{"PRINT 1\nX =", 2, "Not a numeric expression.", ColumnRange{4, 4}}),
    [](const ::testing::TestParamInfo<ColumnCase>& param) { return testing::CaseName(param.index, param.param.program); });

TEST(DiagnosticRecords, AnOverlongLineHasNoColumns) {
  const testing::CheckRun run = Check(std::string(600, 'A') + "\n");
  ASSERT_EQ(run.session->diagnostics().size(), 1u);
  EXPECT_EQ(run.session->diagnostics().front(), LineError(1, std::nullopt, "Line too long."));
}

TEST(DiagnosticRecords, AreKeptWithoutAListingAndFollowTheLastPass) {
  // A language service runs the passes without a listing; the records are there all the same.
  CompileSession session(language::TargetTerminal::kBirch);
  MemoryWorkCopy source(testing::WorkCopyOf("PRINT 1\nGOTO NOWHERE\n"));
  session.RunPass(language::CompilePass::kPass1, &source, nullptr);
  EXPECT_TRUE(session.diagnostics().empty());
  session.RunPass(language::CompilePass::kPass2, &source, nullptr);
  EXPECT_EQ(session.diagnostics(), Diagnostics{LineError(2, ColumnRange{6, 13}, "Label does not exist.")});
  session.RunPass(language::CompilePass::kPass1, &source, nullptr);
  EXPECT_TRUE(session.diagnostics().empty());
}

// A pass whose caller reads only the tables keeps no record, yet fails and fills its tables
// as the pass that keeps them.
TEST(DiagnosticRecords, APassThatKeepsNoneFailsAndFillsItsTablesAlike) {
  const char* program = "A = 1\nX\nFOR I = 1 TO B$\nDIM C(3)\nPRINT D$ +\n";
  CompileSession kept(language::TargetTerminal::kBirch);
  CompileSession unkept(language::TargetTerminal::kBirch);
  unkept.SetDiagnosticsKept(false);
  for (CompileSession* session : {&kept, &unkept}) {
    MemoryWorkCopy source(testing::WorkCopyOf(program));
    session->RunPass(language::CompilePass::kPass1, &source, nullptr, CompileSession::Pass1Use::kAlone);
  }
  EXPECT_GE(kept.diagnostics().size(), 3u);
  EXPECT_TRUE(unkept.diagnostics().empty());
  EXPECT_FALSE(unkept.state().pass1Ok);
  for (int type = 0; type < language::kVariableTypeCount; ++type) {
    const auto variableType = static_cast<language::VariableType>(type);
    const language::VariableTable& a = kept.tables().Variables(variableType);
    const language::VariableTable& b = unkept.tables().Variables(variableType);
    ASSERT_EQ(a.Count(), b.Count()) << type;
    for (int i = 0; i < a.Count(); ++i) {
      EXPECT_EQ(a.Record(i)->name, b.Record(i)->name);
      EXPECT_EQ(a.Record(i)->dims, b.Record(i)->dims);
    }
  }
}

}  // namespace
}  // namespace zepbc::compiler
