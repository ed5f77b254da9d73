// The editor commands beyond the original Edit menu, File > Recent Files, the caret on
// the first error after a failed command, and the COM port remembered across runs.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <cstdlib>

#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"
#include "ide/com_port_dialog.h"
#include "ide/download_controller.h"
#include "ide/editor_commands.h"
#include "ide/find_dialog.h"
#include "ide/replace_dialog.h"
#include "ide/work_files.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

// Opening for writing truncates, so an older file is replaced whole, and without the Text flag the
// CRLFs reach the disk byte for byte. The file closes when the QFile goes out of scope, so the
// content can be read as soon as the call returns. A failed assertion leaves this helper, not the
// calling test.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class EditorCommandsTest : public IdeTest {
 protected:
  // Start and end are offsets from the start of the text, not columns, and a CRLF counts as two:
  // in "X = 1\r\nX = 2" the second X is (7, 8).
  std::pair<long, long> selection() { return {editor().selectionStartPosition(), editor().selectionEndPosition()}; }
  int caretLine() {
    int line = 0;
    int index = 0;
    editor().getCursorPosition(&line, &index);
    return line;
  }
  // The command has to return with the dialog still open, because the fields are filled in
  // afterwards and the tests then press its buttons through click(). The reference stays with the
  // window's editor commands; the test does not own it.
  ReplaceDialog& openReplace(const QString& find, const QString& replacement) {
    window->runCommand(CommandId::Replace);
    ReplaceDialog* dialog = window->editorCommands().replaceDialog();
    EXPECT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("findWhat")->setText(find);
    dialog->findChild<QLineEdit*>("replaceWith")->setText(replacement);
    return *dialog;
  }
  void click(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(button)->click();
    settle();
  }
};

TEST_F(EditorCommandsTest, NewCommandsHaveMenuItemsShortcutsAndHelpAfterTheOriginalOnes) {
  struct Expected {
    CommandId id;
    MenuId menu;
    const char* shortcut;
  };
  // Menu, shortcut and help come from the command table, while the action comes from the running
  // window, so an entry in one without the other fails.
  for (const Expected& e : {Expected{CommandId::FindNext, MenuId::Edit, "F3"},
                            Expected{CommandId::FindPrevious, MenuId::Edit, "Shift+F3"},
                            Expected{CommandId::Replace, MenuId::Edit, "Ctrl+H"},
                            Expected{CommandId::GoToLine, MenuId::Edit, "Ctrl+G"},
                            Expected{CommandId::CompleteWord, MenuId::Edit, "Ctrl+Space"},
                            Expected{CommandId::GoToDefinition, MenuId::Edit, "F12"},
                            Expected{CommandId::CheckWhileTyping, MenuId::View, "Ctrl+Shift+F7"}}) {
    const CommandRow* row = FindCommand(e.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->menu, e.menu);
    EXPECT_EQ(row->accelerator, e.shortcut);
    EXPECT_FALSE(row->help.empty());
    ASSERT_NE(window->menuAction(e.id), nullptr);
  }
  // The original Edit items keep their places: the new ones follow Find.
  const QList<QAction*> edit = window->menu(MenuId::Edit)->actions();
  const auto find = edit.indexOf(window->menuAction(CommandId::Find));
  EXPECT_LT(find, edit.indexOf(window->menuAction(CommandId::FindNext)));
  // Hovering a new item shows its help in the status bar like the others.
  window->menu(MenuId::Edit)->hovered(window->menuAction(CommandId::Replace));
  // The signal is emitted directly, without a mouse, and the help text is expected as soon as it
  // returns.
  EXPECT_EQ(window->statusText(0), "Replaces specific text with different text");
}

TEST_F(EditorCommandsTest, FindNextAndPreviousRepeatTheLastFind) {
  // Typed, so that Find and its keys are enabled as for an edited text.
  type("ab ab ab");
  // Typing leaves the caret at the end, where a forward search would find nothing.
  editor().setCursorPosition(0, 0);
  // Without a search yet, F3 opens Find.
  QTest::keyClick(window.get(), Qt::Key_F3);
  settle();
  ASSERT_NE(window->findDialog(), nullptr);
  window->findDialog()->findChild<QLineEdit*>("id1152")->setText("ab");
  window->findDialog()->findChild<QPushButton*>("id1")->click();
  settle();
  // The search starts one after the caret, so from 0 it passes over the "ab" at 0 to 2 and selects
  // the one at 3 to 5.
  EXPECT_EQ(selection(), std::make_pair(3L, 5L));
  window->findDialog()->close();
  window->activateWindow();
  // The next keys go to the main window, so it must be active again after the dialog closes.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F3);
  EXPECT_EQ(selection(), std::make_pair(6L, 8L));
  QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(selection(), std::make_pair(3L, 5L));
  QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(selection(), std::make_pair(0L, 2L));
  // The selection is already the first occurrence. The search does not wrap to the end: it reports
  // the failure and keeps the selection.
  QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(selection(), std::make_pair(0L, 2L));
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Text not found."});
}

TEST_F(EditorCommandsTest, ReplaceAllIsOneUndoStep) {
  const QString program = "A = 1\r\nA = A + 1\r\nPRINT \"A\"\r\n";
  setText(program.toLatin1());
  ReplaceDialog& dialog = openReplace("A", "TOTAL");
  // TOTAL itself contains an A; as a whole-word search, the text just inserted cannot match again.
  dialog.findChild<QCheckBox*>("wholeWord")->setChecked(true);
  click(dialog, "replaceAll");
  EXPECT_EQ(editor().text(), "TOTAL = 1\r\nTOTAL = TOTAL + 1\r\nPRINT \"TOTAL\"\r\n");
  // One on the first line, two on the second and one inside the string literal, as the search
  // takes no account of BASIC syntax.
  EXPECT_EQ(window->statusText(0), "4 occurrence(s) replaced");
  editor().undo();
  EXPECT_EQ(editor().text(), program);
}

TEST_F(EditorCommandsTest, ReplaceChangesTheSelectedOccurrenceThenFindsTheNext) {
  setText("X = 1\r\nX = 2\r\n");
  ReplaceDialog& dialog = openReplace("X", "Y");
  click(dialog, "findNext");  // from one after the caret: the second X
  EXPECT_EQ(selection(), std::make_pair(7L, 8L));
  click(dialog, "replace");
  EXPECT_EQ(editor().text(), "X = 1\r\nY = 2\r\n");
  // Replace searches on after changing the text. No X follows position 7, and the one at 0 is not
  // reached by wrapping, hence the message.
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Text not found."});
  // A selection that is no occurrence is left alone.
  editor().setSelection(0, 4, 0, 5);
  click(dialog, "replace");
  EXPECT_EQ(editor().text(), "X = 1\r\nY = 2\r\n");
}

TEST_F(EditorCommandsTest, ReplaceAllStopsBeforeTheEditorLimit) {
  // Short lines, as a real program has them, three characters below the limit.
  QByteArray text(static_cast<qsizetype>(kEditorTextLimit - 3), ' ');
  // Each pass overwrites two spaces with a line end, so the length stays at the limit minus 3. The
  // condition keeps a CRLF from being cut at the end, where it would lengthen the text.
  for (qsizetype i = 60; i + 1 < text.size(); i += 62) text.replace(i, 2, "\r\n");
  text.replace(0, 3, "A A");
  setText(text);
  ReplaceDialog& dialog = openReplace("A", "ABC");
  click(dialog, "replaceAll");
  // The first fits (two more characters), the second would pass the limit: kept, not dropped.
  EXPECT_EQ(editor().text(0).left(5), "ABC A");
  // Each replacement adds two characters: limit - 3 becomes limit - 1, and a second would give
  // limit + 1.
  EXPECT_EQ(editor().textLength(), kEditorTextLimit - 1);
}

TEST_F(EditorCommandsTest, GoToLineMovesTheCaret) {
  setText("A = 1\r\nB = 2\r\nC = 3\r\n");
  // The answer is queued before the key press because the command asks for it while it runs. The
  // cast to a reference throws if another kind of dialog appears.
  user.dialogs.push_back([](QDialog& dialog) {
    auto& input = dynamic_cast<QInputDialog&>(dialog);
    EXPECT_EQ(dialog.objectName(), "GoToLineDlg");
    // Three line ends make four lines, the last one empty.
    EXPECT_EQ(input.intMaximum(), 4);
    input.setIntValue(3);
    return int(QDialog::Accepted);
  });
  QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
  settle();
  EXPECT_EQ(user.dialogNames, std::vector<QString>{"GoToLineDlg"});
  // The dialog counts lines from 1 and the editor from 0, so 3 becomes 2.
  EXPECT_EQ(caretLine(), 2);
  user.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
  window->runCommand(CommandId::GoToLine);
  EXPECT_EQ(caretLine(), 2);
}

// A line far down comes to the middle of the view, not to its bottom edge.
TEST_F(EditorCommandsTest, GoToLineCentresTheLine) {
  QByteArray text;
  for (int line = 1; line <= 500; ++line) text += "PRINT " + QByteArray::number(line) + "\r\n";
  setText(text);
  user.dialogs.push_back([](QDialog& dialog) {
    dynamic_cast<QInputDialog&>(dialog).setIntValue(300);
    return int(QDialog::Accepted);
  });
  window->runCommand(CommandId::GoToLine);
  settle();
  const long first = editor().SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE);
  const long onScreen = editor().SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
  // With four lines on screen, a line at the bottom edge would pass the check below: 3 - 4 / 2 is
  // 1. From five on it fails, as 4 - 5 / 2 is 2.
  ASSERT_GT(onScreen, 4);
  EXPECT_LE(std::abs(299 - first - onScreen / 2), 1L);
}

TEST_F(EditorCommandsTest, AFailedSyntaxCheckPutsTheCaretOnTheFirstError) {
  setText("A = 1\r\nB = 2\r\nLOCATE 1\r\nC = (\r\n");
  window->runCommand(CommandId::SyntaxCheck);
  settle();
  EXPECT_EQ(caretLine(), 2);
  EXPECT_EQ(window->statusText(0), "Finished syntax checking");
}

TEST_F(EditorCommandsTest, RecentFilesListTheLastEightNewestFirstAcrossRuns) {
  for (int i = 1; i <= 9; ++i) WriteAll(path(QString("p%1.bas").arg(i)), "PRINT 1\r\n");
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(window->openProgramFile(path(QString("p%1.bas").arg(i))));
  ASSERT_TRUE(window->openProgramFile(path("p5.bas")));
  QStringList expected;
  // Opening p1 to p9 drops p1, the oldest of nine. Opening p5 again moves it to the front instead
  // of listing it twice.
  for (int i : {5, 9, 8, 7, 6, 4, 3, 2}) expected.append(path(QString("p%1.bas").arg(i)));
  EXPECT_EQ(window->editorCommands().preferences().recentFiles(), expected);

  // A new window has to read the list back from the stored preferences.
  window.reset();
  startIde();
  QMenu* recent = window->editorCommands().recentFilesMenu();
  ASSERT_NE(recent, nullptr);
  const QList<QAction*> entries = recent->actions();
  ASSERT_EQ(entries.size(), 8);
  // The text carries a numbered mnemonic, so the plain path is kept in the action's data.
  EXPECT_EQ(entries[0]->text(), "&1 " + path("p5.bas"));
  EXPECT_EQ(entries[7]->data().toString(), path("p2.bas"));
  // An entry opens its program, after the save question of a changed text.
  type("X");
  // Answering No discards the typed X and lets the other program open.
  user.answers.push_back(QMessageBox::No);
  entries[1]->trigger();
  settle();
  EXPECT_EQ(window->programPath(), path("p9.bas"));
  EXPECT_EQ(editor().text(), "PRINT 1\r\n");
  EXPECT_EQ(window->editorCommands().preferences().recentFiles().front(), path("p9.bas"));
  // The fixed-layout IDE state file has nothing of it.
  EXPECT_FALSE(QFile(window->workFiles().ideStatePath()).readAll().contains("p9"));
}

TEST_F(EditorCommandsTest, ThePortOfTheLastDownloadIsOfferedNextRun) {
  download::testing::TerminalSimulator terminal(download::testing::TerminalScript{});
  const QString zep = path("prog.zep");
  const std::vector<std::uint8_t> program = download::testing::MakeObjectProgram(1, 1);
  WriteAll(zep, QByteArray(reinterpret_cast<const char*>(program.data()), static_cast<qsizetype>(program.size())));
  settings::ProjectSettings settings;
  // The settings file shares the program's folder and base name, prog.
  const std::vector<std::uint8_t> ini = settings::EncodeSettingsFile(settings);
  WriteAll(path("prog.ini"), QByteArray(reinterpret_cast<const char*>(ini.data()), static_cast<qsizetype>(ini.size())));
  const QString device = QString::fromStdString(terminal.devicePath());
  user.openNames.push_back(zep);
  // The device is captured by value, as the handler is stored and runs later.
  user.dialogs.push_back([device](QDialog& dialog) {
    auto& ports = dynamic_cast<ComPortDialog&>(dialog);
    ports.portField()->setEditText(device);
    ports.baudList()->setCurrentIndex(3);
    dialog.accept();
    return int(QDialog::Accepted);
  });
  window->runCommand(CommandId::Download);
  terminal.Stop();
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Download completely!"});

  window.reset();
  startIde();
  user.openNames.push_back(zep);
  user.dialogs.push_back([device](QDialog& dialog) {
    auto& ports = dynamic_cast<ComPortDialog&>(dialog);
    EXPECT_EQ(ports.portField()->currentText(), device);
    EXPECT_EQ(ports.baudList()->currentIndex(), 3);
    // Rejecting ends the second run before a transfer, as the simulated terminal has already
    // stopped.
    return int(QDialog::Rejected);
  });
  window->runCommand(CommandId::Download);
  // The expectations in the second handler run only if its dialog opens; a count of two, one for
  // each run, proves that it did.
  EXPECT_EQ(user.dialogNames.size(), 2u);
}

TEST_F(EditorCommandsTest, AStoredPortOutsideTheListsFallsBackToTheDefaults) {
  {
    // The inner scope matters: QSettings writes its pending values when destroyed, before
    // Preferences reads the same file.
    QSettings file(preferencesPath(), QSettings::IniFormat);
    // One index is too high and the other negative, so both ends of the range are tried.
    file.setValue("download/baudIndex", 99);
    file.setValue("download/parityIndex", -3);
    file.setValue("download/device", "/dev/ttyUSB3");
  }
  const download::DownloadPortSettings port = Preferences(preferencesPath()).lastPort();
  const download::DownloadPortSettings defaults;
  EXPECT_EQ(port.baudIndex, defaults.baudIndex);
  EXPECT_EQ(port.parityIndex, defaults.parityIndex);
  // The fallback is per field: bad indexes do not cost the stored device name.
  EXPECT_EQ(port.device, "/dev/ttyUSB3");
}

}  // namespace
}  // namespace zepbc::ide::testing
