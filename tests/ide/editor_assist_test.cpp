// Help while writing in the IDE: errors marked after a pause in typing, completion, calltips,
// hover texts and Go to Definition, with screenshots of the popup, a calltip and a marked error.

#include <QAction>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QToolTip>

#include "ide/editor_assist.h"
#include "ide/editor_commands.h"
#include "ide/output_window.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"

namespace zepbc::ide::testing {
namespace {

class EditorAssistTest : public IdeTest {
 protected:
  EditorAssist& assist() { return window->editorCommands().assist(); }

  bool waitForMarks(bool present) {
    return QTest::qWaitFor([&] { return assist().markedLines().empty() != present; }, 3000);
  }

  void caretToEnd() {
    editor().SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    settle();
  }

  QString text() { return editor().text(); }

  // The window with the editor's popups (the completion list, a calltip) drawn where they
  // stand: they are windows of their own.
  void saveWithPopups(const char* name) {
    // A closed list is deleted later, as an event loop would by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget == window.get() || !widget->isVisible()) continue;
      painter.drawPixmap(widget->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), widget->grab());
    }
    painter.end();
    const QString file = ScreenshotPath(name);
    ASSERT_TRUE(shot.save(file));
    const QImage image(file);
    EXPECT_GE(image.width(), 600);
  }
};

TEST_F(EditorAssistTest, AnErrorIsMarkedAfterThePauseOnceTheCaretLeavesItsLine) {
  setText("A = 1\r\nPRINT A\r\n");
  editor().setCursorPosition(0, 5);
  type(" +");
  // Checked after the pause, but the line being typed stays unmarked.
  QTest::qWait(kLiveCheckDelayMs + 300);
  EXPECT_TRUE(assist().markedLines().empty());
  QTest::keyClick(&editor(), Qt::Key_Down);
  settle();
  EXPECT_EQ(assist().markedLines(), std::vector<int>{0});
  ASSERT_EQ(assist().markedDiagnostics().size(), 1u);
  EXPECT_EQ(assist().markedDiagnostics()[0].message, "Not a numeric expression.");
  // The squiggle covers the marked range, the tooltip and the status bar tell the message.
  const long start = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 0UL);
  EXPECT_NE(editor().SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8UL, start + 4), 0);
  EXPECT_EQ(assist().hoverTextAt({0, 4}), "Not a numeric expression.");
  editor().setCursorPosition(0, 1);
  settle();
  EXPECT_EQ(window->statusText(0), "Not a numeric expression.");

  // Fixing it clears the mark after the next pause.
  editor().setCursorPosition(0, 7);
  type(" 2");
  QTest::keyClick(&editor(), Qt::Key_Down);
  EXPECT_TRUE(waitForMarks(false));
  EXPECT_TRUE(assist().markedDiagnostics().empty());
}

TEST_F(EditorAssistTest, MarksErrorsOnlyPass2FindsAndOpenStructures) {
  setText("GOTO NOWHERE\r\nFOR I = 1 TO 3\r\n");
  ASSERT_TRUE(waitForMarks(true));
  // Pass 1 fails on the open FOR, so pass 2's label error is not listed, as in Compile.
  EXPECT_EQ(assist().markedLines(), std::vector<int>{1});
  setText("GOTO NOWHERE\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return assist().markedLines() == std::vector<int>{0}; }, 3000));
  EXPECT_EQ(assist().markedDiagnostics()[0].message, "Label does not exist.");
  // One error mark for both: the margin shows the check's; the listing is untouched.
  EXPECT_EQ(editor().markedErrorLines(), std::vector<int>{1});
  EXPECT_FALSE(window->outputWindow().isVisible());
}

// The compile listing and the check while typing set one error mark: a line the compile marked
// and that is then fixed loses its mark at the next check, no second symbol stands beside it,
// and the mark's message shows on hover over the margin.
TEST_F(EditorAssistTest, OneErrorMarkForTheListingAndTheCheckWithItsMessageOnHover) {
  const auto marginPoint = [&](int zeroBasedLine) {
    int left = editor().marginWidth(0);
    const long position = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(zeroBasedLine));
    const int y = static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position));
    return QPoint(left + editor().marginWidth(1) / 2, y + 2);
  };
  setText("A = 1\r\nB = A +\r\nC = 2\r\n");
  window->runCommand(CommandId::Compile);
  settle();
  ASSERT_EQ(editor().markedErrorLines(), std::vector<int>{2});
  EXPECT_EQ(editor().marginToolTipAt(marginPoint(1)), "Not a numeric expression.");
  EXPECT_EQ(editor().marginToolTipAt(marginPoint(0)), "");
  // The margin shows one kind of error mark only: no second symbol beside the compile's.
  std::vector<int> markerNumbers;
  const int marker = static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_MARKERGET, 1UL));
  for (int number = 0; number < 32; ++number) {
    if ((marker & (1 << number)) != 0) markerNumbers.push_back(number);
  }
  EXPECT_EQ(markerNumbers.size(), 1u);

  // Fixed: the check shows the line clean, and its mark goes.
  editor().setCursorPosition(1, 7);
  type(" 1");
  QTest::keyClick(&editor(), Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor().markedErrorLines().empty(); }, 3000));
  EXPECT_EQ(editor().marginToolTipAt(marginPoint(1)), "");

  // A new error from the check is the same mark, with its message on hover (the event path).
  editor().setCursorPosition(2, 5);
  type(" +");
  QTest::keyClick(&editor(), Qt::Key_Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor().markedErrorLines() == std::vector<int>{3}; }, 3000));
  const QPoint at = marginPoint(2);
  QHelpEvent help(QEvent::ToolTip, at, editor().viewport()->mapToGlobal(at));
  QApplication::sendEvent(editor().viewport(), &help);
  EXPECT_EQ(QToolTip::text(), "Not a numeric expression.");
  saveWithPopups("zepbc-ide-error-mark-hover.png");
  SaveScreenUnderWindowManager("error-mark-hover.png");
}

// A misspelled statement keyword is squiggled itself, not the word after it; a program beyond a
// limit says which one and by how much.
TEST_F(EditorAssistTest, LiveMessagesPointAtTheStatementAndNameTheLimit) {
  setText("TOTAL = 1\r\nPRINTT TOTAL\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return assist().markedLines() == std::vector<int>{1}; }, 3000));
  const long line = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1UL);
  const auto squiggled = [&](long column) {
    return editor().SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8UL, line + column) != 0;
  };
  EXPECT_TRUE(squiggled(0));
  EXPECT_TRUE(squiggled(5));
  EXPECT_FALSE(squiggled(8)) << "TOTAL is not the fault";
  EXPECT_EQ(assist().hoverTextAt({1, 2}), "Expects a '='.");

  QByteArray labels;
  for (int i = 0; i <= 100; ++i) labels += "L" + QByteArray::number(i) + ":\r\n";
  setText(labels);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor().markedErrorLines() == std::vector<int>{1}; }, 3000));
  EXPECT_TRUE(editor().errorMarkMessage(1).endsWith("\nNumber of Label [101] < 100")) << editor().errorMarkMessage(1).toStdString();
}

TEST_F(EditorAssistTest, CheckWhileTypingIsAMenuItemRememberedAcrossRuns) {
  QAction* item = window->menuAction(CommandId::CheckWhileTyping);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_TRUE(item->isChecked());
  setText("LOCATE 1\r\n");
  ASSERT_TRUE(waitForMarks(true));
  window->runCommand(CommandId::CheckWhileTyping);
  EXPECT_FALSE(item->isChecked());
  EXPECT_TRUE(assist().markedLines().empty());
  setText("LOCATE 2\r\n");
  QTest::qWait(kLiveCheckDelayMs + 300);
  EXPECT_TRUE(assist().markedLines().empty());

  window.reset();
  startIde();
  EXPECT_FALSE(window->menuAction(CommandId::CheckWhileTyping)->isChecked());
  EXPECT_FALSE(assist().liveChecking());
  window->runCommand(CommandId::CheckWhileTyping);
  window.reset();
  startIde();
  EXPECT_TRUE(assist().liveChecking());
}

TEST_F(EditorAssistTest, CompletionOpensAfterAFewCharactersAndOnCtrlSpace) {
  setText("COUNT% = 1\r\n");
  caretToEnd();
  type("PR");
  EXPECT_TRUE(assist().completionLabels().isEmpty());
  type("I");
  ASSERT_TRUE(editor().isListActive());
  EXPECT_TRUE(assist().completionLabels().contains("PRINT"));
  assist().insertCompletion("PRINT");
  EXPECT_FALSE(editor().isListActive());
  EXPECT_EQ(text(), "COUNT% = 1\r\nPRINT");

  type(" C");
  QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier);
  settle();
  ASSERT_TRUE(editor().isListActive());
  EXPECT_TRUE(assist().completionLabels().contains("COUNT%"));
  EXPECT_TRUE(assist().completionLabels().contains("CHR$"));
  EXPECT_FALSE(assist().completionLabels().contains("CLS"));  // a statement, not in an expression
  saveWithPopups("zepbc-ide-completion.png");
  assist().insertCompletion("COUNT%");
  EXPECT_EQ(text(), "COUNT% = 1\r\nPRINT COUNT%");
}

TEST_F(EditorAssistTest, ASnippetTakesTheLineIndentationAndPutsTheCaretOnItsFirstPlace) {
  setText("  WH");
  caretToEnd();
  ASSERT_TRUE(assist().complete());
  assist().insertCompletion("WHILE ... WEND");
  // One level more is the file's own: two spaces.
  EXPECT_EQ(text(), "  WHILE condition\r\n    \r\n  WEND");
  EXPECT_EQ(editor().selectionStartPosition(), 8);
  // The whole insertion is one undo step.
  editor().undo();
  EXPECT_EQ(text(), "  WH");
}

// Enter is a line break while the list shows what was typed or nothing was chosen with the
// arrows; it takes an entry the arrows chose. A word already in the program keeps its spelling.
TEST_F(EditorAssistTest, EnterIsALineBreakUnlessTheArrowsChoseAnEntry) {
  struct Case {
    const char* program;
    const char* typed;  // then Enter, then `after`
    const char* after;
    const char* expected;
  };
  for (const Case& c : {Case{"", "CLS", "WAIT(10)", "CLS\r\nWAIT(10)"}, Case{"", "END", "", "END\r\n"},
                        Case{"TOTAL = 1\r\n", "PRINTT TOTAL", "", "TOTAL = 1\r\nPRINTT TOTAL\r\n"},
                        Case{"", "PRI", "", "PRI\r\n"}}) {
    SCOPED_TRACE(c.typed);
    setText(c.program);
    caretToEnd();
    type(c.typed);
    if (QString(c.typed) != "PRINTT TOTAL") {
      ASSERT_TRUE(editor().isListActive());
    }
    QTest::keyClick(&editor(), Qt::Key_Return);
    settle();
    type(c.after);
    EXPECT_EQ(text(), c.expected);
  }
  // An entry chosen with the arrows is taken, as the program spells it.
  setText("COUNT = 1\r\n");
  caretToEnd();
  type("PRINT CO");
  QTest::keyClick(&editor(), Qt::Key_Space, Qt::ControlModifier);
  settle();
  ASSERT_TRUE(editor().isListActive());
  ASSERT_EQ(assist().completionLabels().front(), "COUNT");
  QTest::keyClick(&editor(), Qt::Key_Down);
  QTest::keyClick(&editor(), Qt::Key_Up);
  QTest::keyClick(&editor(), Qt::Key_Return);
  settle();
  EXPECT_EQ(text(), "COUNT = 1\r\nPRINT COUNT");
  EXPECT_FALSE(editor().isListActive());
}

TEST_F(EditorAssistTest, TheListFiltersAsOneTypes) {
  const auto allStartWith = [&](const QString& prefix) {
    const QStringList labels = assist().completionLabels();
    return !labels.isEmpty() &&
           std::all_of(labels.begin(), labels.end(), [&](const QString& l) { return l.startsWith(prefix); });
  };
  type("SET");
  ASSERT_TRUE(editor().isListActive());
  EXPECT_TRUE(allStartWith("SET"));
  EXPECT_TRUE(assist().completionLabels().contains("SET_LANGUAGE"));
  type("_CO");
  EXPECT_TRUE(allStartWith("SET_CO")) << assist().completionLabels().join(' ').toStdString();
  EXPECT_FALSE(assist().completionLabels().contains("SET_LANGUAGE"));
  QTest::keyClick(&editor(), Qt::Key_Backspace);
  QTest::keyClick(&editor(), Qt::Key_Backspace);
  settle();
  ASSERT_TRUE(editor().isListActive());
  EXPECT_TRUE(assist().completionLabels().contains("SET_LANGUAGE"));
  // A character that ends the word closes the list.
  type(" ");
  EXPECT_FALSE(editor().isListActive());
  // The structures are reached by typing.
  setText("");
  type("WHI");
  EXPECT_TRUE(assist().completionLabels().contains("WHILE ... WEND"));
  saveWithPopups("zepbc-ide-completion-filtered.png");
  SaveScreenUnderWindowManager("completion.png");
}

// FOR ... NEXT as the file writes it (two spaces, no "%"), with its places selected in turn by
// Tab and the caret in the body after the last.
TEST_F(EditorAssistTest, AStructureVisitsItsPlacesInTurn) {
  setText("FOR K = 1 TO 3\r\n  PRINT K\r\nNEXT\r\n");
  caretToEnd();
  type("FOR");
  ASSERT_TRUE(assist().completionLabels().contains("FOR ... NEXT"));
  assist().insertCompletion("FOR ... NEXT");
  settle();
  EXPECT_EQ(text(), "FOR K = 1 TO 3\r\n  PRINT K\r\nNEXT\r\nFOR I = 1 TO 10\r\n  \r\nNEXT");
  EXPECT_EQ(editor().selectedText(), "I");
  type("J");
  QTest::keyClick(&editor(), Qt::Key_Tab);
  EXPECT_EQ(editor().selectedText(), "1");
  QTest::keyClick(&editor(), Qt::Key_Tab);
  EXPECT_EQ(editor().selectedText(), "10");
  type("5");
  QTest::keyClick(&editor(), Qt::Key_Tab);
  EXPECT_FALSE(editor().hasSelectedText());
  EXPECT_EQ(editor().caretPlace().line, 5);
  EXPECT_EQ(editor().caretPlace().column, 3);
  EXPECT_FALSE(assist().visitingPlaces());
  // Tab is the editor's own again.
  type("PRINT J");
  // Leaving the structure ends the visit too: a Tab elsewhere does not jump back into it.
  setText("X = 1\r\n");
  caretToEnd();
  type("FOR");
  assist().insertCompletion("FOR ... NEXT");
  ASSERT_TRUE(assist().visitingPlaces());
  editor().SendScintilla(QsciScintilla::SCI_DOCUMENTSTART);
  settle();
  EXPECT_FALSE(assist().visitingPlaces());
  QTest::keyClick(&editor(), Qt::Key_Tab);
  EXPECT_FALSE(editor().hasSelectedText());
  setText("FOR K = 1 TO 3\r\n  PRINT K\r\nNEXT\r\nFOR J = 1 TO 5\r\n  PRINT J\r\nNEXT");
  EXPECT_EQ(text(), "FOR K = 1 TO 3\r\n  PRINT K\r\nNEXT\r\nFOR J = 1 TO 5\r\n  PRINT J\r\nNEXT");
}

TEST_F(EditorAssistTest, CalltipsOpenOnTheParenthesisAndFollowTheArguments) {
  setText("");
  type("A$ = LEFT$(");
  ASSERT_TRUE(assist().callTipShown());
  EXPECT_EQ(assist().callTipText(), "LEFT$(string, number) -> string");
  EXPECT_EQ(editor().SendScintilla(QsciScintilla::SCI_CALLTIPPOSSTART), 11);  // at the caret
  type("B$,");
  EXPECT_TRUE(assist().callTipShown());
  saveWithPopups("zepbc-ide-calltip.png");
  type(" 2)");
  EXPECT_FALSE(assist().callTipShown());

  setText("");
  type("X = INSTR(1, ");
  EXPECT_EQ(assist().callTipText(), "INSTR(string, string) -> number\nINSTR(number, string, string) -> number");
}

TEST_F(EditorAssistTest, HoverTellsWhatAWordIs) {
  setText("DIM GRID%(4)\r\nGRID%(1) = LEN(\"AB\")\r\n");
  EXPECT_EQ(assist().hoverTextAt({1, 2}), "GRID%(1 TO 4): integer array");
  EXPECT_EQ(assist().hoverTextAt({1, 12}), "LEN(string) -> number: function (1 argument)");
  EXPECT_EQ(assist().hoverTextAt({1, 9}), "");
  // The mouse resting on a word shows it as a tooltip; moving on hides it.
  const long position = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1UL) + 12;
  emit editor().SCN_DWELLSTART(static_cast<int>(position), 10, 10);
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), "LEN(string) -> number: function (1 argument)");
  emit editor().SCN_DWELLEND(static_cast<int>(position), 10, 10);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(EditorAssistTest, GoToDefinitionByF12AndCtrlClick) {
  setText("GOSUB SHOW\r\nEND\r\nSUB SHOW\r\nEND SUB\r\n");
  editor().setCursorPosition(0, 7);
  QTest::keyClick(&editor(), Qt::Key_F12);
  settle();
  int line = 0;
  int index = 0;
  editor().getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(editor().selectedText(), "SHOW");

  editor().setCursorPosition(1, 0);
  const long target = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 0UL) + 8;
  const QPoint at(static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, target)),
                  static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, target)) + 3);
  QTest::mouseClick(editor().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
  settle();
  editor().getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);

  // A word that is no label goes nowhere and says so.
  editor().setCursorPosition(1, 1);
  window->runCommand(CommandId::GoToDefinition);
  editor().getCursorPosition(&line, &index);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(window->statusText(0), "No label definition at the caret");
}

TEST_F(EditorAssistTest, AMarkedErrorScreenshot) {
  window->resize(1000, 680);
  setText(
      "' Counts the scans of one shift.\r\n"
      "COUNT = 0\r\n"
      "FOR I = 1 TO 10\r\n"
      "  COUNT = COUNT + LEN(NAME$)\r\n"
      "  LOCATE 1 2\r\n"
      "NEXT I\r\n"
      "GOTO DONE\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return assist().markedLines() == std::vector<int>{4}; }, 3000));
  editor().setCursorPosition(4, 4);
  settle();
  EXPECT_EQ(window->statusText(0), "Syntax error.");
  const long position = editor().SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 4UL) + 11;
  const QPoint at(static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, position)),
                  static_cast<int>(editor().SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position)));
  QToolTip::showText(editor().viewport()->mapToGlobal(at + QPoint(0, 16)), assist().hoverTextAt({4, 11}), &editor());
  settle();
  saveWithPopups("zepbc-ide-marked-error.png");
}

}  // namespace
}  // namespace zepbc::ide::testing
