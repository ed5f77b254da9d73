// Faults the compiler fuzz target found in the pass driver, each with the input that showed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codegen/object_reader.h"
#include "compiler/compile_driver.h"
#include "compiler/compile_session.h"
#include "compiler/work_files.h"

namespace zepbc::compiler {
namespace {

std::optional<std::vector<std::uint8_t>> CompileRaw(const std::string& text) {
  CompileSession session(language::TargetTerminal::kBirch);
  MemoryWorkCopy source(std::vector<std::uint8_t>(text.begin(), text.end()));
  MemoryErrorListing listing;
  const CompileResult result = RunCompile(session, source, listing);
  EXPECT_EQ(listing.Text(), "") << text;
  return result.objectProgram;
}

// A single-line IF on a last line without a line end (a raw work copy; found as
// "IF X% = 1 THEN Y% = 1 Y% = 1 + 2 * MENULSE"): its false jump went to parsing line k + 2
// (k + 3 with ELSE), but the final STOP shared the THEN statement's line, so the program
// ended one line short and the terminal would jump to a line it does not have. Such a line
// is now ended at the end of the file, which builds what the same text with a line end builds.
TEST(PassDriverRegression, ASingleLineIfOnAnUnterminatedLastLineJumpsToTheStop) {
  for (const std::string text : {"IF X% = 1 THEN Y% = 1", "IF X% = 1 THEN Y% = 1 ELSE Y% = 2",
                                 "A% = 1\r\nIF A% = 1 THEN GOSUB S\r\nS:\r\nIF A% > 0 THEN A% = A% - 1"}) {
    SCOPED_TRACE(text);
    const std::optional<std::vector<std::uint8_t>> unterminated = CompileRaw(text);
    ASSERT_TRUE(unterminated.has_value());
    const base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(*unterminated);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(codegen::FindStructureFaults(*read), std::vector<std::string>{});
    EXPECT_EQ(unterminated, CompileRaw(text + "\r\n"));
  }
}

}  // namespace
}  // namespace zepbc::compiler
