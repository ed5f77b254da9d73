// Start-up: what the first paint need not wait for is made later, and the benchmark's
// first-paint probe (scripts/startup-bench.sh) reports from both programs it compares.

#include <cstdio>
#include <string>

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include "ide/basic_lexer.h"
#include "ide/icon_themes.h"
#include "ide/output_window.h"
#include "ide/start_preparation.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using StartupTest = IdeTest;

// The output window's editor is made for the first listing, not at start.
TEST_F(StartupTest, TheOutputEditorIsMadeForTheFirstListing) {
  EXPECT_EQ(window->outputWindow().findChild<QsciScintilla*>(), nullptr);
  window->updateMenu(MenuId::Compile);  // asks whether the listing names lines
  EXPECT_EQ(window->outputWindow().findChild<QsciScintilla*>(), nullptr);
  setText("A = \r\n");
  window->runCommand(CommandId::SyntaxCheck);
  settle();
  EXPECT_NE(window->outputWindow().findChild<QsciScintilla*>(), nullptr);
  EXPECT_TRUE(window->outputWindow().namesSourceLines());
}

// The colouring lexer waits for the end of the first paint, which looks the same without it.
TEST(LexerAfterFirstPaint, TheEmptyEditorLooksTheSameBeforeAndAfterItsLexerIsAttached) {
  SourceEditor editor;
  editor.resize(400, 200);
  auto* lexer = new BasicLexer([](std::string_view word) { return word == "PRINT"; }, &editor);
  editor.setLexerAfterFirstPaint(lexer);
  const QImage first = editor.grab().toImage();  // the first paint
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(editor.lexer(), nullptr);
  QApplication::processEvents();
  ASSERT_EQ(editor.lexer(), lexer);
  EXPECT_EQ(editor.grab().toImage(), first);
}

// A program set before the first paint (one named on the command line) is coloured at once.
TEST(LexerAfterFirstPaint, AProgramSetBeforeTheFirstPaintIsColoured) {
  SourceEditor editor;
  auto* lexer = new BasicLexer([](std::string_view word) { return word == "PRINT"; }, &editor);
  editor.setLexerAfterFirstPaint(lexer);
  const QByteArray text = "PRINT 1";
  ASSERT_TRUE(editor.setProgramBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size()))));
  EXPECT_EQ(editor.lexer(), lexer);
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
  EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 0L), static_cast<long>(BasicStyle::Keyword));
  EXPECT_EQ(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 6L), static_cast<long>(BasicStyle::Number));
}

// Only a desktop that names a theme of its own decides the toolbar's icons; the base theme
// that every theme inherits counts as none.
TEST(IconTheme, TheCommonThemeStandsInForNoneAndForTheBaseTheme) {
  const struct {
    const char* platform;
    const char* used;
  } cases[] = {
      {"", "Adwaita"},          {"hicolor", "Adwaita"}, {"Adwaita", "Adwaita"},
      {"breeze", "breeze"},     {"HighContrast", "HighContrast"},
      {"Hicolor", "Hicolor"},  // theme names are folder names: another case is another theme
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.platform);
    EXPECT_EQ(IconThemeToUse(QString::fromLatin1(row.platform)), QString::fromLatin1(row.used));
  }
}

// The window icon keeps both sizes it is shipped in, for title bars and task switchers; before
// the first paint it holds the smallest, which is all that the frame's first picture shows.
TEST_F(StartupTest, TheWindowIconHoldsBothShippedSizesFromTheFirstPaintOn) {
  const QList<QSize> sizes = window->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(64, 64)));
  EXPECT_TRUE(sizes.contains(QSize(256, 256)));
  EXPECT_FALSE(window->windowIcon().pixmap(16, 16).isNull());

  window.reset();
  QString error;
  auto workFiles = WorkFiles::create(dataDir.filePath("data"), &error);
  ASSERT_TRUE(workFiles.has_value()) << error.toStdString();
  window = std::make_unique<MainWindow>(user, std::move(*workFiles), Preferences(preferencesPath()));
  EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  settle();
  EXPECT_EQ(window->windowIcon().availableSizes(), sizes);
}

// The bars are made before the editor (they measure no text while the font database is
// filled): none of them takes the keyboard focus, so the editor still leads the focus chain.
TEST_F(StartupTest, TheBarsMadeBeforeTheEditorTakeNoFocus) {
  const QList<QWidget*> bars = {window->findChild<QToolBar*>(), window->menuBar(), window->statusBar()};
  for (QWidget* bar : bars) {
    ASSERT_NE(bar, nullptr);
    for (QWidget* part : bar->findChildren<QWidget*>()) {
      SCOPED_TRACE(part->metaObject()->className());
      EXPECT_EQ(part->focusPolicy() & Qt::TabFocus, 0);
    }
  }
  QWidget* first = window->nextInFocusChain();
  while (first != window.get() && !(first->focusPolicy() & Qt::TabFocus)) first = first->nextInFocusChain();
  EXPECT_TRUE(first == &editor() || editor().isAncestorOf(first)) << first->metaObject()->className();
}

// The pictures decoded on another thread are the shipped files, in the format a pixmap keeps.
TEST(StartPreparation, TheWindowIconPicturesAreTheShippedFilesDecoded) {
  StartPreparation preparation;
  const std::vector<QImage> pictures = preparation.windowIconPictures();
  ASSERT_EQ(pictures.size(), std::size(kWindowIconFiles));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(kWindowIconFiles[i]);
    const QImage shipped(kWindowIconFiles[i]);
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(pictures[i].format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pictures[i], shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
}

// Each program prints "first-paint" once painted and exits 0.
TEST(FirstPaintProbe, BothProgramsReportTheirFirstPaint) {
  for (const char* program : {"zepbc-ide", "zepbc_bare_editor_window"}) {
    SCOPED_TRACE(program);
    const std::string command = "env ZEPBC_IDE_FIRST_PAINT_EXIT=1 QT_QPA_PLATFORM=offscreen HOME='" +
                                QDir::tempPath().toStdString() + "/zepbc-startup-test' timeout 20 '" +
                                std::string(ZEPBC_BINARY_DIR) + "/bin/" + program + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    EXPECT_TRUE(read);
    EXPECT_STREQ(line, "first-paint\n");
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace zepbc::ide::testing
