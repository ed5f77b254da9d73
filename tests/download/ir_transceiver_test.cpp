#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "download/ir_transceiver.h"
#include "download/support/download_run.h"
#include "download/support/recording_port.h"

namespace zepbc::download {
namespace {

using testing::DownloadRun;
using testing::DownloadSetup;
using testing::MakeObjectProgram;
using testing::MakeSettingsBlock;
using testing::PortEvent;
using testing::RecordingPort;
using testing::RunAgainstTerminal;

// The two arguments are independent: answerRate is where the transceiver listens while it is
// probed, baudIndex selects the rate the download itself has to run at. A rate that is never
// probed, such as 1200, gives a transceiver that stays silent.
DownloadSetup IrSetupFor(std::uint32_t answerRate, int baudIndex) {
  DownloadSetup setup;
  setup.script.irAnswerRate = answerRate;
  setup.program = MakeObjectProgram(1, 1);
  setup.portSettings.viaIrTransceiver = true;
  setup.portSettings.baudIndex = baudIndex;
  return setup;
}

// What the port was told, in order: "apply RATE rts-on|rts-off" and "write XX".
std::vector<std::string> Transcript(const std::vector<PortEvent>& events, std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < events.size() && lines.size() < count; ++i) {
    const PortEvent& event = events[i];
    if (event.kind == PortEvent::Kind::kApply) {
      lines.push_back("apply " + std::to_string(event.line.baudRate) + (event.line.rtsOn ? " rts-on" : " rts-off"));
    } else if (event.kind == PortEvent::Kind::kSleep) {
      lines.push_back("wait " + std::to_string(event.sleep.count()));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", event.bytes.empty() ? 0 : event.bytes[0]);
      lines.push_back("write " + std::string(hex) + (event.bytes.size() > 1 ? "..." : ""));
    }
  }
  return lines;
}

// The download rate is index 4, 9600, while the transceiver listens at 38400. The probe at 9600
// gets no echo and the one at 38400 does, so the commands go out at 38400: '2' for 9600, then 'Q'.
// After that the port itself has to move to 9600.
TEST(IrTransceiver, AnsweringAt38400OnlyIsFoundOnTheSecondProbe) {
  DownloadSetup setup = IrSetupFor(38400, 4);
  // Ignored through the transceiver: the line is 8 data bits, no parity, no flow control.
  setup.portSettings.dataBitsIndex = 0;
  setup.portSettings.parityIndex = 2;
  setup.portSettings.flowControlIndex = 1;
  BuiltSettingsBlock source(MakeSettingsBlock(7, 100));
  RecordingPort port;
  const DownloadRun run = RunAgainstTerminal(setup, source, &port);

  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  EXPECT_EQ(run.terminal.irProbeRates, (std::vector<std::uint32_t>{9600, 38400}));
  EXPECT_EQ(run.terminal.irCommands, (std::vector<std::uint8_t>{'2', 'Q'}));
  ASSERT_TRUE(run.terminal.lineAtHandshake.has_value());
  // The handshake runs at the download rate, not at the 38400 the transceiver was found at.
  EXPECT_EQ(run.terminal.lineAtHandshake->baudRate, 9600u);
  EXPECT_EQ(run.terminal.lineAtHandshake->dataBits, 8);
  EXPECT_EQ(run.terminal.lineAtHandshake->parity, Parity::kNone);
  EXPECT_FALSE(run.terminal.lineAtHandshake->ctsFlow);
  EXPECT_FALSE(run.terminal.lineAtHandshake->xonXoff);
  // RTS is off while bytes for the transceiver are written and on again before the terminal is
  // addressed. 32 and 51 are the '2' and 'Q' seen in irCommands. The fourteen lines end with the
  // first handshake write, so a missing or extra step shifts the list and fails the test.
  EXPECT_EQ(Transcript(port.events, 14), (std::vector<std::string>{
                                             "apply 38400 rts-on",
                                             "apply 9600 rts-off",  // probe at 9600: no echo
                                             "write 0F",
                                             "apply 9600 rts-on",
                                             "apply 38400 rts-off",  // probe at 38400: echoed
                                             "write 0F",
                                             "apply 38400 rts-on",
                                             "apply 38400 rts-off",  // commands at the found rate
                                             "write 07",
                                             "write 32",
                                             "write 51",
                                             "apply 9600 rts-on",  // the transceiver's new rate
                                             "apply 9600 rts-on",  // the driver's line setting
                                             "write 4B...",        // "KORVAN\r"
                                         }));
}

// Every step gives the transceiver 100 ms; the line before the set-up (here with hardware
// flow and 7 data bits) does not matter.
TEST(IrTransceiver, SetUpWaitsAfterEveryStepAndLeavesAPlainLine) {
  testing::TerminalScript script;
  script.irAnswerRate = 38400;
  testing::TerminalSimulator transceiver(script);
  RecordingPort port;
  ASSERT_TRUE(port.Open(transceiver.devicePath()).ok());
  testing::SteppingClock clock(port.events);
  testing::CancelSwitch cancel;
  testing::RecordingUi ui;
  SerialLink link(port, clock, cancel);
  LineSettings line;
  line.dataBits = 7;
  line.parity = Parity::kOdd;
  line.ctsOutputFlow = true;

  ASSERT_EQ(IrSetup(link, ui, 1, line), Outcome::kSucceeded);
  EXPECT_EQ(Transcript(port.events, 100), (std::vector<std::string>{
                                              "apply 38400 rts-on",  "wait 100",
                                              "apply 9600 rts-off",  "wait 100", "write 0F", "wait 100",
                                              "apply 9600 rts-on",   "wait 100",
                                              "apply 38400 rts-off", "wait 100", "write 0F", "wait 100",
                                              "apply 38400 rts-on",  "wait 100",
                                              "apply 38400 rts-off", "wait 100",
                                              "write 07",            "wait 100",
                                              "write 35",            "wait 100",
                                              "write 51",            "wait 100",
                                              "apply 57600 rts-on",  "wait 100",
                                          }));
  for (const PortEvent& event : port.events) {
    if (event.kind != PortEvent::Kind::kApply) continue;
    EXPECT_TRUE(event.line.dtrOn);
    EXPECT_EQ(event.line.dataBits, 8);
    EXPECT_EQ(event.line.parity, Parity::kNone);
    EXPECT_FALSE(event.line.ctsOutputFlow || event.line.xonXoffOutput);
  }
  LineSettings expected;
  expected.baudRate = 57600;
  EXPECT_EQ(line, expected);
  EXPECT_TRUE(ui.shown.empty());
}

// For indexes 0 to 4 the digit is 6 minus the index, so 0 gives '6' and 4 gives '2'. Index 5 does
// not follow that rule.
struct DigitCase {
  int baudIndex;
  char digit;
  std::uint32_t rate;
};

// Index 5 lies outside the list: the transceiver is set to 9600.
const DigitCase kDigitCases[] = {{0, '6', 115200}, {1, '5', 57600}, {2, '4', 38400},
                                 {3, '3', 19200},  {4, '2', 9600},  {5, '2', 9600}};

class IrDigitTest : public ::testing::TestWithParam<DigitCase> {};

// The transceiver answers at 9600, the first rate probed, so the search is the same in each row
// and the digit and the final rate are what differ.
TEST_P(IrDigitTest, TransceiverIsToldTheDownloadRate) {
  BuiltSettingsBlock source(MakeSettingsBlock(7, 100));
  const DownloadRun run = RunAgainstTerminal(IrSetupFor(9600, GetParam().baudIndex), source);
  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  EXPECT_EQ(run.terminal.irProbeRates, std::vector<std::uint32_t>{9600});
  EXPECT_EQ(run.terminal.irCommands, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(GetParam().digit), 'Q'}));
  ASSERT_TRUE(run.terminal.lineAtHandshake.has_value());
  EXPECT_EQ(run.terminal.lineAtHandshake->baudRate, GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(BaudIndexes, IrDigitTest, ::testing::ValuesIn(kDigitCases),
                         [](const auto& row) { return "Index" + std::to_string(row.param.baudIndex); });

// 1200 is not among the five probed rates, so the whole probe order becomes visible. Unlike a
// silent terminal, a silent transceiver brings no retry question, and the handshake is not even
// begun.
TEST(IrTransceiver, NoAnswerAtAnyRateEndsTheDownloadWithoutARetry) {
  BuiltSettingsBlock source(MakeSettingsBlock(7, 100));
  const DownloadRun run = RunAgainstTerminal(IrSetupFor(1200, 0), source);
  EXPECT_EQ(run.result, DownloadResult::kFailed);
  EXPECT_EQ(run.terminal.irProbeRates, (std::vector<std::uint32_t>{9600, 38400, 115200, 57600, 19200}));
  EXPECT_TRUE(run.terminal.irCommands.empty());
  EXPECT_EQ(run.terminal.handshakeRequests, 0);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"Can not configure the IR device !!!"});
  EXPECT_TRUE(run.ui.asked.empty());
  EXPECT_FALSE(run.portLeftOpen);
}

}  // namespace
}  // namespace zepbc::download
