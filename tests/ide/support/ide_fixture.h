#pragma once

// A frame on a private data directory with a scripted user, shown on the offscreen screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ide/main_window.h"
#include "ide/source_editor.h"
#include "support/scripted_user.h"

namespace zepbc::ide::testing {

class IdeTest : public ::testing::Test {
 protected:
  void SetUp() override { startIde(); }

  void startIde() {
    QString error;
    auto workFiles = WorkFiles::create(dataDir.filePath("data"), &error);
    ASSERT_TRUE(workFiles.has_value()) << error.toStdString();
    window = std::make_unique<MainWindow>(user, std::move(*workFiles), Preferences(preferencesPath()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
  }

  // Lets the editor deliver its notifications (they come with the next repaint).
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents();
    }
  }

  SourceEditor& editor() { return window->sourceEditor(); }

  void type(const QString& text) {
    QTest::keyClicks(&editor(), text);
    settle();
  }

  void setText(const QByteArray& text) {
    editor().setProgramBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.constData()),
                                       static_cast<std::size_t>(text.size())));
    settle();
  }

  QString path(const QString& name) const { return dataDir.filePath(name); }
  // The IDE's own preferences, private to the test (kept across startIde()).
  QString preferencesPath() const { return dataDir.filePath("config/zepbc-ide.conf"); }

  QTemporaryDir dataDir;
  ScriptedUser user;
  std::unique_ptr<MainWindow> window;
};

}  // namespace zepbc::ide::testing
