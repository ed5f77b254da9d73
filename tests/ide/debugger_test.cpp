// The debugger in the IDE, on the offscreen platform: breakpoints in the editor's margin
// (clicked, F9, kept and moved while the program is edited, conditions from the margin's
// menu), F5 to the next breakpoint, F10 / F11 / Shift+F11 through GOSUB frames with the call
// stack, the variables a step changed coloured, a watch list, the stop reason in the status
// bar and the output window, and screenshots for review.

// The debugger's headers come before any Qt header (see ide/simulator_window.h).
#include "debugger/debug_session.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "ide/editor_breakpoints.h"
#include "ide/output_window.h"
#include "ide/simulator_window.h"
#include "ide/terminal_screen.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

constexpr int kWaitMilliseconds = 5000;
const QColor kChanged(0xc0, 0x00, 0x00);

// A count of items by a GOSUB, with a comment line and a loop to stop in.
constexpr char kCountProgram[] =
    "' Counts three items\r\n"   // 1
    "TOTAL% = 0\r\n"             // 2
    "FOR I% = 1 TO 3\r\n"        // 3
    "GOSUB ADDITEM\r\n"          // 4
    "NEXT\r\n"                   // 5
    "PRINT \"Total\"; TOTAL%\r\n"  // 6
    "STOP\r\n"                   // 7
    "ADDITEM:\r\n"               // 8
    "TOTAL% = TOTAL% + I%\r\n"   // 9
    "RETURN\r\n";                // 10

class DebuggerTest : public IdeTest {
 protected:
  EditorBreakpoints& breakpoints() { return window->editorBreakpoints(); }
  SimulatorWindow* simulator() { return window->simulatorWindow(); }

  std::vector<EditorBreakpoint> breakpointList() { return breakpoints().breakpoints(); }

  // The program as the frame's keys want it: edited since New (they act like the Compile button).
  void setProgram(const QByteArray& text) {
    setText(text);
    editor().goToSourceLine(1);
    type(" ");
  }

  QString statusOf(SimulatorWindow* simulator) { return simulator->findChild<QLabel*>("status")->text(); }
  bool waitForStatus(const QString& status) {
    QElapsedTimer timer;
    timer.start();
    while ((simulator() == nullptr || statusOf(simulator()) != status) && timer.elapsed() < kWaitMilliseconds) QTest::qWait(5);
    return simulator() != nullptr && statusOf(simulator()) == status;
  }

  // A key of the frame, as the user presses it in the editor.
  void pressInFrame(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(&editor(), key, modifiers);
    settle();
  }

  void click(const char* button) {
    QTest::mouseClick(simulator()->findChild<QPushButton*>(button), Qt::LeftButton);
    settle();
  }

  // A click in the breakpoint margin beside a 1-based line.
  void clickMargin(int line) {
    int x = 0;
    for (int margin = 0; margin < EditorBreakpoints::kMargin; ++margin) x += editor().marginWidth(margin);
    x += editor().marginWidth(EditorBreakpoints::kMargin) / 2;
    const long position = editor().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
    const int y = static_cast<int>(editor().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) +
                  editor().textHeight(line - 1) / 2;
    QTest::mouseClick(editor().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    settle();
  }

  struct Row {
    QString name;
    QString value;
    bool changed;
    bool operator==(const Row&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name.toStdString() << "=" << row.value.toStdString() << (row.changed ? " (changed)" : "");
  }
  std::vector<Row> rowsOf(const char* table) {
    auto* widget = simulator()->findChild<QTableWidget*>(table);
    std::vector<Row> rows;
    for (int row = 0; row < widget->rowCount(); ++row) {
      rows.push_back({widget->item(row, 0)->text(), widget->item(row, 1)->text(),
                      widget->item(row, 1)->foreground().color() == kChanged});
    }
    return rows;
  }
  QStringList callStack() {
    QStringList frames;
    auto* list = simulator()->findChild<QListWidget*>("callStack");
    for (int row = 0; row < list->count(); ++row) frames << list->item(row)->text();
    return frames;
  }
  QStringList outputLines() {
    QStringList lines;
    for (int line = 0; line < window->outputWindow().editor()->lines(); ++line) {
      const QString text = QString::fromLatin1(window->outputWindow().listingLine(line)).trimmed();
      if (!text.isEmpty()) lines << text;
    }
    return lines;
  }
};

TEST_F(DebuggerTest, BreakpointsAreToggledInTheMarginAndWithF9) {
  setText(kCountProgram);
  clickMargin(9);
  clickMargin(3);
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{3, ""}, {9, ""}}));
  clickMargin(3);
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{9, ""}}));
  editor().goToSourceLine(6);
  pressInFrame(Qt::Key_F9);
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{6, ""}, {9, ""}}));
  pressInFrame(Qt::Key_F9);
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{9, ""}}));
  // The margin is the breakpoints' own: the error marks keep theirs.
  const int lines[] = {9};
  editor().markErrorLines(lines);
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{9});
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{9, ""}}));
}

// Lines typed or deleted above a breakpoint move it with its line; a deleted line's
// breakpoint meets the next one's and they become one.
TEST_F(DebuggerTest, BreakpointsStayWithTheirLinesWhileTheProgramIsEdited) {
  setText(kCountProgram);
  breakpoints().toggle(4);
  breakpoints().setCondition(6, "TOTAL% > 5");
  editor().insertAt("REM new\r\n", 1, 0);
  settle();
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{5, ""}, {7, "TOTAL% > 5"}}));
  // Deletes lines 5 and 6 (GOSUB and NEXT): the first breakpoint goes down to the PRINT line's,
  // and the one with the condition is kept.
  editor().setSelection(4, 0, 6, 0);
  editor().removeSelectedText();
  settle();
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{5, "TOTAL% > 5"}}));
  // A new program text has none.
  user.answers.push_back(QMessageBox::No);  // "Save changes to current file ?"
  window->runCommand(CommandId::New);
  settle();
  EXPECT_TRUE(breakpointList().empty());
}

TEST_F(DebuggerTest, AConditionComesFromTheMarginsMenu) {
  setProgram(kCountProgram);
  user.dialogs.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Breakpoint Condition");
    dialog.findChild<QLineEdit*>("condition")->setText("I% = 2");
    return int(QDialog::Accepted);
  });
  std::unique_ptr<QMenu> menu(breakpoints().marginMenu(9));
  QAction* condition = menu->findChild<QAction*>("editCondition");
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->text(), "Add &Conditional Breakpoint...");
  condition->trigger();
  EXPECT_EQ(user.dialogNames, std::vector<QString>{"BreakpointConditionDlg"});
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{9, "I% = 2"}}));
  menu.reset(breakpoints().marginMenu(9));
  EXPECT_EQ(menu->findChild<QAction*>("toggleBreakpoint")->text(), "&Remove Breakpoint");

  // F5 stops there once, when I% is 2, and says why in the window, the status bar and the output.
  window->runCommand(CommandId::RunInSimulator);
  ASSERT_TRUE(waitForStatus("Breakpoint at line 9"));
  EXPECT_EQ(editor().executionLine(), 9);
  EXPECT_EQ(rowsOf("variables")[1], (Row{"I%", "2", true}));
  EXPECT_EQ(window->statusText(0), "Breakpoint at line 9");
  EXPECT_EQ(outputLines(), QStringList{"Line    9 : Stopped at a breakpoint"});
  pressInFrame(Qt::Key_F5);  // goes on
  ASSERT_TRUE(waitForStatus("Stopped"));
  EXPECT_EQ(simulator()->findChild<TerminalScreen*>("screen")->text().section('\n', 0, 0), "Total6");
  EXPECT_EQ(editor().executionLine(), 0);
}

// A condition that cannot compile sets no breakpoint, and the output window says why, once.
TEST_F(DebuggerTest, ABreakpointThatCannotBeSetSaysWhy) {
  setText(kCountProgram);
  breakpoints().setCondition(9, "I% >");
  window->runCommand(CommandId::RunInSimulator);
  ASSERT_TRUE(waitForStatus("Stopped"));
  ASSERT_EQ(outputLines().size(), 1);
  EXPECT_TRUE(outputLines()[0].startsWith("Line    9 : Breakpoint not set: Condition: ")) << outputLines()[0].toStdString();
  editor().insertAt("REM\r\n", 10, 0);  // an edit sends the breakpoints again
  settle();
  EXPECT_EQ(outputLines().size(), 1);
}

// A breakpoint on the comment line stops where code starts, and the margin shows it there.
TEST_F(DebuggerTest, ABreakpointWithoutCodeMovesToWhereCodeStarts) {
  setText(kCountProgram);
  breakpoints().toggle(1);
  window->runCommand(CommandId::RunInSimulator);
  ASSERT_TRUE(waitForStatus("Breakpoint at line 2"));
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{2, ""}}));
  EXPECT_EQ(editor().executionLine(), 2);
  // Once the text is edited, the run's lines are no longer the editor's: a mark stays put.
  editor().insertAt("\r\n", 0, 0);
  settle();
  breakpoints().toggle(1);
  EXPECT_EQ(breakpointList(), (std::vector<EditorBreakpoint>{{1, ""}, {3, ""}}));
}

TEST_F(DebuggerTest, StepsGoOverIntoAndOutOfAGosub) {
  setProgram(kCountProgram);
  pressInFrame(Qt::Key_F10);  // no run yet: it starts, stopped before the first line with code
  ASSERT_NE(simulator(), nullptr);
  ASSERT_TRUE(waitForStatus("Paused at line 2"));
  EXPECT_EQ(callStack(), QStringList{"main program  line 2"});
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* status;
    int frames;
  };
  const Step steps[] = {
      {Qt::Key_F10, Qt::NoModifier, "Paused at line 3", 1},
      {Qt::Key_F10, Qt::NoModifier, "Paused at line 4", 1},
      {Qt::Key_F11, Qt::NoModifier, "Paused at line 9", 2},    // into the GOSUB
      {Qt::Key_F11, Qt::ShiftModifier, "Paused at line 5", 1},  // out of it, after its call
      {Qt::Key_F10, Qt::NoModifier, "Paused at line 4", 1},
      {Qt::Key_F10, Qt::NoModifier, "Paused at line 5", 1},    // over the GOSUB
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.status);
    pressInFrame(step.key, step.modifiers);
    ASSERT_TRUE(waitForStatus(step.status));
    EXPECT_EQ(callStack().size(), step.frames);
    EXPECT_EQ(editor().executionLine(), QString(step.status).section(' ', -1).toInt());
  }
  // The step keys work in the simulator window too.
  simulator()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(simulator()));
  QTest::keyClick(simulator()->findChild<QWidget*>("variables"), Qt::Key_F11);
  ASSERT_TRUE(waitForStatus("Paused at line 4"));
  QTest::keyClick(simulator()->findChild<QWidget*>("variables"), Qt::Key_F11);
  ASSERT_TRUE(waitForStatus("Paused at line 9"));
  EXPECT_EQ(callStack(), (QStringList{"ADDITEM  line 9", "main program  line 4"}));
  EXPECT_EQ(window->statusText(0), "Paused at line 9");
  EXPECT_EQ(outputLines().last(), "Line    9 : Step");
}

TEST_F(DebuggerTest, TheVariablesAndWatchesAStepChangedAreColoured) {
  setText(kCountProgram);
  breakpoints().toggle(9);
  window->runCommand(CommandId::RunInSimulator);
  ASSERT_TRUE(waitForStatus("Breakpoint at line 9"));
  // A watch typed into its field: the keys are the field's, not the program's.
  SimulatorWindow* shown = simulator();
  shown->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
  auto* field = shown->findChild<QLineEdit*>("watchField");
  field->setFocus();
  QTest::keyClicks(field, "TOTAL% * 10");
  QTest::keyClick(field, Qt::Key_Return);
  settle();
  EXPECT_TRUE(field->text().isEmpty());
  shown->findChild<QLineEdit*>("watchField")->setText("NOSUCH(1)");
  QTest::mouseClick(shown->findChild<QPushButton*>("addWatch"), Qt::LeftButton);
  settle();
  EXPECT_EQ(rowsOf("watches")[0], (Row{"TOTAL% * 10", "0", false}));
  EXPECT_EQ(rowsOf("watches").size(), 2u);
  EXPECT_FALSE(rowsOf("watches")[1].value.isEmpty());  // the compiler's message

  QTest::keyClick(shown->findChild<QWidget*>("variables"), Qt::Key_F10);
  ASSERT_TRUE(waitForStatus("Paused at line 10"));
  EXPECT_EQ(rowsOf("variables"), (std::vector<Row>{{"TOTAL%", "1", true}, {"I%", "1", false}}));
  EXPECT_EQ(rowsOf("watches")[0], (Row{"TOTAL% * 10", "10", true}));
  QTest::keyClick(shown->findChild<QWidget*>("variables"), Qt::Key_F5);
  ASSERT_TRUE(waitForStatus("Breakpoint at line 9"));
  EXPECT_EQ(rowsOf("variables"), (std::vector<Row>{{"TOTAL%", "1", false}, {"I%", "2", true}}));

  shown->findChild<QTableWidget*>("watches")->setCurrentCell(1, 0);
  QTest::mouseClick(shown->findChild<QPushButton*>("removeWatch"), Qt::LeftButton);
  settle();
  EXPECT_EQ(rowsOf("watches").size(), 1u);
}

TEST_F(DebuggerTest, Screenshots) {
  window->resize(900, 640);
  setText(kCountProgram);
  breakpoints().toggle(9);
  breakpoints().setCondition(4, "I% > 1");
  // Stops at 9 (I% = 1), at 4 (I% = 2, the condition holds), at 9 again, inside the GOSUB.
  for (const char* status : {"Breakpoint at line 9", "Breakpoint at line 4", "Breakpoint at line 9"}) {
    window->runCommand(CommandId::RunInSimulator);
    ASSERT_TRUE(waitForStatus(status));
    if (simulator()->findChild<QTableWidget*>("watches")->rowCount() == 0) {
      simulator()->findChild<QLineEdit*>("watchField")->setText("TOTAL% * 10");
      QTest::mouseClick(simulator()->findChild<QPushButton*>("addWatch"), Qt::LeftButton);
    }
  }
  EXPECT_EQ(callStack().size(), 2);
  click("stepButton");  // TOTAL% changes: coloured
  ASSERT_TRUE(waitForStatus("Paused at line 10"));
  settle();
  ASSERT_TRUE(simulator()->grab().save(ScreenshotPath("zepbc-ide-debugger.png")));
  ASSERT_TRUE(window->grab().save(ScreenshotPath("zepbc-ide-debugger-editor.png")));
}

}  // namespace
}  // namespace zepbc::ide::testing
