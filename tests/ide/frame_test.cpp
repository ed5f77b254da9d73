// The frame: enabling of toolbar buttons and menu items, the save question, titles and the
// menu help.

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenu>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

#include <set>

#include "ide/app_info.h"
#include "ide/application_identity.h"
#include "ide/find_dialog.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using C = CommandId;

// The bare title is the window's caption before any New or save and the caption of the message
// boxes. After New the window shows it with " - untitled", after a save with " - " and the file's
// path.
const QString kTitle = QString::fromLatin1(kApplicationTitle);

TEST(CommandTableTest, EveryCommandHasOneRowAndTheToolbarNamesKnownCommands) {
  std::set<int> ids;
  // The insertion reports false for an id already in the set, so a second row for the same command
  // fails here. The count below then covers rows that are missing or extra: 30 + 7 + 5 = 42
  // distinct ids.
  for (const CommandRow& row : CommandTable()) EXPECT_TRUE(ids.insert(static_cast<int>(row.id)).second);
  EXPECT_EQ(ids.size(), 30u + 7u + 5u);  // with Run in Simulator, Serial Monitor, the seven editor commands and the five of Debug
  for (const ToolbarRow& row : ToolbarTable()) EXPECT_NE(FindCommand(row.button.id), nullptr);
  EXPECT_EQ(ToolbarTable().size(), 10u);
}

using FrameTest = IdeTest;

// A display name would be appended by the platform to every caption ("Find — ..."); the
// window system gets each title exactly as it is set.
TEST(ApplicationIdentityTest, SetsNoDisplayNameForThePlatformToAppend) {
  SetApplicationIdentity();
  EXPECT_EQ(QGuiApplication::applicationName(), "zepbc-ide");
  EXPECT_EQ(QGuiApplication::applicationVersion(), QString::fromLatin1(zepbc::Version()));
  // Qt returns the application name from applicationDisplayName() when no display name has been
  // set, so this equality is how the unset state shows.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.tamsel.zepbc_ide");
}

// A fresh start shows the bare title; " - untitled" appears once New has run.
TEST_F(FrameTest, StartsUntitledWithTheEditingButtonsDisabled) {
  EXPECT_EQ(window->windowTitle(), kTitle);
  EXPECT_EQ(window->objectName(), "ZEPBC");
  EXPECT_FALSE(window->windowIcon().isNull());
  for (C id : {C::Save, C::Cut, C::Copy, C::Undo, C::Find, C::Compile}) {
    EXPECT_FALSE(window->isToolbarButtonEnabled(id)) << static_cast<int>(id);
  }
  for (C id : {C::New, C::Open, C::Print}) EXPECT_TRUE(window->isToolbarButtonEnabled(id));
  EXPECT_EQ(window->statusText(0), "Ready");
  EXPECT_FALSE(window->isModified());
}

// The frame (title bar and borders included) starts 2 pixels from the screen's corner, 4
// pixels narrower than the screen and 30 pixels shorter; the client area lies inside it.
TEST_F(FrameTest, TheFrameItselfIsPlacedWhereTheWindowShouldStart) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  // On an available area of 1280 by 1024 at the origin this expects QRect(2, 2, 1276, 994), which
  // leaves 2 pixels free on the right and 28 at the bottom.
  EXPECT_EQ(frame, QRect(available.x() + 2, available.y() + 2, available.width() - 4, available.height() - 30));
  EXPECT_TRUE(available.contains(frame));
  EXPECT_TRUE(frame.contains(window->geometry()));
}

TEST_F(FrameTest, TypingEnablesSaveUndoFindAndCompileButNotCutAndCopy) {
  type("P");
  for (C id : {C::Save, C::Undo, C::Find, C::Compile}) {
    EXPECT_TRUE(window->isToolbarButtonEnabled(id)) << static_cast<int>(id);
  }
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Cut));
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Copy));
  EXPECT_TRUE(window->isModified());

  // Text alone does not turn on Cut and Copy; they need a selection, so the same letter is now
  // selected.
  editor().selectAll();
  settle();
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Cut));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Copy));
}

// Save and Undo react to the key press itself, whereas Find stays disabled because the editor
// still holds no text.
TEST_F(FrameTest, DeleteEnablesSaveAndUndoEvenWhenNothingIsDeleted) {
  QTest::keyClick(&editor(), Qt::Key_Delete);  // empty editor: nothing to delete
  settle();
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Undo));
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Find));
}

// The keypad's Delete and Ctrl+Delete (delete the word) are the Delete key as well.
TEST_F(FrameTest, DeleteWithModifiersEnablesSaveAndUndo) {
  for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::KeypadModifier),
                                          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
    // Both buttons are turned off again in each pass. Otherwise the first modifier would leave
    // them enabled and the second pass would succeed without its key having any effect.
    window->setToolbarButtonEnabled(C::Save, false);
    window->setToolbarButtonEnabled(C::Undo, false);
    QTest::keyClick(&editor(), Qt::Key_Delete, modifiers);
    settle();
    EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save)) << modifiers.toInt();
    EXPECT_TRUE(window->isToolbarButtonEnabled(C::Undo)) << modifiers.toInt();
  }
}

TEST_F(FrameTest, EditMenuFollowsTheEditorState) {
  // The menu is not opened here, so the test has the item states recomputed itself before it reads
  // them.
  window->updateMenu(MenuId::Edit);
  EXPECT_FALSE(window->menuAction(C::Undo)->isEnabled());
  EXPECT_FALSE(window->menuAction(C::Cut)->isEnabled());
  EXPECT_FALSE(window->menuAction(C::SelectAll)->isEnabled());
  EXPECT_FALSE(window->menuAction(C::Find)->isEnabled());

  type("PRINT 1");
  // The arguments are start line, start column, end line and end column, so this selects "PRINT"
  // out of "PRINT 1". Cut and Copy are expected to be enabled because of that selection.
  editor().setSelection(0, 0, 0, 5);
  settle();
  window->updateMenu(MenuId::Edit);
  window->updateMenu(MenuId::File);
  window->updateMenu(MenuId::Compile);
  // These ids are spread over the Edit, File and Compile menus, which is why all three are updated
  // first.
  for (C id : {C::Undo, C::Cut, C::Copy, C::Delete, C::SelectAll, C::Find, C::Save, C::SyntaxCheck,
               C::Compile, C::Download}) {
    EXPECT_TRUE(window->menuAction(id)->isEnabled()) << static_cast<int>(id);
  }
}

// The Configure menu per target, computed when the menu opens.
struct TargetMenuCase {
  settings::TargetTerminal target;
  // The expected state of the RFID settings item; the other items checked have the same expected
  // state for every target.
  bool rfid;
};

class ConfigureMenuTest : public IdeTest, public ::testing::WithParamInterface<TargetMenuCase> {};

TEST_P(ConfigureMenuTest, MasterCardIdIsAlwaysGrayedAndRfidNeedsCedar) {
  window->projectSettings().targetTerminal = GetParam().target;
  // QMenu sends this signal just before it shows. Emitting it by hand runs the update of the items
  // without opening a popup, and the target has to be set beforehand because the update reads it.
  emit window->menu(MenuId::Configure)->aboutToShow();
  EXPECT_FALSE(window->menuAction(C::MasterCardId)->isEnabled());
  EXPECT_EQ(window->menuAction(C::RfidSettings)->isEnabled(), GetParam().rfid);
  for (C id : {C::TargetMachine, C::PrimaryComPort, C::SecondaryComPort, C::TransactionFiles, C::DbfFiles,
               C::BarcodeSettings}) {
    EXPECT_TRUE(window->menuAction(id)->isEnabled()) << static_cast<int>(id);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ConfigureMenuTest,
                         ::testing::Values(TargetMenuCase{settings::kAlder, false},
                                           TargetMenuCase{settings::kBirch, false},
                                           TargetMenuCase{settings::kCedar, true}));

TEST_F(FrameTest, CutAndCopyEnablePaste) {
  // Text left on the clipboard from before could have Paste enabled already. Clearing it and
  // turning the button off means that the enabled state seen below comes from Copy.
  QApplication::clipboard()->clear();
  window->setToolbarButtonEnabled(C::Paste, false);
  type("PRINT 1");
  editor().selectAll();
  window->runCommand(C::Copy);
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Paste));
  EXPECT_EQ(QApplication::clipboard()->text(), "PRINT 1");
  // Turned off again so that Cut has to enable Paste by itself instead of inheriting the state
  // Copy left.
  window->setToolbarButtonEnabled(C::Paste, false);
  window->runCommand(C::Cut);
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Paste));
  EXPECT_EQ(editor().textLength(), 0);
  window->runCommand(C::Paste);
  EXPECT_EQ(editor().text(), "PRINT 1");
}

TEST_F(FrameTest, NewStopsWhenTheSaveItAskedForFails) {
  type("PRINT 1");
  user.answers.push_back(QMessageBox::Yes);
  // The directory does not exist, so creating the file fails after a name has been chosen. That
  // must stop New, or the unsaved text would be lost. A cancelled name dialog is a different case
  // and lets New go on.
  user.saveNames.push_back(path("missing-dir/a.bas"));
  window->runCommand(C::New);
  EXPECT_EQ(editor().text(), "PRINT 1");
  EXPECT_EQ(window->windowTitle(), kTitle);
}

TEST_F(FrameTest, MenuHelpShowsTheHighlightedItemsStringAndReadyAfterwards) {
  QMenu* file = window->menu(MenuId::File);
  // QMenu emits hovered when an item is highlighted; sending it by hand avoids moving a mouse over
  // an open menu.
  emit file->hovered(window->menuAction(C::SaveAs));
  EXPECT_EQ(window->statusText(0), "Saves the active document with a new name");
  emit file->hovered(window->menuAction(C::Exit));
  EXPECT_EQ(window->statusText(0), "Quites the application");
  QMenu* configure = window->menu(MenuId::Configure);
  emit configure->hovered(window->menuAction(C::TransactionFiles));
  // The previous item left its own help in the status bar, so the empty text shows that it was
  // replaced and not merely kept.
  EXPECT_EQ(window->statusText(0), "");
  emit configure->aboutToHide();
  EXPECT_EQ(window->statusText(0), "Ready");
}

TEST_F(FrameTest, MenusCarryTheirTextsAndIds) {
  // The ampersand marks the mnemonic. What follows the tab is drawn in the menu's shortcut column
  // and binds no key by itself; the accelerator tests below press the real keys.
  EXPECT_EQ(window->menuAction(C::New)->text(), "&New...\tCtrl+N");
  EXPECT_EQ(window->menuAction(C::RfidSettings)->objectName(), "id40001");
  EXPECT_EQ(window->toolbarAction(C::Compile)->toolTip(), "Compile");
  QStringList titles;
  for (MenuId id : {MenuId::File, MenuId::Edit, MenuId::Configure, MenuId::Compile, MenuId::Help}) {
    titles << window->menu(id)->title();
  }
  // The mnemonics F, E, C, P and H are distinct. Compile takes P because Alt+C already belongs to
  // Configure.
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Configure", "Com&pile", "&Help"}));
}

TEST_F(FrameTest, AcceleratorCtrlFOpensTheFindDialog) {
  // Find is disabled while the editor is empty, so there has to be some text before the key can
  // open the dialog.
  type("ab");
  QTest::keyClick(&editor(), Qt::Key_F, Qt::ControlModifier);
  settle();
  ASSERT_NE(window->findDialog(), nullptr);
  EXPECT_TRUE(window->findDialog()->isVisible());
}

// The frame's accelerators reach it past the editor's own keys.
TEST_F(FrameTest, AcceleratorsCtrlNOAndPRunTheirCommands) {
  type("PRINT 1");
  // The typed text makes the program modified, so Ctrl+N brings up the save question; this No lets
  // New go on.
  user.answers.push_back(QMessageBox::No);
  QTest::keyClick(&editor(), Qt::Key_N, Qt::ControlModifier);
  settle();
  EXPECT_EQ(editor().textLength(), 0);
  EXPECT_EQ(window->windowTitle(), kTitle + " - untitled");

  // An empty name stands for a cancelled file dialog, which is still recorded with its filters.
  // New has just left an unmodified program, so no answer to a save question is queued.
  user.openNames.push_back(QString());
  QTest::keyClick(&editor(), Qt::Key_O, Qt::ControlModifier);
  settle();
  ASSERT_EQ(user.fileDialogs.size(), 1u);
  EXPECT_EQ(user.fileDialogs[0].filters, QStringList({"Basic files (*.bas)", "All files (*.*)"}));

  bool printDialogShown = false;
  // The flag is the evidence that Ctrl+P got as far as the print options.
  user.printOptions.push_back([&printDialogShown](QPrinter&) {
    printDialogShown = true;
    return false;
  });
  QTest::keyClick(&editor(), Qt::Key_P, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(printDialogShown);
}

// The save question on New: Yes saves (and goes on even when the name dialog is cancelled),
// No goes on without saving, Cancel changes nothing.
struct SaveQuestionCase {
  const char* name;
  QMessageBox::StandardButton answer;
  // Has a meaning only together with Yes, as the other answers do not lead to a name dialog.
  bool cancelNameDialog;
  bool cleared;
};

// `cleared`: the command went on (New cleared the editor, closing closed the window).
const SaveQuestionCase kSaveQuestionCases[] = {
    {"Yes", QMessageBox::Yes, false, true},
    {"YesThenCancelName", QMessageBox::Yes, true, true},
    {"No", QMessageBox::No, false, true},
    {"Cancel", QMessageBox::Cancel, false, false},
};

// Shares its rows with SaveQuestionOnCloseTest below, so a changed row affects both New and
// closing.
class SaveQuestionOnNewTest : public IdeTest, public ::testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(SaveQuestionOnNewTest, AnswersDecideWhatHappens) {
  const SaveQuestionCase& c = GetParam();
  type("PRINT 1");
  user.answers.push_back(c.answer);
  // A name is queued just for Yes, the one answer that asks for it; an empty string cancels that
  // dialog.
  if (c.answer == QMessageBox::Yes) user.saveNames.push_back(c.cancelNameDialog ? QString() : path("a.bas"));
  window->runCommand(C::New);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Save changes to current file ?");
  EXPECT_EQ(user.messages[0].caption, kTitle);
  EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
  // Both sides are truth values, so one line covers both outcomes: the text must be gone where New
  // went on and still be there after Cancel.
  EXPECT_EQ(editor().textLength() == 0, c.cleared);
  EXPECT_EQ(window->windowTitle() == kTitle + " - untitled", c.cleared);
  // For YesThenCancelName `cleared` is true but this is false: the editor is emptied although no
  // file was written.
  const bool saved = c.answer == QMessageBox::Yes && !c.cancelNameDialog;
  EXPECT_EQ(QFile::exists(path("a.bas")), saved);
  // A cancelled New keeps the typed text and with it the enabled buttons, so they are checked just
  // where New went on.
  if (c.cleared) {
    for (C id : {C::Save, C::Undo, C::Find, C::Compile}) EXPECT_FALSE(window->isToolbarButtonEnabled(id));
  }
}

// The lambda turns `name` into the last part of the test's name. GoogleTest requires these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestionOnNewTest,
    ::testing::ValuesIn(kSaveQuestionCases), [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FrameTest, NewWithoutChangesAsksNothing) {
  window->runCommand(C::New);
  EXPECT_TRUE(user.messages.empty());
  // The suffix, which is absent at the start, shows that New did run and did not simply return.
  EXPECT_EQ(window->windowTitle(), kTitle + " - untitled");
}

class SaveQuestionOnCloseTest : public IdeTest, public ::testing::WithParamInterface<SaveQuestionCase> {};

TEST_P(SaveQuestionOnCloseTest, AnswersDecideWhetherTheWindowCloses) {
  const SaveQuestionCase& c = GetParam();
  type("PRINT 1");
  user.answers.push_back(c.answer);
  if (c.answer == QMessageBox::Yes) user.saveNames.push_back(c.cancelNameDialog ? QString() : path("a.bas"));
  // QWidget::close() returns whether the window accepted the close, which is what `cleared` means
  // in this test.
  EXPECT_EQ(window->close(), c.cleared);
  // Comparing the whole list also rules out a second question, such as the one about the
  // clipboard.
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Save changes to current file ?"});
  EXPECT_EQ(QFile::exists(path("a.bas")), c.answer == QMessageBox::Yes && !c.cancelNameDialog);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestionOnCloseTest,
    ::testing::ValuesIn(kSaveQuestionCases), [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FrameTest, ASaveThatFailsStopsClosing) {
  type("PRINT 1");
  user.answers.push_back(QMessageBox::Yes);
  user.saveNames.push_back(path("missing-dir/a.bas"));
  // Closing is refused when the save fails, so the text is not lost with the window. The user sees
  // the question first and then the reason for the failure.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(user.messageTexts(),
            (std::vector<QString>{"Save changes to current file ?",
                                  "Can't create the file " + path("missing-dir/a.bas") + ": No such file or directory"}));
}

TEST_F(FrameTest, SettingsChangeAloneEnablesSaveAndAsksOnClose) {
  // Nothing is typed in this test, so the Save button, the menu item and the question on closing
  // all result from the changed settings.
  window->setSettingsModified();
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
  window->updateMenu(MenuId::File);
  EXPECT_TRUE(window->menuAction(C::Save)->isEnabled());
  user.answers.push_back(QMessageBox::No);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Save changes to current file ?"});
}

TEST_F(FrameTest, CtrlSOnAnUntitledProgramAsksForANameAndShowsIt) {
  type("PRINT 1");
  user.saveNames.push_back(path("named.bas"));
  QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
  settle();
  EXPECT_EQ(window->windowTitle(), kTitle + " - " + path("named.bas"));
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Save));
  // Saving turns off Undo along with Save, although the text is still in the editor.
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Undo));
  EXPECT_FALSE(window->isModified());
}

TEST_F(FrameTest, AboutBoxShowsTheVersion) {
  // The callback runs while the box exists, which is when its labels can be read, and its return
  // value is the dialog's result. It must be queued before the command runs.
  user.dialogs.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "About Tamsel BASIC Compiler");
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromStdString("Tamsel BASIC Compiler (Ver " + std::string(zepbc::Version()) + ")")));
    // The application icon, from the resources linked into the IDE.
    bool iconShown = false;
    // One label with a picture is enough; a label that holds just text returns a null pixmap.
    for (QLabel* label : dialog.findChildren<QLabel*>()) iconShown = iconShown || !label->pixmap().isNull();
    EXPECT_TRUE(iconShown);
    return int(QDialog::Accepted);
  });
  window->runCommand(C::About);
  // Checked outside the callback, because its expectations would not run at all if the box failed
  // to open.
  EXPECT_EQ(user.dialogNames, std::vector<QString>{"ABOUTBOX"});
}

}  // namespace
}  // namespace zepbc::ide::testing

namespace zepbc::ide::testing {
namespace {

// Closing with the editor's own cut or copy still on the clipboard asks whether to keep it.
struct ClipboardOnCloseCase {
  const char* name;
  bool replacedByOthers;  // something else took the clipboard after the copy
  // NoButton marks a row in which no question is expected, so no answer is queued for it.
  QMessageBox::StandardButton answer;
  bool asked;
  // Whether the clipboard holds text after closing, whoever put it there: in the third row it is
  // the other program's text that stays.
  bool keptOnClipboard;
};

const ClipboardOnCloseCase kClipboardOnCloseCases[] = {
    {"YesKeepsIt", false, QMessageBox::Yes, true, true},
    {"NoDiscardsIt", false, QMessageBox::No, true, false},
    {"OthersTextIsNotAsked", true, QMessageBox::NoButton, false, true},
};

class ClipboardOnCloseTest : public IdeTest, public ::testing::WithParamInterface<ClipboardOnCloseCase> {};

TEST_P(ClipboardOnCloseTest, AsksOnlyForTheEditorsOwnText) {
  const ClipboardOnCloseCase& c = GetParam();
  // Text set this way, unlike typed text, does not count as a change. Closing therefore asks no
  // save question, and the clipboard question is the single message to expect.
  setText("PRINT 1");
  editor().selectAll();
  window->runCommand(C::Copy);
  ASSERT_EQ(QApplication::clipboard()->text(), "PRINT 1");
  if (c.replacedByOthers) QApplication::clipboard()->setText("other");
  if (c.asked) user.answers.push_back(c.answer);
  EXPECT_TRUE(window->close());
  if (c.asked) {
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Data is on the clipboard.\nDo you want to make it available?");
    EXPECT_EQ(user.messages[0].caption, kTitle);
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(user.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
  } else {
    EXPECT_TRUE(user.messages.empty());
  }
  // For NoDiscardsIt the clipboard must be empty, so the left side is false like the expected
  // value; the other two rows need some text to remain.
  EXPECT_EQ(!QApplication::clipboard()->text().isEmpty(), c.keptOnClipboard);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardOnCloseTest, ::testing::ValuesIn(kClipboardOnCloseCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(FrameTest, TextCutByTheKeyboardCountsAsTheEditorsOwn) {
  type("PRINT 1");
  editor().selectAll();
  // The key goes straight to the editor instead of through runCommand, so ownership has to be
  // noticed for the editor's own cut as well.
  QTest::keyClick(&editor(), Qt::Key_X, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(editor().clipboardHoldsOwnText());
  // Another editor's copy is not this one's.
  SourceEditor other;
  // A second editor of the same class takes over the clipboard, so ownership has to be tracked for
  // each editor and not for the class as a whole.
  other.setText("B");
  other.selectAll();
  other.copy();
  EXPECT_FALSE(editor().clipboardHoldsOwnText());
}

}  // namespace
}  // namespace zepbc::ide::testing
