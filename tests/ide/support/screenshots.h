#pragma once

// Where the GUI tests write their screenshots: build/screenshots/, for review and the README.

#include <QDir>
#include <QString>

namespace zepbc::ide::testing {

inline QString ScreenshotPath(const char* name) {
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  return dir.filePath(QString("screenshots/%1").arg(name));
}

}  // namespace zepbc::ide::testing
