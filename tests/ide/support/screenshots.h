#pragma once

// Where the GUI tests write their screenshots: build/screenshots/, for review and the README.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTest>

namespace zepbc::ide::testing {

inline QString ScreenshotPath(const char* name) {
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  return dir.filePath(QString("screenshots/%1").arg(name));
}

// Under a window manager (the tests run on xcb, e.g. openbox on Xvfb) the whole screen, with
// the title bars and the windows' places, goes to screenshots/wm-NAME; offscreen there is no
// such picture and nothing is written.
inline void SaveScreenUnderWindowManager(const char* name) {
  if (QGuiApplication::platformName() != "xcb") return;
  QTest::qWait(300);  // the window manager places and decorates what was just shown
  QApplication::processEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  screen->grabWindow(0).save(ScreenshotPath((QString("wm-") + name).toLatin1().constData()));
}

}  // namespace zepbc::ide::testing
