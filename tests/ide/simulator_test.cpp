// Compile > Run in Simulator (F5) on the offscreen platform: keypad keys reach INPUT, the Scan
// field feeds the reader, stepping highlights the line in the editor, the variables show by
// name, and a screenshot of the window for review.

// The simulator's headers come before any Qt header (see ide/simulator_window.h).
#include "simulator/session.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "ide/output_window.h"
#include "ide/simulator_window.h"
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
  // 2, 9, backspace and 1 leave 21 in the field; Enter hands it to INPUT, and the program prints
  // 21 * 2 = 42.
  for (const char* key : {"key2", "key9", "keyBackspace", "key1", "keyEnter"}) click(simulator, key);
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  // The label holds all eight screen rows: three with text and five empty, hence the trailing line
  // feeds.
  EXPECT_EQ(simulator->findChild<QLabel*>("screen")->text(), "Qty?\n21\nQty42\n\n\n\n\n");
  EXPECT_EQ(editor().executionLine(), 0);
}

TEST_F(SimulatorWindowTest, ScanFieldFeedsTheReader) {
  SimulatorWindow* simulator = startSimulator(
      "S$ = \"\"\r\nWHILE S$ = \"\"\r\nS$ = GET_READER_DATA(1)\r\nWEND\r\nPRINT \"Read \"; S$\r\n");
  ASSERT_NE(simulator, nullptr);
  // The program loops until the reader returns something, so it cannot have ended by itself yet.
  ASSERT_EQ(statusOf(simulator), "Running");
  // Filling the field delivers nothing yet; the scan button passes the code to the reader.
  simulator->findChild<QLineEdit*>("scanField")->setText("4006381333931");
  click(simulator, "scanButton");
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  EXPECT_EQ(simulator->session()->machine().devices().transcript, "Read 4006381333931\r\n");
}

TEST_F(SimulatorWindowTest, SteppingHighlightsTheLineAndShowsTheVariables) {
  SimulatorWindow* simulator = startSimulator("COUNT = 1\r\nNAME$ = \"Dock\"\r\nCOUNT = COUNT + 2\r\nOPEN_COM(1)\r\n");
  ASSERT_NE(simulator, nullptr);
  ASSERT_TRUE(waitForStatus(simulator, "Stopped"));
  // COUNT is 1 + 2 = 3 at the end.
  EXPECT_EQ(variables(simulator), (std::vector<std::pair<QString, QString>>{{"COUNT", "3"}, {"NAME$", "\"Dock\""}}));
  // A call the simulator does not carry out is listed with its number of calls, and the program
  // still runs to its end.
  EXPECT_EQ(simulator->findChild<QListWidget*>("notPerformed")->item(0)->text(), "OPEN_COM (1 call)");

  // Step line starts the program again from its first line.
  std::vector<int> highlighted;
  for (int step = 0; step < 3; ++step) {
    click(simulator, "stepButton");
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
      "OPEN_COM(1)\r\nLOCATE 6, 1\r\nINPUT QTY\r\n");
  ASSERT_NE(simulator, nullptr);
  // INPUT is the 13th line. Waiting there holds the screen still, so both pictures show the same
  // state.
  ASSERT_TRUE(waitForStatus(simulator, "Waiting for input at line 13"));
  simulator->resize(760, 520);
  settle();
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  const QString file = dir.filePath("screenshots/zepbc-ide-simulator.png");
  ASSERT_TRUE(simulator->grab().save(file));
  const QString frame = dir.filePath("screenshots/zepbc-ide-simulator-editor.png");
  ASSERT_TRUE(window->grab().save(frame));
  EXPECT_EQ(editor().executionLine(), 13);
  // BEEP comes before OPEN_COM in the program and is the first entry in the device log, with its
  // arguments.
  EXPECT_EQ(simulator->findChild<QListWidget*>("deviceLog")->item(0)->text(), "BEEP(2000, 5)");
}

}  // namespace
}  // namespace zepbc::ide::testing
