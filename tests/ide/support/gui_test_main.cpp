// Entry point of the GUI tests: one QApplication for the whole run, offscreen unless the
// caller chose a platform (so the tests also run on a machine without a display).
#include <gtest/gtest.h>

#include <QApplication>

#include "ide/icon_themes.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zepbc::ide::UseSystemIconThemes();  // as zepbc-ide does, for the screenshots
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
