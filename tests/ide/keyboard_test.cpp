// Keyboard access to the compile commands and the error listing: the keys shown in the menus,
// that they collide with no other key, and what each does.

#include <Qsci/qscicommandset.h>

#include <QMenu>

#include <set>

#include "ide/output_window.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using C = CommandId;

// Errors on lines 2 and 4, and an open FOR, which names no line.
constexpr const char* kThreeErrors = "A = 1\r\nB = (2\r\nFOR I = 1 TO 3\r\nC = C +\r\n";

struct ShownKey {
  C id;
  const char* menuText;
};

// The Compile menu in order: its three commands, those of the error listing, the simulator.
const ShownKey kShownKeys[] = {
    {C::SyntaxCheck, "&Syntax Checking\tCtrl+F7"},
    {C::Compile, "&Compile\tF7"},
    {C::Download, "&Download...\tF8"},
    {C::NextError, "&Next Error\tF4"},
    {C::PreviousError, "P&revious Error\tShift+F4"},
    {C::SwitchWindow, "Source/&Output Window\tF6"},
    {C::RunInSimulator, "&Run in Simulator\tF5"},
    {C::SerialMonitor, "Serial &Monitor...\tCtrl+Shift+M"},
};

class KeyboardTest : public IdeTest {
 protected:
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &editor(), key, modifiers);
    settle();
  }
  int caretLine() { return editor().caretPlace().line; }
  // The listing line the output window has selected, without its line end.
  QString selectedEntry() { return window->outputWindow().editor()->selectedText().trimmed(); }
};

TEST_F(KeyboardTest, TheCompileMenuShowsEveryKeyAndEachNewItemHasItsHelp) {
  QStringList texts;
  for (QAction* action : window->menu(MenuId::Compile)->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  QStringList expected;
  for (const ShownKey& key : kShownKeys) expected << QString::fromLatin1(key.menuText);
  EXPECT_EQ(texts, expected);
  for (C id : {C::NextError, C::PreviousError, C::SwitchWindow, C::SerialMonitor}) {
    ASSERT_NE(FindCommand(id), nullptr);
    EXPECT_FALSE(FindCommand(id)->help.empty()) << static_cast<int>(id);
    EXPECT_TRUE(FindCommand(id)->help.front() >= 'A' && FindCommand(id)->help.front() <= 'Z');
  }
}

// Every frame key is distinct, and none is one the editor keeps for itself.
TEST_F(KeyboardTest, NoKeyCollidesWithAnotherOrWithTheEditorsOwn) {
  // The editor's keys are found this way (Ctrl+Z is its undo).
  ASSERT_NE(editor().standardCommands()->boundTo(QKeySequence("Ctrl+Z")[0].toCombined()), nullptr);
  std::set<QString> keys;
  for (const CommandRow& row : CommandTable()) {
    if (row.accelerator.empty()) continue;
    const QKeySequence key(QString::fromLatin1(row.accelerator));
    ASSERT_EQ(key.count(), 1) << row.accelerator;
    EXPECT_TRUE(keys.insert(key.toString()).second) << row.accelerator;
    EXPECT_EQ(editor().standardCommands()->boundTo(key[0].toCombined()), nullptr) << row.accelerator;
  }
}

TEST_F(KeyboardTest, F7CompilesAndF4AndShiftF4WalkTheListedErrors) {
  setText(kThreeErrors);
  type(" ");  // modified: Compile is enabled
  editor().setCursorPosition(0, 0);
  press(Qt::Key_F7);
  ASSERT_TRUE(window->outputWindow().isVisible());
  ASSERT_TRUE(window->outputWindow().namesSourceLines());

  press(Qt::Key_F4);
  EXPECT_EQ(caretLine(), 2);
  EXPECT_TRUE(selectedEntry().startsWith("Line    2 : ")) << selectedEntry().toStdString();
  EXPECT_TRUE(editor().hasFocus());
  press(Qt::Key_F4);
  EXPECT_EQ(caretLine(), 4);
  press(Qt::Key_F4);  // the last: nothing further, the caret stays
  EXPECT_EQ(caretLine(), 4);
  EXPECT_TRUE(selectedEntry().startsWith("Line    4 : ")) << selectedEntry().toStdString();
  press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(caretLine(), 2);
  press(Qt::Key_F4, Qt::ShiftModifier);  // the first: nothing before it
  EXPECT_EQ(caretLine(), 2);
}

TEST_F(KeyboardTest, ShiftF4AfterANewListingStartsFromItsLastError) {
  setText(kThreeErrors);
  window->runCommand(C::Compile);
  settle();
  press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(caretLine(), 4);
}

TEST_F(KeyboardTest, WithoutAListingF4DoesNothing) {
  setText(kThreeErrors);
  editor().setCursorPosition(2, 1);
  window->updateMenu(MenuId::Compile);
  EXPECT_FALSE(window->menuAction(C::NextError)->isEnabled());
  press(Qt::Key_F4);
  EXPECT_EQ(caretLine(), 3);
  EXPECT_FALSE(window->outputWindow().isVisible());
}

TEST_F(KeyboardTest, F6MovesBetweenTheEditorAndTheOutputWindow) {
  setText(kThreeErrors);
  window->runCommand(C::Compile);
  settle();
  editor().setFocus();
  settle();
  press(Qt::Key_F6);
  EXPECT_TRUE(window->outputWindow().editor()->hasFocus());
  press(Qt::Key_F6);
  EXPECT_TRUE(editor().hasFocus());
  // A closed output window comes back to take the focus.
  window->outputWindow().hide();
  press(Qt::Key_F6);
  EXPECT_TRUE(window->outputWindow().isVisible());
  EXPECT_TRUE(window->outputWindow().editor()->hasFocus());
}

TEST_F(KeyboardTest, CtrlF7ChecksTheSyntaxAndF8StartsTheMenuDownload) {
  type("PRINT 1");
  press(Qt::Key_F7, Qt::ControlModifier);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "Syntax checking");

  user.openNames.push_back(QString());  // cancels the object file dialog
  press(Qt::Key_F8);
  ASSERT_EQ(user.fileDialogs.size(), 1u);
  EXPECT_EQ(user.fileDialogs[0].filters, QStringList{"BASIC object programs {*.ZEP}\t*.ZEP *.zep"});
}

// A key does what its menu item does, and nothing while the item is grayed: an untitled
// empty program has Syntax Checking and Compile grayed.
TEST_F(KeyboardTest, CompileKeysWaitForTheirMenuItems) {
  ASSERT_FALSE(window->isToolbarButtonEnabled(C::Compile));
  press(Qt::Key_F7);
  press(Qt::Key_F7, Qt::ControlModifier);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_FALSE(window->outputWindow().isVisible());
}

}  // namespace
}  // namespace zepbc::ide::testing
