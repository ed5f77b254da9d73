// Find (forward from one character after the selection's start, no wrap) and the status line.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ide/find_dialog.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

// Drives the main window's Find command and status line through real widgets and checks what the
// user would see. A Find test loads a text, opens the dialog through the command, fills in the
// search text and clicks the button. It then reads the editor's selection and the messages the
// scripted user received. The selection is the only search position, so each result depends on
// where the previous click left it. The status line tests move the caret or selection and compare
// the displayed text.
class FindTest : public IdeTest {
 protected:
  // Replaces whatever text the dialog offered, so a test does not depend on the word at the caret.
  // Do not use the returned reference once the dialog is closed.
  FindDialog& openFind(const QString& text) {
    window->runCommand(CommandId::Find);
    FindDialog* dialog = window->findDialog();
    EXPECT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("id1152")->setText(text);
    return *dialog;
  }
  void findNext(FindDialog& dialog) {
    dialog.findChild<QPushButton*>("id1")->click();
    settle();
  }
  // Byte positions, start included and end excluded; with nothing selected both are the caret's
  // position.
  std::pair<long, long> selection() {
    return {editor().selectionStartPosition(), editor().selectionEndPosition()};
  }
};

TEST_F(FindTest, StartsOneAfterTheSelectionSoTheFirstMatchUnderTheCaretIsSkipped) {
  setText("ab ab");
  FindDialog& dialog = openFind("ab");
  EXPECT_FALSE(dialog.isModal());
  findNext(dialog);
  // The caret is at 0, so the search begins at 1 and passes over the match at 0. The next one
  // begins at 4, behind the start of the last match, and fails.
  EXPECT_EQ(selection(), std::make_pair(3L, 5L));
  EXPECT_TRUE(user.messages.empty());
  findNext(dialog);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Text not found.");
  EXPECT_EQ(user.messages[0].caption, "Find");
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Information);
  EXPECT_EQ(selection(), std::make_pair(3L, 5L));  // the selection stays
}

TEST_F(FindTest, WalksFromMatchToMatchWithoutWrapping) {
  setText("x\r\nPRINT a\r\nprint b\r\nPRINT c");
  FindDialog& dialog = openFind("PRINT");
  std::vector<long> starts;
  for (int i = 0; i < 4; ++i) {
    findNext(dialog);
    starts.push_back(editor().selectionStartPosition());
  }
  // Case is ignored by default, so the lower-case match at 12 counts. The fourth search begins at
  // 22, finds nothing and leaves the selection at 21.
  EXPECT_EQ(starts, (std::vector<long>{3, 12, 21, 21}));
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Text not found."});
}

TEST_F(FindTest, MatchCaseAndWholeWordNarrowTheSearch) {
  setText("_ PRINTER print PRINT");
  FindDialog& dialog = openFind("PRINT");
  dialog.findChild<QCheckBox*>("id1041")->setChecked(true);
  dialog.findChild<QCheckBox*>("id1040")->setChecked(true);
  findNext(dialog);
  // PRINTER at 2 fails as a whole word and print at 10 fails on case, which leaves 16. The leading
  // "_ " keeps PRINTER off position 0, where it would be skipped anyway.
  EXPECT_EQ(selection(), std::make_pair(16L, 21L));
}

// Every character of the program is one byte; a character beyond them is in no program.
TEST_F(FindTest, ACharacterNoByteStandsForIsNotFound) {
  // The question mark is a trap: a lossy conversion to Latin-1 turns the euro sign into "?", which
  // would match at 1. Byte A4 is another, being the euro sign in Latin-9.
  setText("a?b \xA4");
  FindDialog& dialog = openFind(QString::fromUtf8("\u20AC"));  // the euro sign
  findNext(dialog);
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Text not found."});
  EXPECT_EQ(selection(), std::make_pair(0L, 0L));
  dialog.findChild<QLineEdit*>("id1152")->setText(QString::fromLatin1("\xA4"));
  findNext(dialog);
  EXPECT_EQ(selection(), std::make_pair(4L, 5L));
}

// Find goes forward only, so the dialog offers no direction; it keeps the last text where the
// caret offers none.
TEST_F(FindTest, NoDirectionAndTheDialogKeepsTheLastText) {
  setText("abc  ");
  FindDialog& dialog = openFind("bc");
  EXPECT_EQ(dialog.findChild<QWidget*>("id1056"), nullptr);
  EXPECT_EQ(dialog.findChild<QWidget*>("id1057"), nullptr);
  findNext(dialog);
  dialog.close();
  settle();
  EXPECT_EQ(window->findDialog(), nullptr);
  editor().SendScintilla(QsciScintilla::SCI_DOCUMENTEND);  // after the blanks: no word
  window->runCommand(CommandId::Find);
  ASSERT_NE(window->findDialog(), nullptr);
  // The earlier dialog is gone, so the text has to outlive it.
  EXPECT_EQ(window->findDialog()->findText(), "bc");
}

// Find offers the selection (within one line) or the word at the caret, selected so that
// typing replaces it.
TEST_F(FindTest, TheDialogOffersTheSelectionOrTheWordAtTheCaret) {
  struct Case {
    const char* name;
    int anchor;
    int caret;
    const char* offered;
  };
  for (const Case& c : {Case{"word under the caret", 8, 8, "TOTAL"}, Case{"word before the caret", 11, 11, "TOTAL"},
                        Case{"selection", 6, 10, "TOTA"}, Case{"two lines: the last search", 3, 15, "last"}}) {
    SCOPED_TRACE(c.name);
    setText("PRINT TOTAL\r\nEND");
    // TOTAL covers 6 to 11: 8 is inside it, 11 is just behind it, and 6 to 10 leaves off the L.
    // Equal anchor and caret select nothing.
    editor().SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(c.anchor), static_cast<long>(c.caret));
    window->runCommand(CommandId::Find);
    ASSERT_NE(window->findDialog(), nullptr);
    auto* edit = window->findDialog()->findChild<QLineEdit*>("id1152");
    if (QString(c.offered) != "last") {
      EXPECT_EQ(edit->text(), c.offered);
      EXPECT_EQ(edit->selectedText(), c.offered);
    }
    edit->setText("last");
    findNext(*window->findDialog());
    // The text does not contain "last", so the search leaves a message behind.
    user.messages.clear();
    // Find keeps a dialog that is already open, so the next case needs this one closed.
    window->findDialog()->close();
    settle();
  }
}

TEST_F(FindTest, FindCommandFocusesAnOpenDialogInsteadOfOpeningAnother) {
  window->runCommand(CommandId::Find);
  FindDialog* first = window->findDialog();
  window->runCommand(CommandId::Find);
  EXPECT_EQ(window->findDialog(), first);
  // Counting the children also catches a second dialog that findDialog() does not return.
  EXPECT_EQ(window->findChildren<FindDialog*>().size(), 1);
}

using StatusLineTest = IdeTest;

TEST_F(StatusLineTest, ShowsLineAndColumnOfTheSelectionStart) {
  type("x");
  QTest::keyClick(&editor(), Qt::Key_Home);
  settle();
  EXPECT_EQ(window->statusText(1), "Line: 1,  Col: 1");
  editor().clear();
  settle();
  type("abc");
  EXPECT_EQ(window->statusText(1), "Line: 1,  Col: 4");
  EXPECT_EQ(window->statusText(0), "Ready");
  QTest::keyClick(&editor(), Qt::Key_Return);
  type("\tde");
  EXPECT_EQ(window->statusText(1), "Line: 2,  Col: 4");  // a tab is one character
  editor().setSelection(1, 3, 0, 1);                      // backwards: the start counts
  settle();
  EXPECT_EQ(window->statusText(1), "Line: 1,  Col: 2");
}

}  // namespace
}  // namespace zepbc::ide::testing
