// Faults the compiler fuzz target found in the single-line IF, each with the input that showed it.
#include <gtest/gtest.h>

#include <string>

#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

// A statement after the THEN (or ELSE) statement of a single-line IF was dispatched as a
// further statement of the line. A second single-line IF there (found in an example whose
// line break the fuzzer had cut) took the parsing line the first one's false jump lands on,
// so the jump went to a line with no recorded start; an assignment followed by another one
// compiled to no code at all and no error. The line now has to end there.
TEST(SingleLineIfRegression, NothingFollowsTheThenOrElseStatement) {
  for (const char* program : {
           "IF A% = 1 THEN GOSUB S IF A% = 2 THEN GOSUB S\nS:\nRETURN\n",
           "IF X% = 1 THEN Y% = 1 Y% = 2\n",
           "IF X% = 1 THEN Y% = 1 ELSE Y% = 2 Y% = 3\n",
           "IF X% = 1 THEN PRINT 1 ELSE GOTO 9 IF X% = 2 THEN GOTO 9\n9 END\n",
       }) {
    SCOPED_TRACE(program);
    const testing::CheckRun run = testing::Check(program);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.listing, testing::Entry(1, "Syntax error."));
  }
  EXPECT_TRUE(testing::Check("IF X% = 1 THEN Y% = 1 ELSE Y% = 2\nIF X% = 2 THEN GOSUB S\nS:\nRETURN\n").ok);
}

}  // namespace
}  // namespace zepbc::compiler
