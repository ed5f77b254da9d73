// Writes PNG screenshots of the main window (a program with an error listing) and of the COM
// Port Properties dialog into the build directory, for the documentation and for review.

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "ide/com_port_dialog.h"
#include "ide/output_window.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

QString ScreenshotPath(const char* name) {
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  return dir.filePath(QString("screenshots/%1").arg(name));
}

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

TEST_F(ScreenshotTest, ComPortPropertiesDialog) {
  download::DownloadPortSettings settings;
  ComPortDialog dialog(settings, {"/dev/ttyS0", "/dev/ttyUSB0"}, window.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  settle();
  const QString file = ScreenshotPath("zepbc-ide-com-port-properties.png");
  ASSERT_TRUE(dialog.grab().save(file));
  ExpectPicture(file, QSize(150, 150));
}

}  // namespace
}  // namespace zepbc::ide::testing
