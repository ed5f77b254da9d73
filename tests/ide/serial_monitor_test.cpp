// The Serial Monitor window over pseudo-terminals: what arrives, what is sent, the views, the
// kept lines, Save Log..., and a menu download to the port it holds.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <thread>

#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "ide/port_picker.h"
#include "ide/serial_monitor_window.h"
#include "monitor/support/far_end.h"
#include "settings/settings_file.h"
#include "support/file_bytes.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

using download::testing::TerminalScript;
using download::testing::TerminalSimulator;
using monitor::testing::FarEnd;

// Turns the event loop (the window's poll timer with it) until `done` holds; false when it
// never does.
bool WaitUntil(const std::function<bool()>& done) {
  // The steady clock is not moved by changes to the system time. The condition is tested before
  // the deadline on each pass, so one that already holds returns true without waiting, and one
  // that comes true during the last wait still counts.
  const auto deadline = std::chrono::steady_clock::now() + monitor::testing::kGiveUpAfter;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QTest::qWait(10);
  }
  return true;
}

// The tests put a simulated far end on a pseudo-terminal and let the window open its device by
// path. Data from the far end reaches the window only while the event loop turns, so tests wait
// for it with WaitUntil before checking the text.
class SerialMonitorTest : public IdeTest {
 protected:
  // Opens the window through its command and connects as a user would, at 9600 baud. The result of
  // the click is not checked here; tests that need the connection assert isConnected() themselves.
  // The reference belongs to the window and is valid only while that exists.
  SerialMonitorWindow& openMonitor(const std::string& device) {
    window->runCommand(CommandId::SerialMonitor);
    SerialMonitorWindow& monitor = *window->serialMonitor();
    monitor.portField()->setEditText(QString::fromStdString(device));
    monitor.baudList()->setCurrentText("9600");
    monitor.connectButton()->click();
    return monitor;
  }
  static QString Shown(SerialMonitorWindow& monitor) { return monitor.receivedText()->toPlainText(); }
  static bool Shows(SerialMonitorWindow& monitor, const QString& part) { return Shown(monitor).contains(part); }
};

// The menu entry's text, key and help are checked with the other Compile menu entries.
TEST_F(SerialMonitorTest, ItsKeyOpensTheWindowOnce) {
  EXPECT_EQ(window->serialMonitor(), nullptr);
  QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  settle();
  ASSERT_NE(window->serialMonitor(), nullptr);
  EXPECT_TRUE(window->serialMonitor()->isVisible());
  EXPECT_EQ(window->serialMonitor()->windowTitle(), "Serial Monitor");
  // The pointer is kept to show that a second command gives the same window and not a new one.
  SerialMonitorWindow* first = window->serialMonitor();
  window->runCommand(CommandId::SerialMonitor);
  EXPECT_EQ(window->serialMonitor(), first);
}

TEST_F(SerialMonitorTest, ShowsWhatArrivesAndSendsLinesWithTheChosenEnd) {
  FarEnd terminal;
  SerialMonitorWindow& monitor = openMonitor(terminal.device());
  ASSERT_TRUE(monitor.isConnected()) << monitor.statusLabel()->text().toStdString();
  EXPECT_FALSE(monitor.portField()->isEnabled());
  EXPECT_EQ(monitor.connectButton()->text(), "Dis&connect");

  // The line end becomes one line break in the view, and the control byte 07, which has no
  // printable form, appears as the four characters \x07.
  terminal.Send("READY\r\n\x07");
  EXPECT_TRUE(WaitUntil([&] { return Shows(monitor, "\\x07"); }));
  EXPECT_EQ(Shown(monitor), "READY\n\\x07");

  // Each label of the line end list with the bytes it must add. The far end waits for the two
  // bytes of AT plus the end: four for CR LF, two for None.
  const std::pair<QString, std::string_view> kEnds[] = {{"CR", "\r"}, {"LF", "\n"}, {"CR LF", "\r\n"}, {"None", ""}};
  for (const auto& [label, end] : kEnds) {
    monitor.lineEndList()->setCurrentText(label);
    QTest::keyClicks(monitor.sendField(), "AT");
    QTest::keyClick(monitor.sendField(), Qt::Key_Return);
    EXPECT_EQ(terminal.Receive(2 + end.size()), "AT" + std::string(end)) << label.toStdString();
    EXPECT_TRUE(monitor.sendField()->text().isEmpty());
  }
  // The lines sent are shown, marked as sent, each on a line of its own.
  EXPECT_EQ(Shown(monitor), "READY\n\\x07\n[sent] AT\n[sent] AT\n[sent] AT\n[sent] AT\n");

  // A lone CR is enough to end a line in the view.
  terminal.Send("OK\r");
  EXPECT_TRUE(WaitUntil([&] { return Shows(monitor, "\nOK\n"); }));
  // Timestamps draw again what is shown: every line gets the time of its first byte.
  monitor.timestampsBox()->click();
  // The pattern for one time stamp, such as [12:34:56.789] and a space. The whole text must match:
  // READY, the control byte, the four sent lines, then OK.
  const QString stamp = "\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ";
  EXPECT_TRUE(QRegularExpression("^" + stamp + "READY\n" + stamp + "\\\\x07\n(" + stamp + "\\[sent\\] AT\n){4}" + stamp +
                                 "OK\n$")
                  .match(Shown(monitor))
                  .hasMatch())
      << Shown(monitor).toStdString();
  monitor.timestampsBox()->click();
  // Hex draws again what is already shown, and what follows.
  monitor.hexBox()->click();
  // The hex view shows the bytes as they arrived, so the 0D 0A that the text view turned into a
  // line break is visible again, between READY and 07.
  EXPECT_TRUE(Shown(monitor).startsWith("00000000  52 45 41 44 59 0D 0A 07")) << Shown(monitor).toStdString();
  // Sent lines keep their marked text form in the hex view.
  EXPECT_TRUE(Shows(monitor, "[sent] AT\n"));
  // Z is the byte 5A, which none of the earlier data contains, so finding it proves that new data
  // is shown in hex too.
  terminal.Send("Z");
  EXPECT_TRUE(WaitUntil([&] { return Shows(monitor, "5A"); }));

  monitor.resize(760, 420);
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  EXPECT_TRUE(monitor.grab().save(dir.filePath("screenshots/zepbc-ide-serial-monitor.png")));

  monitor.clearButton()->click();
  EXPECT_TRUE(Shown(monitor).isEmpty());
  // The same button disconnects while a connection is open, and the port field can then be edited
  // again.
  monitor.connectButton()->click();
  EXPECT_FALSE(monitor.isConnected());
  EXPECT_TRUE(monitor.portField()->isEnabled());
  // A second port object opens the device, to show it can be used again after the disconnect.
  download::SystemSerialPort released;
  EXPECT_TRUE(released.Open(terminal.device()).ok());
}

// Every list has its label (a buddy, so its key reaches it), and the window opens within the
// frame's screen.
TEST_F(SerialMonitorTest, ListsHaveLabelsAndTheWindowOpensWithinTheScreen) {
  window->runCommand(CommandId::SerialMonitor);
  SerialMonitorWindow& monitor = *window->serialMonitor();
  settle();
  QStringList labelled;
  for (const QLabel* label : monitor.findChildren<QLabel*>()) {
    // A label without a buddy is skipped, so a list whose label is not tied to it is missing from
    // the names and fails below.
    if (label->buddy() != nullptr) labelled << label->buddy()->objectName();
  }
  for (const char* field : {"portField", "baudList", "dataBitsList", "parityList", "flowControlList", "sendField",
                            "lineEndList"}) {
    EXPECT_TRUE(labelled.contains(field)) << field;
  }
  SaveScreenUnderWindowManager("serial-monitor.png");
  // The available area leaves out space such as panels, and frameGeometry() includes the title bar
  // and borders, so the decorated window has to fit and not just its contents.
  const QRect available = window->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(monitor.frameGeometry()))
      << monitor.frameGeometry().x() << "," << monitor.frameGeometry().y() << " " << monitor.frameGeometry().width()
      << "x" << monitor.frameGeometry().height();
  // Every field fits: none is squeezed below what it needs.
  for (QWidget* field : monitor.findChildren<QComboBox*>()) {
    EXPECT_GE(field->width(), field->minimumSizeHint().width()) << field->objectName().toStdString();
  }
}

TEST_F(SerialMonitorTest, KeepsTheLastLinesOfAContinuousStream) {
  FarEnd terminal;
  SerialMonitorWindow& monitor = openMonitor(terminal.device());
  ASSERT_TRUE(monitor.isConnected());
  // 500 lines more than the window keeps, so the oldest must have been dropped by the time the
  // last one shows.
  const int lines = SerialMonitorWindow::kKeptLines + 500;
  std::string stream;
  for (int line = 1; line <= lines; ++line) stream += std::to_string(line) + "\r";
  // More than the pseudo-terminal buffers: written from a thread of its own while the event
  // loop here lets the window read.
  std::thread writer([&] { terminal.Send(stream); });
  // This is an EXPECT and not an ASSERT because an early return would destroy a thread that has
  // not been joined, which ends the program.
  EXPECT_TRUE(WaitUntil([&] { return Shows(monitor, QString::number(lines) + "\n"); }));
  writer.join();
  EXPECT_LE(monitor.receivedText()->document()->blockCount(), SerialMonitorWindow::kKeptLines);
  EXPECT_FALSE(Shown(monitor).startsWith("1\n"));
  // The line breaks on both sides make this match a whole line and not part of a longer number. It
  // lies 100 lines before the end, well inside what is kept.
  EXPECT_TRUE(Shown(monitor).contains("\n" + QString::number(lines - 100) + "\n"));
}

TEST_F(SerialMonitorTest, SaveLogWritesTheTextShown) {
  FarEnd terminal;
  SerialMonitorWindow& monitor = openMonitor(terminal.device());
  terminal.Send("one\rtwo\r");
  // The log holds what is shown at the time of the click, so both lines have to be in the view
  // first.
  ASSERT_TRUE(WaitUntil([&] { return Shows(monitor, "two\n"); }));
  user.saveNames.push_back(path("port.log"));
  monitor.saveLogButton()->click();
  QFile saved(path("port.log"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The file has the line breaks of the view, not the CR bytes that came from the port.
  EXPECT_EQ(saved.readAll(), "one\ntwo\n");
  EXPECT_EQ(user.fileDialogs.back().caption, "Save Log");
}

TEST_F(SerialMonitorTest, PortThatDisappearsIsReported) {
  FarEnd terminal;
  SerialMonitorWindow& monitor = openMonitor(terminal.device());
  ASSERT_TRUE(monitor.isConnected());
  terminal.Unplug();
  // Nothing is clicked here: the window has to notice the loss by itself while the event loop
  // turns.
  EXPECT_TRUE(WaitUntil([&] { return !monitor.isConnected(); }));
  EXPECT_EQ(monitor.statusLabel()->text().toStdString(),
            "The port " + terminal.device() + " stopped working (unplugged, or its other end closed).");
  EXPECT_EQ(monitor.connectButton()->text(), "&Connect");
}

// A menu download to the port the monitor holds: the monitor gives the port up, the
// download goes through, and the monitor is connected again afterwards.
TEST_F(SerialMonitorTest, DownloadToTheMonitoredPortTakesItOverAndGivesItBack) {
  TerminalSimulator terminal(TerminalScript{});
  SerialMonitorWindow& monitor = openMonitor(terminal.devicePath());
  ASSERT_TRUE(monitor.isConnected());

  const QString zep = path("prog.zep");
  {
    // Both files live in this block so that their destructors flush and close them before the
    // download reads them.
    QFile file(zep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto program = download::testing::MakeObjectProgram(1, 1);
    file.write(reinterpret_cast<const char*>(program.data()), static_cast<qsizetype>(program.size()));
    // The settings file has the program's base name, prog.ini beside prog.zep.
    QFile ini(path("prog.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    settings::ProjectSettings settings;
    settings::ApplyTargetChoice(settings, settings::kBirch);
    const auto bytes = settings::EncodeSettingsFile(settings);
    ini.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  }
  user.openNames.push_back(zep);
  // Starts as true, so the final check passes only if the watch has seen the download running with
  // the monitor disconnected. A watch that never fired would fail the test.
  bool heldDuringDownload = true;
  user.dialogs.push_back([&](QDialog& dialog) {
    // The cast to a reference throws if another dialog comes up, so the handler cannot fill in the
    // wrong one.
    auto& ports = dynamic_cast<ComPortDialog&>(dialog);
    ports.portField()->setEditText(QString::fromStdString(terminal.devicePath()));
    dialog.accept();
    return int(QDialog::Accepted);
  });
  QTimer watch;
  watch.setInterval(5);
  // These ticks arrive inside runCommand below, while the download lets events through. Each tick
  // during the run overwrites the flag, so the last one decides.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (window->downloadController().isRunning() && monitor.isConnected()) heldDuringDownload = true;
    if (window->downloadController().isRunning() && !monitor.isConnected()) heldDuringDownload = false;
  });
  watch.start();
  window->runCommand(CommandId::Download);
  watch.stop();
  // The simulator is stopped before its record is read.
  terminal.Stop();

  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});
  EXPECT_EQ(terminal.Record().endMarks, 1);
  EXPECT_FALSE(heldDuringDownload);
  EXPECT_TRUE(monitor.isConnected());
  EXPECT_EQ(monitor.statusLabel()->text().toStdString(),
            "Connected to " + terminal.devicePath() + " again after the download.");
}

// A download to several ports, one of them the monitor's: the monitor gives that port up for
// the run and is connected to it again afterwards; the other port is not the monitor's.
TEST_F(SerialMonitorTest, DownloadToSeveralPortsTakesTheMonitoredOneAndGivesItBack) {
  TerminalSimulator other(TerminalScript{});
  TerminalScript paced;  // slow enough for the watch to see the run
  // With 10 ms before a reply and a watch interval of 5 ms, the run lasts long enough for ticks to
  // fall inside it.
  paced.replyDelay = std::chrono::milliseconds(10);
  TerminalSimulator monitored(paced);
  SerialMonitorWindow& monitor = openMonitor(monitored.devicePath());
  ASSERT_TRUE(monitor.isConnected());

  const QString zep = path("prog.zep");
  const auto program = download::testing::MakeObjectProgram(1, 4);
  WriteBytes(zep, program);
  WriteBytes(path("prog.ini"), download::testing::MakeSettingsBytes(7, 100));
  user.openNames.push_back(zep);
  user.dialogs.push_back([&](QDialog& dialog) {
    auto& ports = dynamic_cast<ComPortDialog&>(dialog);
    // The monitored port goes into an added field and not the main one, so the monitor must give
    // way for any port in the list, not just the first.
    ports.portField()->setEditText(QString::fromStdString(other.devicePath()));
    ports.otherPorts()->addField()->setText(QString::fromStdString(monitored.devicePath()));
    dialog.accept();
    return int(QDialog::Accepted);
  });
  int watchedWhileRunning = 0;
  // Unlike in the test above, this starts as false and stays true once a tick sees the monitor
  // connected during the run. It would also stay false with no ticks at all, hence the count and
  // its check for more than zero.
  bool heldDuringDownload = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!window->downloadController().isRunning()) return;
    ++watchedWhileRunning;
    heldDuringDownload = heldDuringDownload || monitor.isConnected();
  });
  watch.start();
  window->runCommand(CommandId::Download);
  watch.stop();
  other.Stop();
  monitored.Stop();

  ASSERT_EQ(user.messages.size(), 1u);
  // Only the start of the message is compared; the rest of its text is left open.
  EXPECT_TRUE(user.messages[0].text.startsWith("2 of 2 terminals received the program.")) << user.messages[0].text.toStdString();
  EXPECT_EQ(monitored.Record().endMarks, 1);
  // The monitored terminal must have received the program byte for byte, so the monitor took none
  // of the traffic on that port.
  EXPECT_EQ(download::testing::ProgramReceived(monitored.Record()), program);
  EXPECT_EQ(other.Record().endMarks, 1);
  EXPECT_GT(watchedWhileRunning, 0);
  EXPECT_FALSE(heldDuringDownload);
  EXPECT_TRUE(monitor.isConnected());
  EXPECT_EQ(monitor.statusLabel()->text().toStdString(),
            "Connected to " + monitored.devicePath() + " again after the download.");
}

}  // namespace
}  // namespace zepbc::ide::testing
