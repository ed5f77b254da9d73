// The IDE's files under conditions that are not ordinary: a work copy or listing that cannot
// be written, special files and links at the paths a user names, a data directory that is
// not the user's own, and running out of memory inside a command.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

#include "common/child_process.h"
#include "ide/memory_guard.h"
#include "ide/work_files.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using C = CommandId;

constexpr const char* kClean = "A = 1\r\nPRINT A\r\n";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class FileSafetyTest : public IdeTest {
 protected:
  // A saved program with a good object program beside it, as after an earlier compile.
  void saveProgramWithObject() {
    setText(kClean);
    user.saveNames.push_back(path("prog.bas"));
    window->runCommand(C::SaveAs);
    WriteAll(path("prog.zep"), "the earlier object program");
    user.messages.clear();
  }
};

// A work copy that cannot be written (here a directory stands at its place; a full disk
// fails the same way) stops the command: nothing stale is compiled, replaced or offered.
TEST_F(FileSafetyTest, AWorkCopyThatCannotBeWrittenStopsTheCompile) {
  saveProgramWithObject();
  ASSERT_TRUE(QDir().mkpath(window->workFiles().workCopyPath()));
  for (const C command : {C::Compile, C::SyntaxCheck}) {
    user.messages.clear();
    window->runCommand(command);
    ASSERT_EQ(user.messages.size(), 1u);  // no "Build successfully" question, no report
    EXPECT_EQ(user.messages[0].text,
              "Can't write the work copy " + window->workFiles().workCopyPath() + ": Is a directory");
    EXPECT_EQ(user.messages[0].caption, "Error");
  }
  EXPECT_EQ(ReadAll(path("prog.zep")), "the earlier object program");
}

TEST_F(FileSafetyTest, AListingThatCannotBeWrittenStopsTheCompile) {
  saveProgramWithObject();
  ASSERT_TRUE(QDir().mkpath(window->workFiles().errorListingPath()));
  window->runCommand(C::Compile);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "Can't write the error listing " + window->workFiles().errorListingPath() + ": Is a directory");
  EXPECT_EQ(ReadAll(path("prog.zep")), "the earlier object program");
}

// A program opened under the name NAME.zep would be replaced by its own object program.
TEST_F(FileSafetyTest, TheObjectProgramNeverReplacesTheProgram) {
  WriteAll(path("code.zep"), kClean);
  ASSERT_TRUE(window->openProgramFile(path("code.zep")));
  window->runCommand(C::Compile);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Can't create the object program " + path("code.zep") + ": It is the program " +
                                       path("code.zep") + " itself");
  EXPECT_EQ(ReadAll(path("code.zep")), kClean);
}

TEST_F(FileSafetyTest, SaveWritesThroughASymbolicLinkAndKeepsIt) {
  ASSERT_TRUE(QDir().mkpath(path("real")));
  WriteAll(path("real/prog.bas"), "PRINT 1\r\n");
  ASSERT_TRUE(QFile::link(path("real/prog.bas"), path("link.bas")));
  ASSERT_TRUE(window->openProgramFile(path("link.bas")));
  type("REM ");
  window->runCommand(C::Save);
  EXPECT_TRUE(user.messages.empty()) << user.messageTexts().front().toStdString();
  EXPECT_TRUE(QFileInfo(path("link.bas")).isSymLink());
  EXPECT_EQ(ReadAll(path("real/prog.bas")), "REM PRINT 1\r\n");
}

TEST_F(FileSafetyTest, SpecialFilesAreNeitherOpenedNorReplaced) {
  const QString fifo = path("pipe.bas");
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
  // Opening would wait for a writer for ever; it is refused at once.
  EXPECT_FALSE(window->openProgramFile(fifo));
  EXPECT_EQ(user.messageTexts(), std::vector<QString>{"Can't open the file!\nNot a regular file: a FIFO"});

  user.messages.clear();
  type("PRINT 1");
  user.saveNames.push_back(fifo);
  window->runCommand(C::SaveAs);
  EXPECT_EQ(user.messageTexts(),
            std::vector<QString>{"Can't create the file " + fifo + ": Not a regular file: a FIFO"});
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
  EXPECT_TRUE(window->isModified());
}

TEST_F(FileSafetyTest, RunningOutOfMemoryInACommandKeepsTheText) {
  setText(kClean);
  const bool delivered = DeliverGuarded([]() -> bool { throw std::bad_alloc(); }, user);
  EXPECT_FALSE(delivered);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, kOutOfMemoryMessage);
  EXPECT_EQ(user.messages[0].caption, "Error");
  EXPECT_EQ(Bytes(editor().programBytes()), kClean);
  EXPECT_TRUE(DeliverGuarded([] { return true; }, user));
  EXPECT_EQ(user.messages.size(), 1u);
}

// A data directory that is a link to somewhere else (or not the user's) is not used: nothing
// is put there or changed, and the IDE says why and what that means.
TEST(DataDirectoryTest, ALinkedDataDirectoryIsNotUsedAndTheIdeSaysWhy) {
  QTemporaryDir root;
  const QString target = root.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(target));
  ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0755), 0);
  const QString data = root.filePath("data");
  ASSERT_TRUE(QFile::link(target, data));
  QString error;
  std::optional<WorkFiles> files = WorkFiles::create(data, &error);
  ASSERT_TRUE(files.has_value()) << error.toStdString();
  EXPECT_FALSE(files->hasDataDirectory());
  EXPECT_EQ(files->dataDirectoryProblem(),
            "The data directory " + data + " can't be used: It is a symbolic link, not a directory");
  EXPECT_TRUE(files->untitledObjectPath().isEmpty());
  EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_EQ(QFileInfo(target).permissions() & QFile::ReadOther, QFile::ReadOther);  // still 0755
  EXPECT_FALSE(QFileInfo(files->instanceDirectory()).absolutePath().startsWith(target));

  ScriptedUser user;
  MainWindow window(user, std::move(*files));
  window.reportDataDirectoryProblem();
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(user.messages[0].text.startsWith("The data directory " + data + " can't be used")) <<
      user.messages[0].text.toStdString();
  EXPECT_TRUE(user.messages[0].text.contains("Untitled programs can't be compiled"));

  // An untitled program then has nowhere to go; a saved one compiles beside itself.
  user.messages.clear();
  window.runCommand(C::Compile);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(user.messages[0].text.startsWith("Untitled programs can't be compiled"));
  EXPECT_FALSE(QFileInfo::exists(root.filePath("_korvan_.zep")));
}

TEST(DataDirectoryTest, AnotherUsersDataDirectoryIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a directory to another user";
  QTemporaryDir root;
  const QString data = root.filePath("data");
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_EQ(::chown(data.toLocal8Bit().constData(), zepbc::testing::kUnprivilegedUser,
                    zepbc::testing::kUnprivilegedGroup),
            0);
  QString error;
  const std::optional<WorkFiles> files = WorkFiles::create(data, &error);
  ASSERT_TRUE(files.has_value()) << error.toStdString();
  EXPECT_FALSE(files->hasDataDirectory());
  EXPECT_EQ(files->dataDirectoryProblem(), "The data directory " + data + " can't be used: It belongs to another user");
  EXPECT_TRUE(QDir(data).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

}  // namespace
}  // namespace zepbc::ide::testing
