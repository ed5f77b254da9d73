// Writes PNG screenshots of the main window (a program with an error listing) and of the COM
// Port Properties dialog into the build directory, for the documentation and for review.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "ide/output_window.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

// Brings a window into a chosen state, grabs it to a PNG and reads that file back to see that it
// decodes and is large enough. The sizes are lower bounds, since fonts and styles change the exact
// extent. Most windows are grabbed straight from the test body, but the progress window exists
// only during a blocking download call, so a timer takes its picture from inside that call.
void ExpectPicture(const QString& file, QSize atLeast) {
  const QImage image(file);
  ASSERT_FALSE(image.isNull()) << file.toStdString();
  EXPECT_GE(image.width(), atLeast.width());
  EXPECT_GE(image.height(), atLeast.height());
}

using ScreenshotTest = IdeTest;

TEST_F(ScreenshotTest, MainWindowWithAnErrorListing) {
  window->resize(1000, 680);
  setText(
      "' Counts the scans of one shift.\r\n"
      "COUNT = 0\r\n"
      "FOR I = 1 TO 10\r\n"
      "  COUNT = COUNT +\r\n"
      "NEXT I\r\n"
      "NAME$ = \"Dock 4\"\r\n"
      "PRINT \"Scans: \"; COUNT\r\n"
      "GOTO DONE\r\n"
      "B = (2\r\n");
  window->runCommand(CommandId::Compile);
  settle();
  ASSERT_TRUE(window->outputWindow().isVisible());
  editor().setCursorPosition(3, 17);
  settle();
  const QString file = ScreenshotPath("zepbc-ide-main-window.png");
  ASSERT_TRUE(window->grab().save(file));
  ExpectPicture(file, QSize(900, 600));
}

// The Compile menu with its keys, open over the frame.
TEST_F(ScreenshotTest, CompileMenuWithItsKeys) {
  type("PRINT 1");
  QMenu* compile = window->menu(MenuId::Compile);
  compile->popup(window->mapToGlobal(QPoint(150, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(compile));
  settle();
  const QString file = ScreenshotPath("zepbc-ide-compile-menu.png");
  ASSERT_TRUE(compile->grab().save(file));
  compile->hide();
  ExpectPicture(file, QSize(150, 100));
}

// The progress window while a terminal that does not answer is waited for.
TEST_F(ScreenshotTest, ProgressWindowWaitingForTheTerminal) {
  download::testing::TerminalScript script;
  // With no handshake ever answered, the download stays in its waiting state until it is
  // cancelled.
  script.silentHandshakes = download::testing::kAlways;
  download::testing::TerminalSimulator terminal(script);
  const QString zep = path("prog.zep");
  {
    // The inner block closes the file, which flushes the program to disk before the download reads
    // it.
    QFile file(zep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::vector<std::uint8_t> program = download::testing::MakeObjectProgram(1, 1);
    file.write(reinterpret_cast<const char*>(program.data()), static_cast<qsizetype>(program.size()));
  }
  user.dialogs.push_back([&terminal](QDialog& dialog) {
    dynamic_cast<ComPortDialog&>(dialog).portField()->setEditText(QString::fromStdString(terminal.devicePath()));
    dialog.accept();
    return int(QDialog::Accepted);
  });
  QString file;
  QTimer poll;
  poll.setInterval(50);
  // The download call below returns only when the download is over, so the picture has to come
  // from a timer served by the event loop that runs meanwhile.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "ProgressDlg" || !top->isVisible()) continue;
      // Stopped before the grab and the click, so that one window is handled once.
      poll.stop();
      file = ScreenshotPath("zepbc-ide-waiting-for-the-terminal.png");
      EXPECT_TRUE(top->grab().save(file));
      // Ends the wait; the silent terminal would not end it by answering.
      top->findChild<QPushButton*>("id2")->click();
    }
  });
  poll.start();
  window->downloadController().downloadCompiledProgram(zep, window->projectSettings());
  terminal.Stop();
  // Still empty if no visible progress window was found while the download ran.
  ASSERT_FALSE(file.isEmpty());
  ExpectPicture(file, QSize(200, 80));
}

TEST_F(ScreenshotTest, ComPortPropertiesDialog) {
  download::DownloadPortSettings settings;
  // A fixed port list keeps the picture independent of the ports this machine has.
  ComPortDialog dialog(settings, {"/dev/ttyS0", "/dev/ttyUSB0"}, window.get());
  // Shown without a nested event loop, so the test goes on and can grab it.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  settle();
  const QString file = ScreenshotPath("zepbc-ide-com-port-properties.png");
  ASSERT_TRUE(dialog.grab().save(file));
  ExpectPicture(file, QSize(150, 150));
}

}  // namespace
}  // namespace zepbc::ide::testing
