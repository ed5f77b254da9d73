// The rows of a download to several terminals: what each row says after the reports a port
// made, and the summary at the end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "download/port_rows.h"

namespace zepbc::download {
namespace {

// Port 0 receives the reports in the row cases; port 1 stays untouched there and also covers a
// port without a description.
const SerialDeviceInfo kPorts[] = {{"/dev/ttyUSB0", "FTDI FT232R USB UART (A1)"}, {"/dev/ttyUSB1", ""}};

// One port's reports in the order a download makes them, and the row they leave.
struct RowCase {
  const char* name;
  std::function<void(PortRows&)> reports;  // on port 0
  PortState state;
  const char* text;
  int percent;
};

// Each case starts from fresh rows. Where a message carries a detail, the row shows it in
// parentheses after the message; an empty detail adds nothing.
const RowCase kRowCases[] = {
    {"NothingYet", [](PortRows&) {}, PortState::kWaiting, "Waiting for the terminal...", 0},
    {"Sending", [](PortRows& rows) { rows.Progress(0, 0); rows.Progress(0, 45); }, PortState::kSending,
     "Downloading...", 45},
    {"Done",
     [](PortRows& rows) {
       // The percentage outlives the end of the download: Finished leaves the 100 reported here.
       rows.Progress(0, 100);
       rows.Show(0, kDownloadComplete, {});
       rows.Finished(0, DownloadResult::kSucceeded);
     },
     PortState::kSucceeded, "Download completely!", 100},
    {"PortCannotOpen",
     [](PortRows& rows) {
       // No progress was reported before the failure, so the row ends at 0 percent.
       rows.Show(0, kCantOpenPort, "Permission denied");
       rows.Finished(0, DownloadResult::kFailed);
     },
     PortState::kFailed, "Can't open the COM port! (Permission denied)", 0},
    {"FrameRefusedAndAsked",
     [](PortRows& rows) {
       rows.Progress(0, 30);
       rows.Show(0, kFrameRefused, {});
       // While the question is open the row shows the last message and the question on one line,
       // and keeps the 30 percent reached.
       rows.Asking(0);
     },
     PortState::kAsking,
     "Error on downloading! Please reset your terminal and try again! Download failed, would you like to retry?", 30},
    {"AnsweredNo",
     [](PortRows& rows) {
       rows.Show(0, kTerminalNotReady, {});
       rows.Asking(0);
       // A No takes the question out of the text again and leaves the message that explains the
       // failure.
       rows.Answered(0, false);
       rows.Finished(0, DownloadResult::kFailed);
     },
     PortState::kFailed, "Terminal is not ready!", 0},
    {"AnsweredYesWaitsAgain",
     [](PortRows& rows) {
       rows.Progress(0, 60);
       rows.Show(0, kCommunicationError, {});
       rows.Asking(0);
       // A Yes starts the row afresh: the error text goes, 60 percent falls back to 0, and the row
       // waits as it did before the first report.
       rows.Answered(0, true);
     },
     PortState::kWaiting, "Waiting for the terminal...", 0},
    {"CancelledWhileSending",
     [](PortRows& rows) {
       rows.Progress(0, 20);
       // This message alone puts the row into the cancelled state, without a call of Finished; the
       // 20 percent stays.
       rows.Show(0, kDownloadCancelled, {});
     },
     PortState::kCancelled, "Download cancelled.", 20},
    // The No that Cancel gives a pending question ends the download as failed; the row
    // says what the user did.
    {"QuestionCancelled",
     [](PortRows& rows) {
       rows.Show(0, kFrameRefused, {});
       rows.Asking(0);
       // Apart from the message shown, this call in place of Answered is what sets the case apart
       // from AnsweredNo. The kFailed that follows must not overwrite the cancelled state or its
       // text.
       rows.CancelQuestion(0);
       rows.Finished(0, DownloadResult::kFailed);
     },
     PortState::kCancelled, "Download cancelled.", 0},
    {"DamagedProgram",
     [](PortRows& rows) {
       rows.Show(0, kObjectProgramDamaged, "truncated code");
       // A damaged program has a state of its own, kNotSent, so the row does not look like a
       // transfer that failed.
       rows.Finished(0, DownloadResult::kDamagedProgram);
     },
     PortState::kNotSent, "The object program is damaged. (truncated code)", 0},
};

class PortRowTest : public ::testing::TestWithParam<RowCase> {};

// Replays one case on port 0, then compares state, text and percentage, and checks that nothing
// leaked into port 1.
TEST_P(PortRowTest, ReportsLeaveTheRowInItsState) {
  PortRows rows(kPorts);
  GetParam().reports(rows);
  EXPECT_EQ(rows.Row(0).state, GetParam().state);
  EXPECT_EQ(rows.StateText(0), GetParam().text);
  EXPECT_EQ(rows.Row(0).percent, GetParam().percent);
  // The other port heard nothing.
  EXPECT_EQ(rows.Row(1).state, PortState::kWaiting);
  EXPECT_EQ(rows.StateText(1), "Waiting for the terminal...");
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Reports, PortRowTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PortRowsTest, RowsCarryTheirDeviceAndDescription) {
  const PortRows rows(kPorts);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.Row(0).device, "/dev/ttyUSB0");
  EXPECT_EQ(rows.Row(0).description, "FTDI FT232R USB UART (A1)");
  EXPECT_EQ(rows.Row(1).description, "");
}

// The summary has a line with the count and then one line for each port, in the order the ports
// were given, with the text its row shows.
TEST(PortRowsTest, SummaryCountsTheTerminalsThatGotTheProgramAndSaysWhyOthersDidNot) {
  PortRows rows(kPorts);
  rows.Show(0, kDownloadComplete, {});
  rows.Finished(0, DownloadResult::kSucceeded);
  // Port 1 has not reported yet, and a waiting port counts as not succeeded.
  EXPECT_FALSE(rows.AllSucceeded());
  rows.Show(1, kFrameRefused, {});
  rows.Finished(1, DownloadResult::kFailed);
  EXPECT_FALSE(rows.AllSucceeded());
  // One success and one failure give "1 of 2"; the message of the failed port is put on a single
  // line so that each port keeps to one.
  EXPECT_EQ(rows.Summary(),
            "1 of 2 terminals received the program.\n"
            "/dev/ttyUSB0: Download completely!\n"
            "/dev/ttyUSB1: Error on downloading! Please reset your terminal and try again!");

  PortRows good(kPorts);
  for (std::size_t port = 0; port < good.size(); ++port) {
    good.Show(port, kDownloadComplete, {});
    good.Finished(port, DownloadResult::kSucceeded);
  }
  EXPECT_TRUE(good.AllSucceeded());
  EXPECT_EQ(good.Summary(),
            "2 of 2 terminals received the program.\n"
            "/dev/ttyUSB0: Download completely!\n"
            "/dev/ttyUSB1: Download completely!");
}

// The text of the port field, the further ports chosen, and the list that must come out of the
// two.
struct PortsCase {
  const char* field;
  std::vector<std::string> others;
  std::vector<std::string> ports;
};

// Duplicates are found by the device a port names, not by its spelling. The first spelling stays:
// "1" followed by COM1's device path leaves just "1".
TEST(DistinctPortsTest, ThePortFieldComesFirstAndEveryDeviceOnce) {
  const PortsCase kCases[] = {
      {"/dev/ttyUSB0", {}, {"/dev/ttyUSB0"}},
      {"/dev/ttyUSB0", {"/dev/ttyUSB1", "/dev/ttyUSB2"}, {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}},
      {"/dev/ttyUSB0", {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB1"}, {"/dev/ttyUSB0", "/dev/ttyUSB1"}},
      {"1", {ComPortDevice(1), ComPortDevice(2)}, {"1", ComPortDevice(2)}},  // COM1's device is the field's
      {"", {"/dev/ttyUSB1", ""}, {"", "/dev/ttyUSB1"}},          // an empty field is still the first port
  };
  for (const PortsCase& row : kCases) EXPECT_EQ(DistinctPorts(row.field, row.others), row.ports) << row.field;
}

}  // namespace
}  // namespace zepbc::download
