// Downloads from the IDE to the terminal simulator on a pseudo-terminal: the menu download of
// a chosen object program, the COM Port Properties dialog, progress and Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "settings/settings_file.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using download::testing::TerminalScript;
using download::testing::TerminalSimulator;

void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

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
  EXPECT_EQ(user.fileDialogs[0].filters, QStringList{"BASIC object programs {*.ZEP} (*.ZEP)"});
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
  const QString zep = writeProgram(2, 40, settings::kBirch);
  user.openNames.push_back(zep);
  choosePort(terminal.devicePath());

  // The event loop runs while the terminal is waited for: this timer sees the progress
  // window with its bar moving and presses Cancel.
  int sawProgress = -1;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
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
  poll.start();
  window->runCommand(CommandId::Download);
  terminal.Stop();

  EXPECT_GT(sawProgress, 0);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download cancelled."});
  EXPECT_LT(terminal.Record().frames.size(), 1u + 1 + 1 + 3 + 1 + 40);
  EXPECT_EQ(terminal.Record().endMarks, 0);
  EXPECT_FALSE(window->downloadController().isRunning());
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
