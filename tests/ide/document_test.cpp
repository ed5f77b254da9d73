// Open, Save and Save As with their settings files and window titles; the IDE state file at
// start and exit; the work files.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/file_io.h"
#include "ide/app_info.h"
#include "ide/target_reselect_dialog.h"
#include "settings/settings_file.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using C = CommandId;
// The bare title is what a fresh start shows. The tests append " - " and the path once a program
// has a name, " - *" and the path while changes are unsaved, and " - untitled" after the editor
// was cleared.
const QString kTitle = QString::fromLatin1(kApplicationTitle);

// A file that cannot be opened reads as empty, so a missing file shows up as a failed size or
// content check in the calling test.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves just this helper, and the calling test runs on. The QFile is closed
// on return, so the bytes are on disk before the IDE opens the path.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Copies by length, so zero bytes survive and the vector may be a temporary.
QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Every byte value but the line ends, then CR LF lines: what Open reads must come back on Save.
QByteArray AllByteValues() {
  QByteArray text = "PRINT \"";
  for (int value = 0; value < 256; ++value) {
    // The quote is left out as well, since it would end the string literal. That leaves 253
    // values, among them 0 and everything above 127.
    if (value != '\r' && value != '\n' && value != '"') text += static_cast<char>(value);
  }
  return text + "\"\r\nEND\r\n";
}

using DocumentTest = IdeTest;

TEST_F(DocumentTest, OpenAndSaveRoundTripEveryByteAndTheSettingsFile) {
  const QByteArray text = AllByteValues();
  WriteAll(path("prog.bas"), text);
  settings::ProjectSettings cedar;
  settings::ApplyTargetChoice(cedar, settings::kCedar);
  // Same folder and base name as the program: Open finds the settings that way, and the Cedar
  // check below depends on it.
  WriteAll(path("prog.ini"), Bytes(settings::EncodeSettingsFile(cedar)));

  user.openNames.push_back(path("prog.bas"));
  window->runCommand(C::Open);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(window->windowTitle(), kTitle + " - " + path("prog.bas"));
  EXPECT_EQ(Bytes(editor().programBytes()), text);
  EXPECT_EQ(window->projectSettings().targetTerminal, settings::kCedar);
  EXPECT_FALSE(window->isModified());
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Save));
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Undo));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Find));
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Compile));
  // Menu items are checked after an updateMenu call, while toolbar buttons are checked straight
  // after the command. Cedar has RFID settings but no MasterCard ID.
  window->updateMenu(MenuId::Configure);
  EXPECT_TRUE(window->menuAction(C::RfidSettings)->isEnabled());
  EXPECT_FALSE(window->menuAction(C::MasterCardId)->isEnabled());

  user.saveNames.push_back(path("copy.txt"));
  window->runCommand(C::SaveAs);
  EXPECT_EQ(window->windowTitle(), kTitle + " - " + path("copy.txt"));
  EXPECT_EQ(ReadAll(path("copy.txt")), text);
  // The settings name swaps the extension, so copy.txt gets copy.ini. A Cedar file has 256 bytes,
  // a Birch one 102.
  EXPECT_EQ(ReadAll(path("copy.ini")).size(), 256);
  EXPECT_EQ(user.fileDialogs.back().filters, QStringList{"Basic File (*.BAS)"});
  // The dialog was offered the path from before the command, although the title already shows the
  // new one.
  EXPECT_EQ(user.fileDialogs.back().initialPath, path("prog.bas"));
}

TEST_F(DocumentTest, SaveWritesTypedLinesWithCrLfAndABirchSettingsFile) {
  type("PRINT 1");
  QTest::keyClick(&editor(), Qt::Key_Return);
  type("END");
  user.saveNames.push_back(path("typed.bas"));
  window->runCommand(C::Save);
  // Return gives CR LF, and Save adds no line end after the last line.
  EXPECT_EQ(ReadAll(path("typed.bas")), "PRINT 1\r\nEND");
  const QByteArray ini = ReadAll(path("typed.ini"));
  // Asserted, not just expected, because the next line indexes the array. Byte 0 holds the target
  // terminal.
  ASSERT_EQ(ini.size(), 102);
  EXPECT_EQ(ini[0], char(settings::kBirch));
  EXPECT_FALSE(window->isModified());

  type(" 2");  // a second Save asks for no name
  window->runCommand(C::Save);
  EXPECT_EQ(ReadAll(path("typed.bas")), "PRINT 1\r\nEND 2");
  EXPECT_EQ(user.fileDialogs.size(), 1u);
}

TEST_F(DocumentTest, CancelledOpenChangesNothing) {
  type("PRINT 1");
  user.saveNames.push_back(path("kept.bas"));
  window->runCommand(C::Save);
  window->setSettingsModified();
  // No answers the question about unsaved changes, which the settings alone raise here as the text
  // was just saved. The empty name then stands for a cancelled file dialog.
  user.answers.push_back(QMessageBox::No);
  user.openNames.push_back(QString());
  window->runCommand(C::Open);
  EXPECT_EQ(window->programPath(), path("kept.bas"));
  EXPECT_EQ(window->windowTitle(), kTitle + " - *" + path("kept.bas")) << "the settings still differ from the file";
  EXPECT_TRUE(window->projectSettings().settingsModified);
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
}

TEST_F(DocumentTest, UnreadableSettingsFileFailsOpenWithNothingChanged) {
  WriteAll(path("short.bas"), "PRINT 2\r\n");
  // The program itself is readable, so the settings file is the one reason for Open to fail. The
  // typed text must survive, which means the editor may not be filled before the settings have
  // been read.
  WriteAll(path("short.ini"), QByteArray(82, '\7'));
  type("PRINT 1");
  user.answers.push_back(QMessageBox::No);
  user.openNames.push_back(path("short.bas"));
  window->runCommand(C::Open);
  EXPECT_EQ(user.messageTexts().back(),
            "Can't open the settings file " + path("short.ini") + ": 82 bytes, too short for a settings file");
  EXPECT_EQ(user.messages.back().caption, "Error");
  EXPECT_EQ(Bytes(editor().programBytes()), "PRINT 1");
  EXPECT_EQ(window->windowTitle(), kTitle);
}

TEST_F(DocumentTest, MissingSettingsFileKeepsTheCurrentSettings) {
  WriteAll(path("bare.bas"), "END\r\n");
  // A new program saves as Birch, so Alder still being there after Open shows that the settings
  // were neither reset nor replaced.
  window->projectSettings().targetTerminal = settings::kAlder;
  ASSERT_TRUE(window->openProgramFile(path("bare.bas"))) << (user.messages.empty() ? "" : user.messages[0].text.toStdString());
  EXPECT_EQ(window->projectSettings().targetTerminal, settings::kAlder);
  EXPECT_EQ(window->windowTitle(), kTitle + " - " + path("bare.bas"));
  // Only saving writes the settings file a menu download needs: Save is enabled for it.
  EXPECT_FALSE(window->isModified());
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));
  window->updateMenu(MenuId::File);
  EXPECT_TRUE(window->menuAction(C::Save)->isEnabled());
  QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(QFile::exists(path("bare.ini")));
  EXPECT_FALSE(window->isToolbarButtonEnabled(C::Save));
  window->updateMenu(MenuId::File);
  EXPECT_FALSE(window->menuAction(C::Save)->isEnabled());
}

TEST_F(DocumentTest, OlderTargetAsksForANewOneAndCancelClearsTheEditor) {
  // This 150-byte form is accepted as a settings file, with its model number in the last byte.
  QByteArray ini(150, '\0');
  ini[149] = 3;  // a model the IDE no longer knows
  WriteAll(path("old.bas"), "END\r\n");
  WriteAll(path("old.ini"), ini);

  user.dialogs.push_back([](QDialog& dialog) {
    auto& reselect = dynamic_cast<TargetReselectDialog&>(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Target Tamsel Terminal");
    EXPECT_EQ(reselect.targetList()->currentText(), "Alder");
    // The list starts at Alder, and index 2 is Cedar, as the target check after Open confirms.
    reselect.targetList()->setCurrentIndex(2);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(window->openProgramFile(path("old.bas")));
  EXPECT_EQ(user.dialogNames, std::vector<QString>{"TARGET_NEW_DLG"});
  EXPECT_EQ(window->projectSettings().targetTerminal, settings::kCedar);
  EXPECT_TRUE(window->isModified());  // the new target is a change to save
  EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save));

  // The new target was never saved, so Open first asks about changes, and old.ini still holds the
  // unknown model and brings the dialog up again. Cancelling here clears the editor, unlike
  // cancelling the file dialog, which keeps the current program.
  user.answers.push_back(QMessageBox::No);
  user.openNames.push_back(path("old.bas"));
  user.dialogs.push_back([](QDialog&) { return int(QDialog::Rejected); });
  window->runCommand(C::Open);
  EXPECT_EQ(editor().textLength(), 0);
  EXPECT_EQ(window->windowTitle(), kTitle + " - untitled");
  EXPECT_TRUE(window->programPath().isEmpty());
}

TEST_F(DocumentTest, FailedProgramWriteKeepsTheTextModified) {
  type("PRINT 1");
  // The parent folder does not exist, so creating the file fails and the message carries the
  // system's reason.
  user.saveNames.push_back(path("no-such-dir/x.bas"));
  window->runCommand(C::Save);
  EXPECT_EQ(user.messageTexts(),
            std::vector<QString>{"Can't create the file " + path("no-such-dir/x.bas") + ": No such file or directory"});
  EXPECT_TRUE(window->isModified());
}

TEST_F(DocumentTest, IdeStateIsWrittenAtExitAndReadAtStart) {
  const QString state = QDir(window->workFiles().dataDirectory()).filePath("_korvan_.ini");
  window->projectSettings().targetTerminal = settings::kCedar;
  user.answers.push_back(QMessageBox::Cancel);
  window->setSettingsModified();
  EXPECT_FALSE(window->close());
  EXPECT_FALSE(QFile::exists(state));  // Cancel writes nothing

  // No declines saving the project, yet the state file is still written, with the 256 bytes of a
  // Cedar settings file.
  user.answers.push_back(QMessageBox::No);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(ReadAll(state).size(), 256);

  // The old window has to be gone before the next one starts. The target comes back from the state
  // file, but no program does, hence the bare title.
  window.reset();
  startIde();
  EXPECT_EQ(window->projectSettings().targetTerminal, settings::kCedar);
  EXPECT_EQ(window->windowTitle(), kTitle);
}

TEST_F(DocumentTest, WorkFilesLiveInAPrivateFolderRemovedAtExit) {
  // Both paths are copied now because the window that provides them is destroyed before the last
  // checks.
  const QString instance = window->workFiles().instanceDirectory();
  const QString data = window->workFiles().dataDirectory();
  EXPECT_EQ(QFileInfo(instance).absolutePath(), data);
  EXPECT_EQ(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
  EXPECT_EQ(QFileInfo(instance).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  EXPECT_EQ(QFileInfo(window->workFiles().errorListingPath()).absolutePath(), instance);
  // The object program of an untitled text lies in the shared data folder, outside the folder that
  // is removed at exit.
  EXPECT_EQ(QFileInfo(window->workFiles().untitledObjectPath()).absolutePath(), data);
  WriteAll(window->workFiles().workCopyPath(), "x");
  user.answers.clear();
  EXPECT_TRUE(window->close());
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(instance));
  EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath("_korvan_.ini")));
}

TEST(WorkFilesTest, AKilledIdesFolderIsRemovedAndARunningOnesIsKept) {
  // Declared first and so destroyed last, after both WorkFiles objects that have folders inside
  // it.
  QTemporaryDir root;
  const QString data = root.filePath("data");
  ASSERT_TRUE(QDir().mkpath(data + "/session-killed"));
  WriteAll(data + "/session-killed/_korvan_.err", "Line    1 : Syntax error.\r\n");
  QString error;
  auto running = WorkFiles::create(data, &error);
  ASSERT_TRUE(running.has_value()) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(data + "/session-killed"));
  // The first object is still alive here, which marks its folder as in use. The second create must
  // leave that folder alone and make one of its own.
  auto second = WorkFiles::create(data, &error);
  ASSERT_TRUE(second.has_value()) << error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(running->instanceDirectory()));
  EXPECT_NE(running->instanceDirectory(), second->instanceDirectory());
}

}  // namespace
}  // namespace zepbc::ide::testing
