// Syntax Checking and Compile from the IDE: the error listing in the output window with the
// error lines marked, double-click navigation, the reports, and the download offered after a
// clean build.

#include <QComboBox>
#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QStatusBar>

#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/output_window.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

using C = CommandId;

constexpr const char* kWithErrors = "A = 1\r\nFOR I = 1 TO 3\r\nA = A +\r\nNEXT I\r\nB = (2\r\n";
// Five lines, each ended by CR LF. The statistics test expects a count of 6 for it, because the
// empty line after the last CR LF is counted too.
constexpr const char* kClean = "A = 1\r\nFOR I = 1 TO 3\r\n  A = A * 2\r\nNEXT I\r\nPRINT A\r\n";

// Drives the frame through its commands and reads results back from the output window, the status
// bar and `user`, which stands in for the person: it records message boxes and supplies queued
// answers, file names and dialog handlers.
class CompileTest : public IdeTest {
 protected:
  // Replaces the whole editor text, runs the command and lets the events settle. Whatever the
  // command will ask must be queued in `user` before this call, since the question comes up while
  // the command runs.
  void compileText(const char* text, C command = C::Compile) {
    setText(text);
    window->runCommand(command);
    settle();
  }
  OutputWindow& output() { return window->outputWindow(); }
  QString listing() { return output().editor()->text(); }
};

// The line number is right-aligned in four columns, hence the four spaces before a single digit.
// The listing and the marks in the editor are checked separately, as either could be wrong alone.
TEST_F(CompileTest, ErrorsShowTheListingAndMarkTheirLines) {
  compileText(kWithErrors);
  EXPECT_TRUE(output().isVisible());
  EXPECT_TRUE(listing().startsWith("Line    3 : ")) << listing().toStdString();
  EXPECT_TRUE(listing().contains("Line    5 : ")) << listing().toStdString();
  EXPECT_EQ(editor().markedErrorLines(), (std::vector<int>{3, 5}));
  EXPECT_EQ(window->statusText(0), "Compilation error");
  EXPECT_TRUE(user.messages.empty());  // errors reach the user through the output window only
}

TEST_F(CompileTest, DoubleClickingAListingLineMovesTheCaretToThatSourceLine) {
  compileText(kWithErrors);
  QsciScintilla& listingEditor = *output().editor();
  const long secondLine = listingEditor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
  // The two messages give the pixel position where the entry's first character starts; adding 4
  // each way puts the click inside the text instead of on its border.
  const QPoint at(static_cast<int>(listingEditor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, secondLine)) + 4,
                  static_cast<int>(listingEditor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, secondLine)) + 4);
  // A real double-click: a click, then the second press that the system reports as double.
  QTest::mouseClick(listingEditor.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(listingEditor.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  settle();
  EXPECT_EQ(editor().caretPlace().line, 5);
  EXPECT_EQ(editor().caretPlace().column, 1);
  EXPECT_EQ(window->statusText(1), "Line: 5,  Col: 1");
}

TEST(ListedSourceLineTest, ReadsTheLineNumberOfAListingEntry) {
  EXPECT_EQ(ListedSourceLine("Line    3 : Syntax error.\r"), 3);
  EXPECT_EQ(ListedSourceLine("Line 1234 : Label duplicated"), 1234);
  EXPECT_EQ(ListedSourceLine("Error -- missing NEXT"), std::nullopt);
  EXPECT_EQ(ListedSourceLine("Line    0 : x"), std::nullopt);
  EXPECT_EQ(ListedSourceLine("Line  abc : x"), std::nullopt);
}

// Floating, the window lands on the frame's screen within its available part, whatever the
// frame's width or the listing's: none of it (and none of the frame's caption) is out of reach.
TEST_F(CompileTest, TheFloatingOutputWindowStaysOnTheFramesScreen) {
  const QRect available = window->screen()->availableGeometry();
  struct Case {
    const char* name;
    QRect frame;  // empty: as the frame starts
  };
  // Leaves the frame's right edge 21 pixels short of the available edge: it starts at right - 700
  // and, being 680 wide, ends at right - 700 + 679.
  const QRect nearTheRightEdge(available.right() - 700, available.top() + 40, 680, 500);
  for (const Case& c : {Case{"screen-wide frame", QRect()}, Case{"frame near the right edge", nearTheRightEdge}}) {
    SCOPED_TRACE(c.name);
    // A default QRect is null, so the first case skips the move and keeps the frame's starting
    // geometry.
    if (!c.frame.isNull()) {
      window->setGeometry(c.frame);
      settle();
    }
    compileText(kWithErrors);
    ASSERT_TRUE(output().isVisible());
    output().setFloating(true);
    settle();
    // The wait needs a native window handle, which the dock is sure to have only once it floats
    // and is shown; hence the order of these steps.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(output().windowHandle()));
    QTest::qWait(QGuiApplication::platformName() == "xcb" ? 300 : 0);  // placed by the window manager
    // frameGeometry() includes the window manager's caption and borders, which must stay on the
    // screen as well.
    const QRect placed = output().frameGeometry();
    EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                            << placed.height() << " on " << available.width() << "x"
                                            << available.height();
    EXPECT_GE(placed.top(), window->geometry().top()) << "below the frame's caption";
    SaveScreenUnderWindowManager(c.name[0] == 's' ? "floating-output.png" : "floating-output-right-edge.png");
    // Docked again so that the next case also starts from a docked window.
    output().setFloating(false);
    settle();
  }
}

// The close box hides the window; the next listing shows it again where the user left it,
// docked or floating.
TEST_F(CompileTest, AClosedOutputWindowComesBackWhereTheUserLeftIt) {
  compileText(kWithErrors);
  EXPECT_EQ(window->dockWidgetArea(&output()), Qt::BottomDockWidgetArea);
  output().setFloating(true);
  // Moved away from where floating first put it, so that the final comparison can tell a
  // remembered place from a newly computed one.
  output().setGeometry(QRect(output().pos() + QPoint(40, 30), output().size()));
  const QRect left = output().geometry();
  // This is the object name Qt itself gives the close button of a dock widget's title bar.
  auto* closeBox = output().findChild<QAbstractButton*>("qt_dockwidget_closebutton");
  ASSERT_NE(closeBox, nullptr);
  closeBox->click();
  EXPECT_FALSE(output().isVisible());
  compileText(kWithErrors);
  EXPECT_TRUE(output().isVisible());
  EXPECT_TRUE(output().isFloating());
  EXPECT_EQ(output().geometry(), left);
}

// Docked, the window takes the frame's whole width below the editor; floating, it is still
// wide enough for the longest line of its listing.
TEST_F(CompileTest, TheOutputWindowDocksAtTheBottomAndShowsItsLongestLineWhole) {
  compileText("A = 1\r\nGOSUB NOWHERE\r\n");
  ASSERT_TRUE(listing().contains("Label does not exist.")) << listing().toStdString();
  ASSERT_TRUE(output().isVisible());
  EXPECT_EQ(window->dockWidgetArea(&output()), Qt::BottomDockWidgetArea);
  EXPECT_FALSE(output().isFloating());
  EXPECT_EQ(output().width(), window->width());
  // Both sides are in the frame's coordinates: the dock's top must not lie above the editor's
  // bottom edge.
  EXPECT_GE(output().y(), editor().mapTo(window.get(), QPoint(0, editor().height())).y());
  EXPECT_EQ(output().allowedAreas(), Qt::BottomDockWidgetArea);

  output().setFloating(true);
  settle();
  ASSERT_TRUE(output().isVisible());
  EXPECT_TRUE(output().isWindow());
  QsciScintilla& text = *output().editor();
  for (int line = 0; line < text.lines(); ++line) {
    const QByteArray entry = output().listingLine(line).trimmed();
    // Measures the entry in pixels in the default style; the message takes a zero-terminated
    // string, which QByteArray provides.
    const long pixels = text.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                           static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT),
                                           entry.constData());
    EXPECT_GT(text.viewport()->width(), pixels) << entry.toStdString();
  }
  // Narrowed by the user, it grows again for the next listing that would not fit.
  output().resize(120, output().height());
  // The same text gives the same listing, so only the narrowing to 120 pixels can make the window
  // grow here.
  compileText("A = 1\r\nGOSUB NOWHERE\r\n");
  EXPECT_GE(output().width(), output().widthForListing());
  EXPECT_GT(output().width(), 120);
}

// The limits are checked before errors are listed: 1001 lines exceed them, so the bad first line
// never reaches the output window and the status stays at its starting text.
TEST_F(CompileTest, BeyondTheLimitsCompileShowsOnlyTheLimitationReport) {
  QByteArray text = "A = (\r\n";  // an error, which the limits hide
  for (int line = 0; line < 1000; ++line) text += "A = 1\r\n";
  setText(text);
  window->runCommand(C::Compile);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Limitation Checking");
  EXPECT_TRUE(user.messages[0].text.startsWith("This program exceeds limitations.")) << user.messages[0].text.toStdString();
  EXPECT_TRUE(user.messages[0].text.contains("*Number of Actual Parsing Line"));
  EXPECT_EQ(window->statusText(0), "Compiling ...");
  EXPECT_FALSE(output().isVisible());
}

TEST_F(CompileTest, CleanSyntaxCheckShowsTheStatistics) {
  compileText(kClean, C::SyntaxCheck);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Syntax checking");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(user.messages[0].text.startsWith("No error found.\r\n\r\nProgram Statistics & Limitations:")) << user.messages[0].text.toStdString();
  // The separator is the full-width colon U+FF1A, not the ASCII one, so it is built from its code.
  EXPECT_TRUE(user.messages[0].text.contains(QString("Number of Line") + QChar(0xFF1A) + "[6]")) << user.messages[0].text.toStdString();
  EXPECT_EQ(window->statusText(0), "Finished syntax checking, no error found");
  EXPECT_FALSE(output().isVisible());
}

TEST_F(CompileTest, SyntaxCheckWithErrorsShowsOnlyTheListing) {
  compileText(kWithErrors, C::SyntaxCheck);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(output().isVisible());
  EXPECT_EQ(window->statusText(0), "Finished syntax checking");
}

// Messages accumulate over a test: the syntax check adds its statistics, and the count staying at
// 1 shows that the compile added no question. Labels are resolved only by Compile, whose status
// here differs from the one for syntax errors.
TEST_F(CompileTest, AMissingLabelPassesTheSyntaxCheckButFailsTheCompile) {
  compileText("A = 1\r\nGOTO NOWHERE\r\n", C::SyntaxCheck);
  EXPECT_EQ(user.messages.size(), 1u);
  compileText("A = 1\r\nGOTO NOWHERE\r\n");
  EXPECT_EQ(user.messages.size(), 1u);  // no download offered
  EXPECT_TRUE(listing().contains("Label does not exist.")) << listing().toStdString();
  EXPECT_EQ(window->statusText(0), "Finished compilation");
}

// The object program is written before the question is asked, so it exists even though the answer
// is No.
TEST_F(CompileTest, CleanCompileWritesTheObjectProgramAndOffersTheDownload) {
  user.answers.push_back(QMessageBox::No);
  compileText(kClean);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Build successfully, do you want to download the program ?");
  EXPECT_EQ(user.messages[0].caption, "Build");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Question);
  EXPECT_EQ(window->statusText(0), "Finished compilation");
  EXPECT_TRUE(QFile::exists(window->workFiles().untitledObjectPath()));
  EXPECT_FALSE(output().isVisible());
}

// Only the last suffix is replaced: prog.v1.bas gives prog.v1.zep, not prog.zep.
TEST_F(CompileTest, ANamedProgramsObjectProgramLiesBesideIt) {
  setText(kClean);
  user.saveNames.push_back(path("prog.v1.bas"));
  window->runCommand(C::SaveAs);
  user.answers.push_back(QMessageBox::No);
  window->runCommand(C::Compile);
  EXPECT_TRUE(QFile::exists(path("prog.v1.zep")));
}

// The folder must exist for Save As to succeed and is removed afterwards, so that only writing the
// object program fails. Comparing the whole message list also proves that no download question
// followed.
TEST_F(CompileTest, AnObjectProgramThatCannotBeWrittenIsReportedAndNotOffered) {
  setText(kClean);
  QDir().mkpath(path("gone"));
  user.saveNames.push_back(path("gone/prog.bas"));
  window->runCommand(C::SaveAs);
  QDir(path("gone")).removeRecursively();
  window->runCommand(C::Compile);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Can't create the object program " + path("gone/prog.zep") +
                                                      ": No such file or directory"});
  EXPECT_EQ(user.messages[0].caption, "Error");
}

TEST_F(CompileTest, YesDownloadsTheProgramJustBuiltWithTheCurrentSettings) {
  download::testing::TerminalSimulator terminal(download::testing::TerminalScript{});
  user.answers.push_back(QMessageBox::Yes);
  const std::string device = terminal.devicePath();
  // Runs when the port dialog opens after the Yes. The device path is captured by value, and the
  // reference cast throws if another dialog appears instead.
  user.dialogs.push_back([device](QDialog& dialog) {
    dynamic_cast<ComPortDialog&>(dialog).portField()->setEditText(QString::fromStdString(device));
    dialog.accept();
    return int(QDialog::Accepted);
  });
  compileText(kClean);
  // Stopped before its record is read, so that the simulator is no longer adding to it.
  terminal.Stop();
  EXPECT_EQ(user.messageTexts().back(), "Download completely!");
  const download::testing::TerminalRecord record = terminal.Record();
  // Fatal on failure, because the checks below index the first two frames.
  ASSERT_GE(record.frames.size(), 4u);
  EXPECT_EQ(record.frames[0].size(), 100u);  // Birch: the block built from the settings
  EXPECT_EQ(record.frames[0][0], 7);
  QFile object(window->workFiles().untitledObjectPath());
  ASSERT_TRUE(object.open(QIODevice::ReadOnly));
  // The program follows the settings block, so the second frame must begin with the first 8 bytes
  // of the object file just written.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.frames[1].data()), 8), object.read(8));
}

}  // namespace
}  // namespace zepbc::ide::testing
