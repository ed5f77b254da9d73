// File > Examples and File > New from Template: each opens an untitled copy with fitting
// settings; saving it asks for a name and never touches the example it came from.

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include "common/test_input.h"
#include "base/file_io.h"
#include "ide/find_dialog.h"
#include "common/test_input.h"
#include "settings/settings_file.h"
#include "support/ide_fixture.h"
#include "support/screenshots.h"
#include "templates/example_catalogue.h"
#include "templates/program_templates.h"

namespace zepbc::ide::testing {
namespace {

namespace st = settings;
namespace tp = templates;

// A file that can't be opened gives an empty array, whereas a SHA-256 hash has 32 bytes, so a
// caller can tell a failed read by checking for empty.
QByteArray FileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ProgramStartersTest : public IdeTest {
 protected:
  // Menu entries are found by object name: "example:" with the file name, or "template:" with the
  // template's id. An unknown name gives null, so a test that triggers the result directly depends
  // on the name existing.
  QAction* action(const QString& name) { return window->findChild<QAction*>(name); }
  std::vector<std::uint8_t> editorBytes() { return editor().programBytes(); }
};

TEST_F(ProgramStartersTest, ExamplesMenuListsTheCatalogueByGroup) {
  auto* examples = window->findChild<QMenu*>("examplesMenu");
  ASSERT_NE(examples, nullptr);
  for (const tp::ExampleProgram& example : tp::kExamplePrograms) {
    SCOPED_TRACE(std::string(example.file));
    // The name is passed with its length, so it need not end in a zero byte; grading.bas gives the
    // object name example:grading.bas.
    QAction* item = action(QString("example:%1").arg(QString::fromLatin1(example.file.data(), example.file.size())));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // The action's parent object is the submenu that lists it; the cast gives null for a parent of
    // another kind.
    auto* group = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title().toStdString(), example.group);
    EXPECT_TRUE(item->text().contains("every target")) << item->text().toStdString();
  }
}

TEST_F(ProgramStartersTest, AnExampleOpensAsACopyAndSavingLeavesTheOriginal) {
  const QString original = QString(ZEPBC_EXAMPLES_DIR) + "/grading.bas";
  const QByteArray before = FileHash(original);
  // Two failed reads would both give an empty hash and compare equal at the end, so the first one
  // must be shown to have worked.
  ASSERT_FALSE(before.isEmpty());

  action("example:grading.bas")->trigger();
  settle();
  EXPECT_EQ(editorBytes(), base::ReadFileBytes(original.toStdString(), zepbc::testing::kAnyTestInput)->bytes);
  EXPECT_TRUE(window->isModified()) << "an unsaved copy: closing asks whether to save";
  EXPECT_TRUE(window->windowTitle().endsWith("untitled")) << window->windowTitle().toStdString();

  // The file dialog takes its answer from this queue, so the name has to be there before Save
  // runs.
  user.saveNames.push_back(path("my_grading.bas"));
  window->runCommand(CommandId::Save);
  settle();
  ASSERT_EQ(user.fileDialogs.size(), 1u) << "Save asks for a name first";
  EXPECT_TRUE(QFile::exists(path("my_grading.bas")));
  // The settings are saved beside the program under the same base name, which is why the last
  // check looks for grading.ini next to the example.
  EXPECT_TRUE(QFile::exists(path("my_grading.ini")));
  EXPECT_EQ(FileHash(original), before);
  EXPECT_FALSE(QFile::exists(QString(ZEPBC_EXAMPLES_DIR) + "/grading.ini"));
}

TEST_F(ProgramStartersTest, ATemplateBringsItsTextAndTheSettingsForTheCurrentTarget) {
  // The target is chosen before the template opens, because the checks below expect the new
  // program to keep Cedar while its DBF record length of 40 comes with the template.
  st::ApplyTargetChoice(window->projectSettings(), st::kCedar);
  window->projectSettings().settingsModified = false;  // as if the Cedar program had just been saved
  action("template:dbf-lookup")->trigger();
  settle();
  const tp::ProgramTemplate& program = *tp::FindProgramTemplate("dbf-lookup");
  EXPECT_EQ(editorBytes(), tp::TemplateProgramBytes(program));
  const st::ProjectSettings& settings = window->projectSettings();
  EXPECT_EQ(settings.targetTerminal, st::kCedar);
  EXPECT_EQ(settings.dbf17[0].recordLength, 40);
  EXPECT_TRUE(window->isModified());

  user.saveNames.push_back(path("lookup.bas"));
  window->runCommand(CommandId::Save);
  settle();
  // The expected settings are built for the same target and encoded, then compared with the whole
  // saved file, so one differing byte fails the test.
  auto expected = tp::TemplateSettings(program, st::kCedar);
  EXPECT_EQ(base::ReadFileBytes(path("lookup.ini").toStdString(), zepbc::testing::kAnyTestInput)->bytes, st::EncodeSettingsFile(expected));
}

// A copy is a program at once: the commands that work on text work before any edit, by menu,
// by key and by toolbar button.
TEST_F(ProgramStartersTest, ACopyIsReadyForEveryTextCommandAtOnce) {
  constexpr CommandId kTextCommands[] = {CommandId::SyntaxCheck, CommandId::Compile, CommandId::RunInSimulator,
                                         CommandId::Find,        CommandId::FindNext, CommandId::FindPrevious,
                                         CommandId::Replace};
  for (const char* starter : {"example:grading.bas", "template:minimal"}) {
    SCOPED_TRACE(starter);
    action(starter)->trigger();
    settle();
    // The toolbar is checked before the updateMenu calls below, so its buttons must be right
    // without that refresh.
    EXPECT_TRUE(window->isToolbarButtonEnabled(CommandId::Find));
    EXPECT_TRUE(window->isToolbarButtonEnabled(CommandId::Compile));
    window->updateMenu(MenuId::Edit);
    window->updateMenu(MenuId::Compile);
    for (CommandId id : kTextCommands) {
      EXPECT_TRUE(window->menuAction(id)->isEnabled()) << static_cast<int>(id);
    }
    // Ctrl+F opens Find at once.
    window->activateWindow();
    editor().setFocus();
    settle();
    // focusWidget() is null when no widget of the application has the focus; the key then goes
    // straight to the editor.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &editor(), Qt::Key_F,
                    Qt::ControlModifier);
    settle();
    ASSERT_NE(window->findDialog(), nullptr);
    if (std::string_view(starter).starts_with("example")) SaveScreenUnderWindowManager("example-ready.png");
    window->findDialog()->close();
    // The dialog is deleted as well as closed, so the next round has to open one of its own.
    delete window->findDialog();
    // Both marks are cleared so that the next starter finds nothing to save; this test queues no
    // answer to a save question.
    window->projectSettings().settingsModified = false;
    editor().markUnmodified();
  }
}

TEST_F(ProgramStartersTest, ChangedTextIsOfferedForSavingFirstAndCancelKeepsIt) {
  type("PRINT 1");
  const auto typed = editorBytes();
  // The question comes up while the action runs, so its answer is queued beforehand.
  user.answers.push_back(QMessageBox::Cancel);
  action("template:minimal")->trigger();
  settle();
  ASSERT_EQ(user.messageTexts(), std::vector<QString>{"Save changes to current file ?"});
  EXPECT_EQ(editorBytes(), typed);
}

TEST_F(ProgramStartersTest, ScreenshotOfTheExamplesMenu) {
  window->resize(900, 600);
  QMenu* file = window->menu(MenuId::File);
  file->popup(window->mapToGlobal(QPoint(0, window->menuBar()->height())));
  auto* examples = window->findChild<QMenu*>("examplesMenu");
  file->setActiveAction(examples->menuAction());
  // popup() returns at once, unlike exec(), so all three menus can stay open together, each
  // starting at the top right corner of the one before.
  examples->popup(file->geometry().topRight());
  QMenu* group = qobject_cast<QMenu*>(action("example:grading.bas")->parent());
  group->popup(examples->geometry().topRight());
  settle();
  QDir dir(ZEPBC_BINARY_DIR);
  dir.mkpath("screenshots");
  // The menus are windows of their own; the picture puts them on the frame as they appear.
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  // Drawn in the order they were opened, so a submenu covers its parent where they overlap. The
  // menus' screen positions are converted to the window's own coordinates.
  for (QMenu* menu : {file, examples, group}) painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
  painter.end();
  const QString shot = dir.filePath("screenshots/zepbc-ide-examples-menu.png");
  ASSERT_TRUE(picture.save(shot));
  file->hide();
}

}  // namespace
}  // namespace zepbc::ide::testing
