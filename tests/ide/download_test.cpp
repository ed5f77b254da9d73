// Downloads from the IDE to the terminal simulator on a pseudo-terminal: the menu download of
// a chosen object program, the COM Port Properties dialog, progress and Cancel.

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "settings/settings_file.h"
#include "support/file_bytes.h"
#include "support/ide_fixture.h"
#include "support/polling.h"

namespace zepbc::ide::testing {
namespace {

using download::testing::TerminalScript;
using download::testing::TerminalSimulator;

class DownloadTest : public IdeTest {
 protected:
  // An object program with its settings file beside it, as a compile and Save leave them.
  QString writeProgram(std::uint16_t lineBlocks, std::uint16_t codeBlocks, settings::TargetTerminal target) {
    const QString zep = path("prog.zep");
    WriteBytes(zep, download::testing::MakeObjectProgram(lineBlocks, codeBlocks));
    settings::ProjectSettings settings;
    settings::ApplyTargetChoice(settings, target);
    WriteBytes(path("prog.ini"), settings::EncodeSettingsFile(settings));
    return zep;
  }

  // A menu download of a Birch program to `terminal`; `onPoll` runs every 20 ms meanwhile
  // (the event loop turns while the terminal is waited for) and may stop its timer.
  void downloadWhilePolling(TerminalSimulator& terminal, std::uint16_t lineBlocks, std::uint16_t codeBlocks,
                            const std::function<void(QTimer&)>& onPoll) {
    user.openNames.push_back(writeProgram(lineBlocks, codeBlocks, settings::kBirch));
    choosePort(terminal.devicePath());
    RunWhilePolling(std::chrono::milliseconds(20), onPoll, [this] { window->runCommand(CommandId::Download); });
    terminal.Stop();
  }

  // Answers the COM Port Properties dialog with the simulator's device.
  void choosePort(const std::string& device) {
    user.dialogs.push_back([device](QDialog& dialog) {
      auto& ports = dynamic_cast<ComPortDialog&>(dialog);
      EXPECT_EQ(dialog.windowTitle(), "COM Port Properties");
      ports.portField()->setEditText(QString::fromStdString(device));
      dialog.accept();
      return int(QDialog::Accepted);
    });
  }
};

TEST_F(DownloadTest, MenuDownloadSendsTheSettingsFileBesideTheProgramAndItsFrames) {
  TerminalSimulator terminal(TerminalScript{});
  const QString zep = writeProgram(3, 2, settings::kCedar);
  user.openNames.push_back(zep);
  choosePort(terminal.devicePath());
  window->runCommand(CommandId::Download);
  terminal.Stop();

  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});
  EXPECT_EQ(user.messages[0].caption, "Download");
  EXPECT_EQ(user.fileDialogs[0].filters, QStringList{"BASIC object programs {*.ZEP}\t*.ZEP *.zep"});
  const download::testing::TerminalRecord record = terminal.Record();
  // Settings block, slot counts, line blocks, 3 + 2 table frames, code blocks, 2 code frames.
  ASSERT_EQ(record.frames.size(), 1u + 1 + 1 + 5 + 1 + 2);
  EXPECT_EQ(record.frames[0].size(), 256u);  // Cedar, read from prog.ini
  EXPECT_EQ(record.frames[0][0], settings::kCedar);
  EXPECT_EQ(record.endMarks, 1);
  EXPECT_TRUE(window->centralWidget()->isEnabled());

  // The object file dialog starts with the last name next time.
  user.openNames.push_back(QString());
  window->runCommand(CommandId::Download);
  EXPECT_EQ(user.fileDialogs[1].initialPath, zep);
}

TEST_F(DownloadTest, PortDialogShowsAndStoresTheRunsPortSettings) {
  download::DownloadPortSettings settings;
  ComPortDialog dialog(settings, {"/dev/ttyS0", "/dev/ttyUSB0"}, nullptr);
  EXPECT_EQ(dialog.objectName(), "ComPropertiesDlg");
  EXPECT_EQ(dialog.portField()->currentText(), "1");
  EXPECT_EQ(dialog.portField()->count(), 2);
  EXPECT_EQ(dialog.baudList()->currentText(), "115200");
  EXPECT_EQ(dialog.dataBitsList()->currentText(), "8");
  EXPECT_EQ(dialog.parityList()->currentText(), "None");
  EXPECT_EQ(dialog.flowControlList()->currentText(), "None");

  dialog.portField()->setCurrentIndex(1);
  dialog.baudList()->setCurrentIndex(4);
  dialog.flowControlList()->setCurrentIndex(2);
  dialog.irBox()->click();
  EXPECT_TRUE(settings.viaIrTransceiver);  // the tick is stored at once
  EXPECT_EQ(settings.baudIndex, 0);        // the lists wait for OK
  dialog.accept();
  EXPECT_EQ(settings.device, "/dev/ttyUSB0");
  EXPECT_EQ(settings.baudIndex, 4);
  EXPECT_EQ(settings.flowControlIndex, 2);

  // A described entry stores its device path alone.
  ComPortDialog described(settings, {"/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)"}, nullptr);
  described.portField()->setCurrentIndex(0);
  described.accept();
  EXPECT_EQ(settings.device, "/dev/ttyUSB0");

  ComPortDialog again(settings, {}, nullptr);
  again.parityList()->setCurrentIndex(2);
  again.irBox()->click();
  again.reject();
  EXPECT_EQ(settings.parityIndex, 0);
  EXPECT_FALSE(settings.viaIrTransceiver);
}

TEST_F(DownloadTest, AMissingPortIsReportedAndNothingElseHappens) {
  const QString zep = writeProgram(1, 1, settings::kBirch);
  user.openNames.push_back(zep);
  choosePort(path("no-such-device").toStdString());
  window->runCommand(CommandId::Download);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(user.messages[0].text.startsWith("Can't open the COM port!")) << user.messages[0].text.toStdString();
}

TEST_F(DownloadTest, AnUnreadableObjectProgramStopsBeforeThePortDialog) {
  user.openNames.push_back(path("missing.zep"));
  window->runCommand(CommandId::Download);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Can't open the file!\nNo such file or directory"});
  EXPECT_TRUE(user.dialogNames.empty());
}

TEST_F(DownloadTest, CancelInTheProgressWindowStopsTheDownloadWhileItRepaints) {
  TerminalScript script;
  script.replyDelay = std::chrono::milliseconds(150);  // a slow terminal
  TerminalSimulator terminal(script);

  // This poll sees the progress window with its bar moving and presses Cancel.
  int sawProgress = -1;
  downloadWhilePolling(terminal, 2, 40, [&](QTimer& poll) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "ProgressDlg" || !top->isVisible()) continue;
      auto* bar = top->findChild<QProgressBar*>("progressBar");
      if (bar == nullptr || bar->value() == 0) return;
      sawProgress = bar->value();
      EXPECT_TRUE(window->isBusy());
      window->runCommand(CommandId::New);  // refused while the download runs
      EXPECT_FALSE(window->close());
      top->findChild<QPushButton*>("id2")->click();
      poll.stop();
    }
  });

  EXPECT_GT(sawProgress, 0);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download cancelled."});
  EXPECT_LT(terminal.Record().frames.size(), 1u + 1 + 1 + 3 + 1 + 40);
  EXPECT_EQ(terminal.Record().endMarks, 0);
  EXPECT_FALSE(window->downloadController().isRunning());
}

// A menu download whose settings file cannot give the settings block says which file it is
// and why, and stops before the port is asked for: the terminal hears nothing.
struct UnusableSettingsCase {
  const char* name;
  std::function<void(const QString& ini)> make;
  const char* reason;  // how the message's second line ends
};

const UnusableSettingsCase kUnusableSettings[] = {
    {"Missing", [](const QString&) {}, ": no such file"},
    {"TooShort", [](const QString& ini) { WriteBytes(ini, std::vector<std::uint8_t>(82, 7)); },
     ": 82 bytes, fewer than a settings file has"},
    {"ADirectory", [](const QString& ini) { QDir().mkpath(ini); }, ""},
};

class UnusableSettingsTest : public DownloadTest, public ::testing::WithParamInterface<UnusableSettingsCase> {};

TEST_P(UnusableSettingsTest, MenuDownloadNamesTheFileAndNeverOpensThePort) {
  TerminalSimulator terminal(TerminalScript{});
  const QString zep = writeProgram(1, 1, settings::kBirch);
  const QString ini = path("prog.ini");
  QFile::remove(ini);
  GetParam().make(ini);
  user.openNames.push_back(zep);
  choosePort(terminal.devicePath());
  window->runCommand(CommandId::Download);
  terminal.Stop();

  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Error");
  const QStringList lines = user.messages[0].text.split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "Can't open the ini file!");
  // What to do about it.
  EXPECT_EQ(lines[2], "Open the program (.bas) and save it: saving a program writes its settings file beside it.");
  EXPECT_TRUE(lines[1].startsWith(ini + ": ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(GetParam().reason)) << lines[1].toStdString();
  EXPECT_TRUE(user.dialogNames.empty());  // no COM Port Properties
  EXPECT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(terminal.Record().handshakeRequests, 0);
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableSettingsTest, ::testing::ValuesIn(kUnusableSettings),
                         [](const auto& row) { return std::string(row.param.name); });

// After a compile the block is built from the settings in memory: no settings file is needed.
TEST_F(DownloadTest, DownloadAfterACompileNeedsNoSettingsFile) {
  TerminalSimulator terminal(TerminalScript{});
  const QString zep = writeProgram(1, 1, settings::kBirch);
  QFile::remove(path("prog.ini"));
  choosePort(terminal.devicePath());
  window->downloadController().downloadCompiledProgram(zep, window->projectSettings());
  terminal.Stop();
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});
}

// The progress window's state as a poll sees it: its text, and whether its bar shows.
struct ProgressState {
  QString text;
  bool barShown = false;
};

std::optional<ProgressState> VisibleProgressWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "ProgressDlg" || !top->isVisible()) continue;
    EXPECT_EQ(top->windowTitle(), "Progress");
    return ProgressState{top->findChild<QLabel*>("progressText")->text(),
                         top->findChild<QProgressBar*>("progressBar")->isVisible()};
  }
  return std::nullopt;
}

void ClickProgressCancel() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ProgressDlg" && top->isVisible()) top->findChild<QPushButton*>("id2")->click();
  }
}

// A terminal that does not answer: from the moment the port is open the progress window
// waits for it, and its Cancel ends the download at once, which then says so.
TEST_F(DownloadTest, ASilentTerminalIsWaitedForInTheProgressWindowWithAWorkingCancel) {
  TerminalScript script;
  script.silentHandshakes = download::testing::kAlways;
  TerminalSimulator terminal(script);
  std::optional<ProgressState> seen;
  downloadWhilePolling(terminal, 1, 1, [&](QTimer& poll) {
    seen = VisibleProgressWindow();
    if (!seen) return;
    EXPECT_TRUE(window->isBusy());
    ClickProgressCancel();
    poll.stop();
  });

  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, "Waiting for the terminal...");
  EXPECT_FALSE(seen->barShown);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download cancelled."});
  EXPECT_EQ(user.messages[0].caption, "Download");
  EXPECT_LE(terminal.Record().handshakeRequests, 1);  // cancelled within the first wait
  EXPECT_FALSE(VisibleProgressWindow().has_value());
  EXPECT_FALSE(window->isBusy());
  EXPECT_TRUE(window->centralWidget()->isEnabled());
}

// Once the handshake is answered the same window downloads, with its bar.
TEST_F(DownloadTest, TheWaitingWindowTurnsIntoTheProgressBarOnceTheTerminalAnswers) {
  TerminalScript script;
  script.silentHandshakes = 1;  // the second request is answered
  script.replyDelay = std::chrono::milliseconds(100);
  TerminalSimulator terminal(script);
  std::vector<QString> texts;
  downloadWhilePolling(terminal, 1, 8, [&](QTimer&) {
    const std::optional<ProgressState> state = VisibleProgressWindow();
    if (state && (texts.empty() || texts.back() != state->text)) texts.push_back(state->text);
    if (state && state->text == "Downloading...") {
      EXPECT_TRUE(state->barShown);
    }
  });

  EXPECT_EQ(texts, (std::vector<QString>{"Waiting for the terminal...", "Downloading..."}));
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});
  EXPECT_FALSE(VisibleProgressWindow().has_value());
}

TEST_F(DownloadTest, AFailedAttemptOffersARetry) {
  TerminalScript script;
  script.silentHandshakes = download::testing::kAlways;
  TerminalSimulator terminal(script);
  user.openNames.push_back(writeProgram(1, 1, settings::kBirch));
  choosePort(terminal.devicePath());
  user.answers.push_back(QMessageBox::No);
  window->runCommand(CommandId::Download);
  terminal.Stop();
  EXPECT_EQ(user.messageTexts(),
            (std::vector<QString>{"Terminal is not ready!", "Download failed, would you like to retry?"}));
  EXPECT_EQ(user.messages[1].icon, QMessageBox::Question);
  EXPECT_EQ(terminal.Record().handshakeRequests, 3);
}

}  // namespace
}  // namespace zepbc::ide::testing
