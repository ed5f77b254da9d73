// Downloads from the IDE to several terminal simulators at once, each on its own
// pseudo-terminal: the other ports beside the COM Port Properties fields, the progress window
// with a row per port, its one Cancel, a retry question in one row, and the summary.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "ide/port_picker.h"
#include "ide/ports_progress_window.h"
#include "support/file_bytes.h"
#include "support/ide_fixture.h"
#include "support/polling.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

using download::testing::MakeObjectProgram;
using download::testing::MakeSettingsBytes;
using download::testing::ProgramReceived;
using download::testing::TerminalScript;
using download::testing::TerminalSimulator;

// The progress window of a download to several ports, while it shows.
PortsProgressWindow* VisiblePortsWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "PortsProgressDlg" && top->isVisible()) return dynamic_cast<PortsProgressWindow*>(top);
  }
  return nullptr;
}

bool AnyWindowNamed(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name && top->isVisible()) return true;
  }
  return false;
}

std::vector<std::string> Devices(const std::vector<std::unique_ptr<TerminalSimulator>>& terminals) {
  std::vector<std::string> devices;
  for (const auto& terminal : terminals) devices.push_back(terminal->devicePath());
  return devices;
}

class PortsDownloadTest : public IdeTest {
 protected:
  static constexpr std::uint16_t kLineBlocks = 2;

  // The object program with a 102-byte settings file beside it (a Birch block of 100 bytes).
  QString writeProgram(std::uint16_t codeBlocks) {
    program = MakeObjectProgram(kLineBlocks, codeBlocks);
    const QString zep = path("prog.zep");
    WriteBytes(zep, program);
    WriteBytes(path("prog.ini"), MakeSettingsBytes(7, 102));
    return zep;
  }

  // Answers the COM Port Properties dialog: the first device in the port field, the others
  // typed beside it and added.
  void choosePorts(const std::vector<std::string>& devices) {
    user.dialogs.push_back([devices](QDialog& dialog) {
      auto& ports = dynamic_cast<ComPortDialog&>(dialog);
      ports.portField()->setEditText(QString::fromStdString(devices.front()));
      for (std::size_t i = 1; i < devices.size(); ++i) {
        ports.otherPorts()->addField()->setText(QString::fromStdString(devices[i]));
        ports.otherPorts()->addButton()->click();
      }
      dialog.accept();
      return int(QDialog::Accepted);
    });
  }

  // A menu download to every terminal; `onPoll` runs every 20 ms meanwhile.
  void downloadWhilePolling(std::vector<std::unique_ptr<TerminalSimulator>>& terminals, std::uint16_t codeBlocks,
                            const std::function<void(QTimer&)>& onPoll) {
    user.openNames.push_back(writeProgram(codeBlocks));
    choosePorts(Devices(terminals));
    RunWhilePolling(std::chrono::milliseconds(20), onPoll, [this] { window->runCommand(CommandId::Download); });
    for (auto& terminal : terminals) terminal->Stop();
  }

  static std::vector<std::unique_ptr<TerminalSimulator>> Terminals(const std::vector<TerminalScript>& scripts) {
    std::vector<std::unique_ptr<TerminalSimulator>> terminals;
    for (const TerminalScript& script : scripts) terminals.push_back(std::make_unique<TerminalSimulator>(script));
    return terminals;
  }

  // The summary's expected text: the count, then each device with its line.
  static std::string Summary(int succeeded, const std::vector<std::string>& devices,
                             const std::vector<std::string>& lines) {
    std::string text =
        std::to_string(succeeded) + " of " + std::to_string(devices.size()) + " terminals received the program.";
    for (std::size_t i = 0; i < devices.size(); ++i) text += "\n" + devices[i] + ": " + lines[i];
    return text;
  }

  std::vector<std::uint8_t> program;
};

TEST_F(PortsDownloadTest, EveryTerminalGetsTheSameSettingsBlockAndTheProgram) {
  TerminalScript paced;  // slow enough for the polls to see the window
  paced.replyDelay = std::chrono::milliseconds(15);
  auto terminals = Terminals({paced, paced, paced});
  int rowsSeen = 0;
  downloadWhilePolling(terminals, 6, [&](QTimer&) {
    if (PortsProgressWindow* progress = VisiblePortsWindow()) {
      rowsSeen = static_cast<int>(progress->findChildren<QProgressBar*>().size());
      EXPECT_TRUE(window->isBusy());
    }
  });

  EXPECT_EQ(rowsSeen, 3);
  const std::vector<std::string> devices = Devices(terminals);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Download");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Information);
  EXPECT_EQ(user.messages[0].text.toStdString(), Summary(3, devices, {"Download completely!", "Download completely!",
                                                        "Download completely!"}));
  for (auto& terminal : terminals) {
    SCOPED_TRACE(terminal->devicePath());
    const download::testing::TerminalRecord record = terminal->Record();
    ASSERT_FALSE(record.frames.empty());
    EXPECT_EQ(record.frames.front(), MakeSettingsBytes(7, 100));
    EXPECT_EQ(ProgramReceived(record), program);
    EXPECT_EQ(record.handshakeRequests, 1);
    EXPECT_EQ(record.endMarks, 1);
  }
  EXPECT_FALSE(AnyWindowNamed("PortsProgressDlg"));
  EXPECT_FALSE(window->downloadController().isRunning());
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

// One terminal refuses a frame: its row asks the retry question while the others finish;
// the answer decides that port alone.
struct RefusalCase {
  const char* name;
  QMessageBox::StandardButton answer;
  int refusals;
  int succeeded;
  const char* refusingLine;  // the refusing port's line in the summary
  int refusingHandshakes;
};

const RefusalCase kRefusals[] = {
    {"No", QMessageBox::No, download::testing::kAlways, 2,
     "Error on downloading! Please reset your terminal and try again!", 1},
    {"Yes", QMessageBox::Yes, 1, 3, "Download completely!", 2},
};

class RefusalTest : public PortsDownloadTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ATerminalRefusingAFrameAnswersForItsOwnRowOnly) {
  TerminalScript refusing;
  refusing.nakFrame = 3;
  refusing.nakTimes = GetParam().refusals;
  auto terminals = Terminals({TerminalScript{}, refusing, TerminalScript{}});
  QString question;
  downloadWhilePolling(terminals, 6, [&](QTimer& poll) {
    PortsProgressWindow* progress = VisiblePortsWindow();
    if (progress == nullptr || !progress->yesButton(1)->isVisible()) return;
    // The others are not held up by the question: they end while it waits.
    for (const std::size_t port : {0u, 2u}) {
      if (progress->stateText(port)->text() != "Download completely!") return;
    }
    question = progress->stateText(1)->text();
    EXPECT_FALSE(progress->yesButton(0)->isVisible());
    progress->resize(820, progress->height());
    EXPECT_TRUE(progress->grab().save(ScreenshotPath("zepbc-ide-download-ports.png")));
    (GetParam().answer == QMessageBox::Yes ? progress->yesButton(1) : progress->noButton(1))->click();
    poll.stop();
  });

  EXPECT_EQ(question,
            "Error on downloading! Please reset your terminal and try again! Download failed, would you like to retry?");
  const std::vector<std::string> devices = Devices(terminals);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.toStdString(),
            Summary(GetParam().succeeded, devices, {"Download completely!", GetParam().refusingLine, "Download completely!"}));
  EXPECT_EQ(user.messages[0].icon, GetParam().succeeded == 3 ? QMessageBox::Information : QMessageBox::Warning);
  EXPECT_EQ(terminals[1]->Record().handshakeRequests, GetParam().refusingHandshakes);
  EXPECT_EQ(terminals[1]->Record().endMarks, GetParam().succeeded == 3 ? 1 : 0);
  for (const std::size_t port : {0u, 2u}) {
    EXPECT_EQ(terminals[port]->Record().endMarks, 1);
    EXPECT_EQ(ProgramReceived(terminals[port]->Record()), program);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

// The one Cancel stops every port: the two that are sending and the one whose question
// waits. Every row says so, no terminal got its end mark, and every port is closed (each
// opens again; a port left open would refuse, as it is opened exclusively).
TEST_F(PortsDownloadTest, CancelStopsEveryPortAndEveryRowSaysCancelled) {
  TerminalScript slow;
  slow.replyDelay = std::chrono::milliseconds(100);
  TerminalScript refusing;
  refusing.nakFrame = 2;
  auto terminals = Terminals({slow, refusing, slow});
  downloadWhilePolling(terminals, 40, [&](QTimer& poll) {
    PortsProgressWindow* progress = VisiblePortsWindow();
    if (progress == nullptr || !progress->yesButton(1)->isVisible()) return;
    if (progress->bar(0)->value() == 0 || progress->bar(2)->value() == 0) return;
    EXPECT_EQ(progress->stateText(0)->text(), "Downloading...");
    EXPECT_FALSE(window->close());  // refused while the download runs
    progress->cancelButton()->click();
    poll.stop();
  });

  const std::vector<std::string> devices = Devices(terminals);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.toStdString(), Summary(0, devices, {"Download cancelled.", "Download cancelled.",
                                                        "Download cancelled."}));
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
  for (auto& terminal : terminals) {
    SCOPED_TRACE(terminal->devicePath());
    EXPECT_EQ(terminal->Record().endMarks, 0);
    download::SystemSerialPort again;
    EXPECT_TRUE(again.Open(terminal->devicePath()).ok());
    again.Close();
  }
  EXPECT_LT(terminals[0]->Record().frames.size(), 1u + 1 + 1 + 3 + 1 + 40);
  EXPECT_FALSE(window->downloadController().isRunning());
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

// Closing the progress window is its Cancel.
TEST_F(PortsDownloadTest, ClosingTheProgressWindowCancelsEveryPort) {
  TerminalScript silent;
  silent.silentHandshakes = download::testing::kAlways;
  auto terminals = Terminals({silent, silent});
  std::vector<QString> waiting;
  downloadWhilePolling(terminals, 1, [&](QTimer& poll) {
    PortsProgressWindow* progress = VisiblePortsWindow();
    if (progress == nullptr) return;
    waiting = {progress->stateText(0)->text(), progress->stateText(1)->text()};
    progress->close();
    poll.stop();
  });
  EXPECT_EQ(waiting, (std::vector<QString>{"Waiting for the terminal...", "Waiting for the terminal..."}));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text.toStdString(),
            Summary(0, Devices(terminals), {"Download cancelled.", "Download cancelled."}));
  for (auto& terminal : terminals) EXPECT_LE(terminal->Record().handshakeRequests, 1);
}

// The port field's device chosen again beside it is one port: the single download runs, with
// its own window and message.
TEST_F(PortsDownloadTest, APortChosenTwiceIsOneAndDownloadsAsAlone) {
  auto terminals = Terminals({TerminalScript{}});
  bool sawPortsWindow = false;
  bool sawSingleWindow = false;
  user.openNames.push_back(writeProgram(2));
  const std::string device = terminals[0]->devicePath();
  choosePorts({device, device});
  RunWhilePolling(
      std::chrono::milliseconds(5),
      [&](QTimer&) {
        sawPortsWindow = sawPortsWindow || AnyWindowNamed("PortsProgressDlg");
        sawSingleWindow = sawSingleWindow || AnyWindowNamed("ProgressDlg");
      },
      [this] { window->runCommand(CommandId::Download); });
  terminals[0]->Stop();
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});
  EXPECT_FALSE(sawPortsWindow);
  EXPECT_TRUE(sawSingleWindow);
  EXPECT_EQ(terminals[0]->Record().endMarks, 1);
}

// The other ports are remembered with the COM port properties: the next start's dialog shows
// them checked.
TEST_F(PortsDownloadTest, TheOtherPortsAreRememberedForTheNextStart) {
  auto terminals = Terminals({TerminalScript{}, TerminalScript{}});
  downloadWhilePolling(terminals, 1, [](QTimer&) {});
  const std::vector<std::string> devices = Devices(terminals);
  EXPECT_EQ(Preferences(preferencesPath()).lastOtherPorts(), std::vector<std::string>{devices[1]});

  window.reset();
  startIde();
  user.openNames.push_back(path("prog.zep"));
  std::vector<std::string> checked;
  user.dialogs.push_back([&](QDialog& dialog) {
    auto& ports = dynamic_cast<ComPortDialog&>(dialog);
    EXPECT_EQ(ports.portField()->currentText().toStdString(), devices[0]);
    checked = ports.otherPorts()->checkedDevices();
    return int(QDialog::Rejected);
  });
  window->runCommand(CommandId::Download);
  EXPECT_EQ(checked, std::vector<std::string>{devices[1]});
}

// The dialog's own fields stay as they are; the other ports are listed beside them with
// their descriptions, those chosen before checked, and OK stores the checked ones with a
// device typed but not yet added.
TEST_F(PortsDownloadTest, ThePortDialogListsTheOtherPortsBesideItsFields) {
  download::DownloadPortSettings settings;
  std::vector<std::string> others = {"/dev/ttyUSB0", "/dev/pts/99"};
  ComPortDialog dialog(settings, {"/dev/ttyS0", "/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)"}, nullptr, &others);
  EXPECT_EQ(dialog.portField()->count(), 2);
  QListWidget* list = dialog.otherPorts()->portList();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "/dev/ttyS0");
  EXPECT_EQ(list->item(1)->text(), "/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)");
  EXPECT_EQ(list->item(2)->text(), "/dev/pts/99");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.otherPorts()->title(), "Also download to");

  dialog.resize(dialog.sizeHint());
  dialog.show();
  EXPECT_TRUE(dialog.grab().save(ScreenshotPath("zepbc-ide-com-port-ports.png")));

  list->item(0)->setCheckState(Qt::Checked);
  list->item(2)->setCheckState(Qt::Unchecked);
  dialog.otherPorts()->addField()->setText("/dev/ttyACM5");
  dialog.accept();
  EXPECT_EQ(others, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM5"}));

  std::vector<std::string> kept = {"/dev/ttyUSB0"};
  ComPortDialog cancelled(settings, {}, nullptr, &kept);
  cancelled.otherPorts()->addField()->setText("/dev/ttyUSB1");
  cancelled.otherPorts()->addButton()->click();
  EXPECT_EQ(cancelled.otherPorts()->checkedDevices(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  cancelled.reject();
  EXPECT_EQ(kept, std::vector<std::string>{"/dev/ttyUSB0"});

  // Without other ports the dialog is the one it always was.
  ComPortDialog alone(settings, {}, nullptr);
  EXPECT_EQ(alone.otherPorts(), nullptr);
}

}  // namespace
}  // namespace zepbc::ide::testing
