#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "assist/language_service.h"
#include "compiler/compile_driver.h"
#include "compiler/work_files.h"

namespace zepbc::assist {

// For failure messages: where, what, and which pass found it.
std::ostream& operator<<(std::ostream& out, const Diagnostic& d);
std::ostream& operator<<(std::ostream& out, const Diagnostic& d) {
  return out << d.range.start.line << ":" << d.range.start.column << "-" << d.range.end.line << ":"
             << d.range.end.column << " " << d.message << " (" << static_cast<int>(d.source) << ")";
}

namespace {

using language::TargetTerminal;

struct Expected {
  std::int32_t line;
  std::int32_t start;
  std::int32_t end;
  std::string message;
  DiagnosticSource source = DiagnosticSource::kPass1;
};

struct DiagnosticCase {
  const char* name;
  const char* program;
  std::vector<Expected> expected;
  TargetTerminal target = TargetTerminal::kBirch;
};

class DiagnosticsTest : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(DiagnosticsTest, PlacesEachErrorOnItsLineAndToken) {
  const DiagnosticCase& c = GetParam();
  const std::vector<Diagnostic> diagnostics = Diagnose({c.program, c.target});
  std::ostringstream all;
  for (const Diagnostic& d : diagnostics) all << d << "\n";
  ASSERT_EQ(diagnostics.size(), c.expected.size()) << all.str();
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    const Diagnostic& d = diagnostics[i];
    const Expected& e = c.expected[i];
    EXPECT_EQ(d.range, (Range{{e.line, e.start}, {e.line, e.end}})) << all.str();
    EXPECT_EQ(d.message, e.message);
    EXPECT_EQ(d.source, e.source) << d;
    EXPECT_EQ(d.severity, Severity::kError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DiagnosticsTest,
    ::testing::Values(
        DiagnosticCase{"Clean", "A = 1\r\nPRINT A\r\n", {}},
        // The token where parsing stopped: the "2" where a "," was expected.
        DiagnosticCase{"StoppingToken", "A = 1\r\nLOCATE 1 2\r\n", {{1, 9, 10, "Syntax error."}}},
        // Each line's first error only; the next line is compiled normally.
        DiagnosticCase{"OneEntryPerLine", "PRINT (1\nX = = 2\nPRINT 3\n",
                       {{0, 8, 8, "Expects a ')'."}, {1, 4, 5, "Not a numeric expression."}}},
        // At the line's end the compiler has no token but a place, where the missing operand
        // belongs (behind the blanks the lexer read): an empty range there.
        DiagnosticCase{"AtLineEnd", "  LOCATE 1,  \n", {{0, 13, 13, "Not a numeric expression."}}},
        DiagnosticCase{"MissingOperand", "DIM TOTAL&(3)\r\nPRINT \"Sum: \"; TOTAL&(1) +\r\n",
                       {{1, 26, 26, "Not a numeric expression."}}},
        DiagnosticCase{"LabelDuplicated", "HERE:\nA = 1\nHERE:\n", {{2, 0, 5, "Label duplicated"}}},
        DiagnosticCase{"NumberTooLarge", "A& = 99999999999\n", {{0, 5, 16, "Number too large."}}},
        // Errors only pass 2 sees, on the label that does not exist.
        DiagnosticCase{"MissingLabel", "GOSUB 900\nGOTO NOWHERE\n",
                       {{0, 6, 9, "Undefined line label.", DiagnosticSource::kPass2},
                        {1, 5, 12, "Label does not exist.", DiagnosticSource::kPass2}}},
        // Pass 2 does not run after a pass-1 error, as Compile does not.
        DiagnosticCase{"Pass2AfterPass1Error", "GOTO NOWHERE\nLOCATE 1\n", {{1, 8, 8, "Expects a ','."}}},
        // Structures left open: on the keyword of the innermost one of each kind.
        DiagnosticCase{"OpenStructures",
                       "WHILE N > 0\nFOR I = 1 TO 2\n  FOR J = 1 TO 2\n  NEXT\n  IF I = 1 THEN\n",
                       {{0, 0, 5, "missing WEND for the WHILE on this line"},
                        {1, 0, 3, "missing NEXT for the FOR on this line"},
                        {4, 2, 4, "missing END IF for the IF on this line"}}},
        DiagnosticCase{"OpenSub", "SUB SHOW\nPRINT 1\n", {{0, 0, 3, "missing END SUB for the SUB on this line"}}},
        // A Cedar-only keyword is a plain name elsewhere.
        DiagnosticCase{"CedarOnlyOnBirch", "SET_TRIG2KEY(1, 2)\n", {{0, 12, 13, "Expects a '='."}}},
        DiagnosticCase{"CedarOnlyOnCedar", "SET_TRIG2KEY(1, 2)\n", {}, TargetTerminal::kCedar},
        // Lines end in CR LF, LF or CR alone, as the work copy reads them.
        DiagnosticCase{"MixedLineEnds", "A = 1\rB = 2\r\nLOCATE 1\nC = 3", {{2, 8, 8, "Expects a ','."}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DiagnosticsLimits, AProgramBeyondALimitGetsTheLimitationSentence) {
  std::string program;
  for (int i = 0; i <= language::kLabelLimit; ++i) program += "L" + std::to_string(i) + ":\n";
  const std::vector<Diagnostic> diagnostics = Diagnose({program, TargetTerminal::kBirch});
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].source, DiagnosticSource::kLimits);
  EXPECT_EQ(diagnostics[0].message,
            "This program exceeds limitations. Please refer the manual for futher information");
  EXPECT_EQ(diagnostics[0].range.start.line, 0);
}

// Every line and message the compiler lists, with the listing's own numbering: the service
// must show what Syntax Checking and Compile show.
std::vector<std::pair<int, std::string>> ListingEntries(const std::string& program, TargetTerminal target) {
  compiler::CompileSession session(target);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(program.data());
  compiler::MemoryWorkCopy workCopy(compiler::MakeWorkCopy({bytes, program.size()}));
  compiler::MemoryErrorListing listing;
  compiler::RunCompile(session, workCopy, listing);
  std::vector<std::pair<int, std::string>> entries;
  std::istringstream in(listing.Text());
  const std::regex entry(R"(Line +(\d+) : (.*)\r?)");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch match;
    if (std::regex_match(line, match, entry)) entries.emplace_back(std::stoi(match[1]), match[2]);
  }
  return entries;
}

TEST(DiagnosticsAgreeWithTheListing, ForExamplesAndFaultyPrograms) {
  std::vector<std::string> programs = {
      "PRINT (1\nX = = 2\nGOTO\nFOR I = 1 TO\nNEXT\nWEND\nA$ = 1\nDIM B(3)\nC = B\n",
      "GOSUB 900\nGOTO NOWHERE\nGOTO NOWHERE2\n",
      "IF A THEN\nELSE\nELSE\nEND IF\nEND IF\nEXIT\nSUB X\nSUB Y\nEND SUB\n",
  };
  for (const auto& entry : std::filesystem::directory_iterator(ZEPBC_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".bas") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    programs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  for (const std::string& program : programs) {
    std::vector<std::pair<int, std::string>> fromService;
    for (const Diagnostic& d : Diagnose({program, TargetTerminal::kBirch})) {
      if (d.message.starts_with("missing ")) continue;  // listed without a line number
      fromService.emplace_back(d.range.start.line + 1, d.message);
    }
    EXPECT_EQ(fromService, ListingEntries(program, TargetTerminal::kBirch)) << program;
  }
}

}  // namespace
}  // namespace zepbc::assist
