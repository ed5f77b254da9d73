/*
 * Drives a MonitorSession through a system serial port whose far end the test holds as a
 * pseudo-terminal. Bytes written at the far end come back as shown text from repeated polls, which
 * the tests compare exactly, time stamps and line ends included. The session lends its device to a
 * download in two steps: ReleaseFor closes the port but remembers the connection, and Reclaim
 * opens it again. Reclaim can succeed only once the download has closed the device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "download/system_serial_port.h"
#include "monitor/monitor_session.h"
#include "monitor/support/far_end.h"

namespace zepbc::monitor {
namespace {

using testing::FarEnd;
using testing::kGiveUpAfter;

constexpr TimeOfDay kNoon{12, 0, 0, 0};

// The session takes ownership of a real port, so a busy or vanished device is reported by the
// operating system and not by a mock.
MonitorSession MakeSession() { return MonitorSession(std::make_unique<download::SystemSerialPort>()); }

download::DownloadPortSettings PortOf(const FarEnd& end) {
  download::DownloadPortSettings settings;
  settings.device = end.device();
  return settings;
}

// Polls as a window's timer would until the shown text holds `part`; all that was shown.
std::string PollUntil(MonitorSession& session, std::string_view part, bool* gone = nullptr) {
  // Text gathers over all polls because `part` may arrive split between two of them. On a timeout
  // the incomplete text is returned, and the caller's comparison fails on it.
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
  while (shown.find(part) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    const Received received = session.Poll(kNoon);
    // Added before portGone is looked at, since the poll that reports the loss can still carry
    // text.
    shown += received.shown;
    if (received.portGone) {
      if (gone != nullptr) *gone = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return shown;
}

TEST(MonitorSessionTest, ShowsWhatArrivesAndSendsLines) {
  FarEnd terminal;
  MonitorSession session = MakeSession();
  ASSERT_TRUE(session.Connect(PortOf(terminal), {ReceivedView::kText, true}).ok());
  EXPECT_EQ(session.device(), terminal.device());
  terminal.Send("READY\r\n");
  EXPECT_EQ(PollUntil(session, "\n"), "[12:00:00.000] READY\n");
  EXPECT_TRUE(session.Send("GO", LineEnd::kCrLf));
  EXPECT_EQ(terminal.Receive(4), "GO\r\n");
  // A change of view ends the line shown so far first.
  terminal.Send("ab");
  EXPECT_EQ(PollUntil(session, "b"), "[12:00:00.000] ab");
  EXPECT_EQ(session.SetView({ReceivedView::kHex, false}), "\n");
  terminal.Send("\x01");
  EXPECT_EQ(PollUntil(session, "01"), "00000000  01");
  // A full hex row has 16 cells of three columns. One byte leaves 15 cells empty, 15 * 3 = 45
  // spaces, before the two that precede the character column.
  EXPECT_EQ(session.Disconnect(), std::string(45, ' ') + "  |.|\n");
  EXPECT_FALSE(session.IsConnected());
}

// A download to the monitor's own port: the port is given up, a download can open it, and
// the monitor takes it back afterwards with the same settings.
TEST(MonitorSessionTest, GivesThePortUpForADownloadAndTakesItBack) {
  FarEnd terminal;
  FarEnd other;
  MonitorSession session = MakeSession();
  ASSERT_TRUE(session.Connect(PortOf(terminal), {}).ok());
  // Another device's name must leave the connection alone; only a match gives the port up.
  EXPECT_FALSE(session.ReleaseFor(other.device()));
  EXPECT_TRUE(session.IsConnected());
  download::SystemSerialPort download;
  ASSERT_FALSE(download.Open(terminal.device()).ok());  // busy while the monitor holds it

  ASSERT_TRUE(session.ReleaseFor(terminal.device()));
  EXPECT_TRUE(session.IsReleased());
  EXPECT_TRUE(download.Open(terminal.device()).ok());
  // Without this Close the Reclaim below would find the device busy.
  download.Close();

  EXPECT_TRUE(session.Reclaim().ok());
  EXPECT_TRUE(session.IsConnected());
  EXPECT_FALSE(session.IsReleased());
  terminal.Send("back\r");
  EXPECT_EQ(PollUntil(session, "\n"), "back\n");
}

TEST(MonitorSessionTest, ReclaimFailsWhileTheDownloadStillHoldsThePort) {
  FarEnd terminal;
  MonitorSession session = MakeSession();
  ASSERT_TRUE(session.Connect(PortOf(terminal), {}).ok());
  ASSERT_TRUE(session.ReleaseFor(terminal.device()));
  download::SystemSerialPort download;
  ASSERT_TRUE(download.Open(terminal.device()).ok());
  const monitor::PortStatus reclaimed = session.Reclaim();
  ASSERT_FALSE(reclaimed.ok());
  EXPECT_EQ(reclaimed.failure().notice.text, download::kCantOpenPort.text);
  EXPECT_EQ(reclaimed.failure().detail, terminal.device() + " is busy: another program is using it");
  EXPECT_FALSE(session.IsConnected());
}

TEST(MonitorSessionTest, PortThatDisappearsDisconnects) {
  FarEnd terminal;
  MonitorSession session = MakeSession();
  ASSERT_TRUE(session.Connect(PortOf(terminal), {}).ok());
  terminal.Send("last");
  // Polled before the unplugging, so that "last" is already shown as an open line.
  EXPECT_EQ(PollUntil(session, "last"), "last");
  terminal.Unplug();
  bool gone = false;
  // The awaited text never comes, so the loop ends at portGone. The lone "\n" closes the open line
  // "last".
  EXPECT_EQ(PollUntil(session, "never shown", &gone), "\n");
  EXPECT_TRUE(gone);
  EXPECT_FALSE(session.IsConnected());
}

}  // namespace
}  // namespace zepbc::monitor
