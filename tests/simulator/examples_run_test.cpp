// Every example program, run with a given input: it reaches its STOP, or it is shown to wait
// (for input, or in its endless menu loop).

#include <gtest/gtest.h>

#include <fstream>

#include "simulator/support/run_source.h"

namespace zepbc::simulator {
namespace {

std::string ReadExample(const std::string& name) {
  std::ifstream in(std::string(ZEPBC_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ExamplesRunTest, EachExampleWithItsInput) {
  const struct {
    const char* file;
    const char* input;
    RunStatus status;
    const char* transcript;
  } cases[] = {
      {"arrays.bas", "", RunStatus::kStopped, "apple/pear costs 5000\nGrid(2, 3) =23\n"},
      {"counting_loops.bas", "", RunStatus::kStopped, "Sum 1..10:55\n108642\n0 \n3 \n6 \n9 \n12 \nStopped at56\n"},
      {"grading.bas", "85\n", RunStatus::kStopped, "Score (0-100)?\nGrade: B\nPassed\n"},
      {"grading.bas", "120\n", RunStatus::kStopped, "Score (0-100)?\nOut of range\nGrade: A\nPassed\n"},
      {"scan_entry.bas", "A-1\n0\n3\n", RunStatus::kStopped,
       "Item code:\nQuantity:\nQuantity must be above 0\nA-1 x3\nSaved OK \n"},
      {"scan_entry.bas", "A-1\n", RunStatus::kWaitingForInput, "Item code:\nQuantity:\n"},
      {"subroutines.bas", "", RunStatus::kStopped, "Count:0\nCount:1\nCount:2\nLine-number label reached\nDone\n"},
      // Its menu loops for ever by design; it shows the menu and waits in its loop.
      {"terminal_inventory.bas", "", RunStatus::kReady, "1 SCAN ITEMS\n2 SHOW COUNT\n3 CLEAR COUNT\n"},
      // Key 2 shows the count of stored items, then the menu again; the Enter that ends the
      // input line is a key of its own, which no menu item takes, so the menu shows once more.
      {"terminal_inventory.bas", "2\n", RunStatus::kReady,
       "1 SCAN ITEMS\n2 SHOW COUNT\n3 CLEAR COUNT\nSTORED ITEMS\n0\n1 SCAN ITEMS\n2 SHOW COUNT\n3 CLEAR COUNT\n"
       "1 SCAN ITEMS\n2 SHOW COUNT\n3 CLEAR COUNT\n"},
  };
  for (const auto& c : cases) {
    testing::RunSetup setup;
    setup.input = c.input;
    const testing::SourceRun run = testing::RunSource(ReadExample(c.file), setup);
    ASSERT_TRUE(run.machine) << c.file << run.compiled.listing;
    EXPECT_EQ(run.status, c.status) << c.file << " " << run.Error();
    EXPECT_EQ(run.Transcript(), c.transcript) << c.file;
  }
}

}  // namespace
}  // namespace zepbc::simulator
