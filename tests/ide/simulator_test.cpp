// Compile > Run in Simulator (F5) on the offscreen platform: keypad keys and the PC's keyboard
// reach INPUT and INKEY whichever widget has the focus, typed input is echoed, the Scan field
// feeds the reader, stepping highlights the line in the editor, a runtime error reaches the
// frame, the variables show by name, and a screenshot of the window for review.

// The simulator's headers come before any Qt header (see ide/simulator_window.h).
#include "debugger/debug_session.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWindow>

#include "ide/output_window.h"
#include "ide/simulator_window.h"
#include "ide/terminal_screen.h"
#include "ide/window_placement.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

// Runs short BASIC programs in the simulator window and checks both that window and the editor
// behind it. A program is put into the editor and started by the menu command, then advances while
// events are processed, so tests wait for a status text before they look at the screen, variables
// or device lists. Widgets are found by object name, and clicks go through real mouse events. The
// editor's execution line counts from 1, with 0 meaning that no line is highlighted. This limit
// bounds each wait for a status.
constexpr int kWaitMilliseconds = 5000;

class SimulatorWindowTest : public IdeTest {
 protected:
  // Returns null when the program does not compile, since no simulator window is opened then;
  // callers check this before using the result.
  SimulatorWindow* startSimulator(const QByteArray& program) {
    setText(program);
    window->runCommand(CommandId::RunInSimulator);
    settle();
    return window->simulatorWindow();
  }

  QString statusOf(SimulatorWindow* simulator) { return simulator->findChild<QLabel*>("status")->text(); }

  // Processes events until the window's status reads `status`.
  bool waitForStatus(SimulatorWindow* simulator, const QString& status) {
    QElapsedTimer timer;
    timer.start();
    while (statusOf(simulator) != status && timer.elapsed() < kWaitMilliseconds) QTest::qWait(5);
    // Compared once more after the loop, so a status that arrives just as the time runs out still
    // counts.
    return statusOf(simulator) == status;
  }

  static TerminalScreen* screenOf(SimulatorWindow* simulator) { return simulator->findChild<TerminalScreen*>("screen"); }

  // The simulator window active, as the user's click on it makes it.
  static void activate(SimulatorWindow* simulator) {
    simulator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(simulator));
  }

  // Types on the PC's keyboard: the keys go to whatever widget has the focus.
  static void typeOnKeyboard(const QString& keys) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, keys);
    settle();
  }
  static void pressOnKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    settle();
  }

  // Returns nothing because the ASSERT macros need a void function. A missing button ends only
  // this helper, with the failure recorded under the button's name.
  void click(SimulatorWindow* simulator, const char* name) {
    auto* button = simulator->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }

  // Name and value of each row, in table order and as displayed, so a string value includes its
  // quotes.
  std::vector<std::pair<QString, QString>> variables(SimulatorWindow* simulator) {
    auto* table = simulator->findChild<QTableWidget*>("variables");
    std::vector<std::pair<QString, QString>> rows;
    for (int row = 0; row < table->rowCount(); ++row) rows.emplace_back(table->item(row, 0)->text(), table->item(row, 1)->text());
    return rows;
  }
};

TEST_F(SimulatorWindowTest, KeypadKeysReachInput) {
  SimulatorWindow* simulator = startSimulator("PRINT \"Qty?\"\r\nINPUT Q\r\nPRINT \"Qty\"; Q * 2\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 2"));
  EXPECT_EQ(editor().executionLine(), 2);
  for (const char* key : {"key2", "key9", "keyBackspace", "key1", "keyEnter"}) click(simulator, key);
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  EXPECT_EQ(screenOf(simulator)->text(), "Qty?\n21\nQty42\n\n\n\n\n");
  EXPECT_EQ(editor().executionLine(), 0);
}

// The focus may be anywhere in the window: on a button, the Scan kind list, a table or a list,
// or where a keypad click left it. Each time, typing on the keyboard is echoed with the cursor
// after it, and Enter hands the line to INPUT.
TEST_F(SimulatorWindowTest, TheKeyboardReachesInputWhicheverWidgetHasTheFocus) {
  const char* const focusedWidgets[] = {"stopButton", "scanButton", "scanKind", "variables", "watches", "callStack",
                                        "files", "deviceLog", "notPerformed", "qt_tabwidget_tabbar", "key5"};
  for (const char* focused : focusedWidgets) {
    SCOPED_TRACE(focused);
    SimulatorWindow* simulator = startSimulator("PRINT \"Name?\"\r\nINPUT N$\r\nPRINT \"Hi \"; N$\r\n");
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 2"));
    activate(simulator);
    auto* widget = simulator->findChild<QWidget*>(focused);
    ASSERT_NE(widget, nullptr);
    if (widget->focusPolicy() == Qt::NoFocus) {
      QTest::mouseClick(static_cast<QPushButton*>(widget), Qt::LeftButton);  // a keypad key: "5"
    } else {
      auto* tabs = simulator->findChild<QTabWidget*>("deviceViews");
      for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->widget(tab)->isAncestorOf(widget) || tabs->widget(tab) == widget) tabs->setCurrentIndex(tab);
      }
      widget->setFocus();
      settle();
      ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    settle();
    typeOnKeyboard("a bc");
    pressOnKeyboard(Qt::Key_Backspace);
    const QString typed = widget->focusPolicy() == Qt::NoFocus ? "5a b" : "a b";
    EXPECT_EQ(screenOf(simulator)->text().section('\n', 1, 1), typed);
    EXPECT_TRUE(screenOf(simulator)->cursorShown());
    EXPECT_EQ(screenOf(simulator)->cursorRow(), 2);
    EXPECT_EQ(screenOf(simulator)->cursorColumn(), typed.size() + 1);
    pressOnKeyboard(Qt::Key_Return);
    ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
    EXPECT_TRUE(simulator->isVisible());  // Enter typed on the keypad, it pressed no button
    EXPECT_FALSE(screenOf(simulator)->cursorShown());
    EXPECT_EQ(screenOf(simulator)->text().section('\n', 1, 2), typed + "\nHi " + typed);
  }
}

TEST_F(SimulatorWindowTest, TheKeyboardReachesInkeyAndEscDoesNotCloseTheWindow) {
  for (const char* focused : {"stopButton", "scanKind", "variables", "callStack", "qt_tabwidget_tabbar"}) {
    SCOPED_TRACE(focused);
    SimulatorWindow* simulator = startSimulator(
        "K$ = \"\"\r\nWHILE K$ <> \"Q\"\r\nK$ = INKEY$\r\nIF K$ <> \"\" THEN PRINT ASC(K$);\r\nWEND\r\n");
    ASSERT_NE(simulator, nullptr);
    ASSERT_EQ(statusOf(simulator), "Running");
    activate(simulator);
    auto* widget = simulator->findChild<QWidget*>(focused);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), widget);
    typeOnKeyboard("7");
    pressOnKeyboard(Qt::Key_Escape);
    pressOnKeyboard(Qt::Key_Enter);  // the number block's Enter
    typeOnKeyboard("Q");
    ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
    EXPECT_TRUE(simulator->isVisible());
    EXPECT_EQ(screenOf(simulator)->text().section('\n', 0, 0), "55271381");
  }
}

// The Scan field takes what is typed into it; the editor's keys stay the editor's.
TEST_F(SimulatorWindowTest, KeysTypedIntoTheScanFieldOrTheEditorAreNotInput) {
  SimulatorWindow* simulator = startSimulator("INPUT N$\r\nPRINT N$\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  activate(simulator);
  auto* scanField = simulator->findChild<QLineEdit*>("scanField");
  scanField->setFocus();
  typeOnKeyboard("123");
  EXPECT_EQ(scanField->text(), "123");
  EXPECT_EQ(screenOf(simulator)->text().section('\n', 0, 0), "");

  window->windowHandle()->requestActivate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
  editor().setFocus();
  const int length = static_cast<int>(editor().textLength());
  typeOnKeyboard("9");
  EXPECT_EQ(editor().textLength(), length + 1);
  EXPECT_EQ(screenOf(simulator)->text().section('\n', 0, 0), "");
  EXPECT_EQ(statusOf(simulator), "Waiting for input at line 1");
}

TEST_F(SimulatorWindowTest, PauseWhileWaitingForInputSaysPaused) {
  SimulatorWindow* simulator = startSimulator("INPUT N\r\nPRINT N\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  click(simulator, "pauseButton");
  EXPECT_EQ(statusOf(simulator), "Paused at line 1");
  EXPECT_EQ(window->statusText(0), "Paused at line 1");
  EXPECT_EQ(editor().executionLine(), 1);
  click(simulator, "runButton");
  EXPECT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
}

// A runtime error is shown by the frame too: the output window lists it (and leads to its
// line), the status bar says it, the margin marks its line. The window keeps its width with
// the long status text, and the editor's highlight goes when the window is closed.
TEST_F(SimulatorWindowTest, ARuntimeErrorReachesTheFrame) {
  SimulatorWindow* simulator = startSimulator("A% = 1\r\nDIM B%(3)\r\nB%(A% + 9) = 2\r\n");
  ASSERT_NE(simulator, nullptr);
  const int width = simulator->width();
  ASSERT_TRUE(waitForStatus(simulator, "Runtime error: Subscript out of range at line 3"));
  EXPECT_EQ(simulator->width(), width);
  EXPECT_EQ(window->statusText(0), "Runtime error: Subscript out of range at line 3");
  EXPECT_TRUE(window->outputWindow().isVisible());
  EXPECT_EQ(window->outputWindow().listingLine(0), "Line    3 : Runtime error: Subscript out of range\r\n");
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{3});
  EXPECT_EQ(editor().executionLine(), 3);

  simulator->close();
  settle();
  EXPECT_EQ(editor().executionLine(), 0);
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{3});  // the error stays marked, like a compile's
  ASSERT_NE(startSimulator("PRINT 1\r\n"), nullptr);
  EXPECT_TRUE(editor().markedErrorLines().empty());
}

TEST_F(SimulatorWindowTest, ANewRunTakesBackTheErrorMarkAndStopTakesTheCursor) {
  SimulatorWindow* simulator = startSimulator("INPUT N\r\nA% = 1 / N\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  click(simulator, "keyEnter");
  ASSERT_TRUE(waitForStatus(simulator, "Runtime error: Division by zero at line 2"));
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{2});
  click(simulator, "runButton");
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  EXPECT_TRUE(editor().markedErrorLines().empty());
  EXPECT_TRUE(screenOf(simulator)->cursorShown());
  click(simulator, "stopButton");
  EXPECT_FALSE(screenOf(simulator)->cursorShown());
}

TEST_F(SimulatorWindowTest, MnemonicsPressTheirButtons) {
  SimulatorWindow* simulator = startSimulator("INPUT N\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  activate(simulator);
  simulator->findChild<QWidget*>("variables")->setFocus();
  // A mnemonic clicks its button as a click is shown: a moment after the key.
  pressOnKeyboard(Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(waitForStatus(simulator, "Paused at line 1"));
  pressOnKeyboard(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(waitForStatus(simulator, "Stopped"));
  pressOnKeyboard(Qt::Key_O, Qt::AltModifier);  // Step Over from nothing: the first line runs, INPUT waits
  EXPECT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  pressOnKeyboard(Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(waitForStatus(simulator, "Paused at line 1"));
  pressOnKeyboard(Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(waitForStatus(simulator, "Waiting for input at line 1"));
  EXPECT_EQ(screenOf(simulator)->text().section('\n', 0, 0), "");  // the letters typed nothing
}

// The offscreen screen is 800 pixels wide: the window cannot go right of a 600-pixel frame, so
// it goes to the screen's right edge, over the frame's right part and clear of the editor's left.
TEST_F(SimulatorWindowTest, TheWindowOpensBesideTheEditor) {
  window->resize(600, 500);
  window->move(0, 0);
  settle();
  SimulatorWindow* simulator = startSimulator("INPUT N\r\n");
  ASSERT_NE(simulator, nullptr);
  const QRect available = window->screen()->availableGeometry();
  EXPECT_EQ(simulator->frameGeometry(),
            PlaceBeside(window->frameGeometry(), simulator->frameGeometry().size(), available));
  EXPECT_EQ(simulator->frameGeometry().right(), available.right());
  EXPECT_GT(simulator->frameGeometry().left(), editor().mapToGlobal(QPoint(0, 0)).x() + 100);
}

TEST_F(SimulatorWindowTest, ScanFieldFeedsTheReader) {
  SimulatorWindow* simulator = startSimulator(
      "S$ = \"\"\r\nWHILE S$ = \"\"\r\nS$ = GET_READER_DATA(1)\r\nWEND\r\nPRINT \"Read \"; S$\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_EQ(statusOf(simulator), "Running");
  simulator->findChild<QLineEdit*>("scanField")->setText("4006381333931");
  click(simulator, "scanButton");
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  EXPECT_EQ(screenOf(simulator)->text().section('\n', 0, 0), "Read 4006381333931");
}

TEST_F(SimulatorWindowTest, SteppingHighlightsTheLineAndShowsTheVariables) {
  SimulatorWindow* simulator = startSimulator("QTY% = 1\r\nNAME$ = \"Dock\"\r\nQTY = QTY% + 2\r\nOPEN_COM(1)\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  EXPECT_EQ(variables(simulator), (std::vector<std::pair<QString, QString>>{{"QTY%", "3"}, {"NAME$", "\"Dock\""}}));
  EXPECT_EQ(simulator->findChild<QListWidget*>("notPerformed")->item(0)->text(), "OPEN_COM (1 call)");

  // Step Over starts the program again from its first line.
  std::vector<int> highlighted;
  for (const char* status : {"Paused at line 2", "Paused at line 3", "Paused at line 4"}) {
    click(simulator, "stepButton");
    EXPECT_TRUE(waitForStatus(simulator, status));
    highlighted.push_back(editor().executionLine());
  }
  EXPECT_EQ(highlighted, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(statusOf(simulator), "Paused at line 4");
  EXPECT_EQ(variables(simulator)[0].second, "3");
  click(simulator, "stopButton");
  EXPECT_EQ(editor().executionLine(), 0);
  EXPECT_EQ(statusOf(simulator), "Stopped");
}

TEST_F(SimulatorWindowTest, AProgramWithErrorsShowsItsListingInstead) {
  EXPECT_EQ(startSimulator("A = (1\r\n"), nullptr);
  EXPECT_TRUE(window->outputWindow().isVisible());
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{1});
}

TEST_F(SimulatorWindowTest, MenuItemAndAccelerator) {
  const CommandRow* row = FindCommand(CommandId::RunInSimulator);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->menu, MenuId::Compile);
  EXPECT_EQ(row->accelerator, "F5");
  setText("PRINT 1\r\n");
  type(" ");  // modified: like Compile, the key acts only while the Compile button is enabled
  // The key goes to the focused widget as real typing would, or to the editor when nothing has the
  // focus.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &editor(), Qt::Key_F5);
  settle();
  EXPECT_NE(window->simulatorWindow(), nullptr);
}

TEST_F(SimulatorWindowTest, Screenshot) {
  window->resize(1000, 680);
  SimulatorWindow* simulator = startSimulator(
      "' A count screen, paused on its INPUT.\r\nCLS\r\nLOCATE 1, 1\r\nPRINT \"INVENTORY\"\r\nLOCATE 3, 1\r\n"
      "PRINT \"Item:\"; \" A-100\"\r\nCOUNT = 12\r\nLOCATE 4, 1\r\nPRINT \"Count:\"; COUNT\r\nBEEP(2000, 5)\r\n"
      "OPEN_COM(1)\r\nLOCATE 6, 1\r\nINPUT QTY%\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 13"));
  simulator->resize(760, 520);
  activate(simulator);
  typeOnKeyboard("35");  // echoed, with the cursor after it
  settle();
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  const QString file = dir.filePath("screenshots/zepbc-ide-simulator.png");
  ASSERT_TRUE(simulator->grab().save(file));
  const QString frame = dir.filePath("screenshots/zepbc-ide-simulator-editor.png");
  ASSERT_TRUE(window->grab().save(frame));
  EXPECT_EQ(editor().executionLine(), 13);
  EXPECT_EQ(simulator->findChild<QListWidget*>("deviceLog")->item(0)->text(), "BEEP(2000, 5)");
}

}  // namespace
}  // namespace zepbc::ide::testing
