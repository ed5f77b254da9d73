/*
 * Tests how a program's text and its settings file are opened and saved together. Opening has two
 * steps: CheckOpen reads and judges both files without touching the settings, and ApplyOpen then
 * carries the result into them, with a target chosen by the caller if the file needs one. Saving
 * writes the text first and the settings file second, and clears settingsModified only when both
 * succeed. The tests follow that flag and the exact messages through the failures.
 */
#include "common/test_input.h"
#include "settings/program_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace zepbc::settings {
namespace {

using testing::PatternImage;
using testing::TempDirTest;
using Image = std::vector<std::uint8_t>;

class ProgramFiles : public TempDirTest {
 protected:
  std::filesystem::path program() const { return dir() / "SCAN.BAS"; }
  std::filesystem::path ini() const { return dir() / "SCAN.ini"; }
  // 0xE9 on its own is not valid UTF-8, so the comparisons with text_ also show that the program
  // is kept as bytes and never converted.
  const Image text_ = {'1', '0', ' ', 'P', 'R', 'I', 'N', 'T', ' ', '"', 0xE9, '"', '\r', '\n'};
};

// The directory's own dot in "v1.0" must not be taken for an extension. A name without one, such
// as PROG, gets the new extension added.
TEST(ProgramPathsTest, DerivedNamesReplaceOnlyTheFileNamesExtension) {
  const ProgramPaths paths = NamedProgramPaths("/work/v1.0/notes.txt");
  EXPECT_EQ(paths.objectProgram, "/work/v1.0/notes.zep");
  EXPECT_EQ(paths.settingsFile, "/work/v1.0/notes.ini");
  EXPECT_EQ(NamedProgramPaths("/work/v1.0/PROG").settingsFile, "/work/v1.0/PROG.ini");
  const ProgramPaths untitled = UntitledProgramPaths("/data");
  EXPECT_TRUE(untitled.Untitled());
  EXPECT_EQ(untitled.objectProgram, "/data/_korvan_.zep");
}

// With no settings file the current target stays, but the modified flag is cleared all the same,
// because a newly opened program has no unsaved changes.
TEST_F(ProgramFiles, OpenWithoutSettingsFileKeepsTheSettings) {
  Write(program(), text_);
  const OpenCheck check = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  ASSERT_EQ(check.outcome, OpenCheck::Outcome::kReady);
  EXPECT_EQ(check.text, text_);
  EXPECT_FALSE(check.settingsImage.has_value());
  ProjectSettings settings;
  settings.targetTerminal = kCedar;
  settings.settingsModified = true;
  ApplyOpen(check, settings);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_FALSE(settings.settingsModified);
}

TEST_F(ProgramFiles, OpenReadsTheSettingsFile) {
  Write(program(), text_);
  ProjectSettings saved;
  saved.targetTerminal = kCedar;
  saved.rfid.readStart = 12;
  saved.secondaryPort.baudIndex = 5;
  Write(ini(), EncodeSettingsFile(saved));
  const OpenCheck check = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  ASSERT_EQ(check.outcome, OpenCheck::Outcome::kReady);
  ProjectSettings settings;
  // Differs from the saved 5, so the check below can tell a kept value from one that was read.
  settings.secondaryPort.baudIndex = 2;
  ApplyOpen(check, settings);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_EQ(settings.rfid.readStart, 12);
  EXPECT_EQ(settings.secondaryPort.baudIndex, 2);  // Cedar files do not carry it
}

// One bad settings file fails the whole open, even though the program text is readable.
TEST_F(ProgramFiles, OpenFailsBeforeAnythingChangesForABadSettingsFile) {
  Write(program(), text_);
  Write(ini(), PatternImage(82));
  const OpenCheck tooShort = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  EXPECT_EQ(tooShort.outcome, OpenCheck::Outcome::kFailed);
  EXPECT_EQ(tooShort.message, "Can't open the settings file " + ini().string() + ": 82 bytes, too short for a settings file");

  std::filesystem::remove(ini());
  // A directory in the file's place exists but cannot be read, whatever rights the test runs with.
  std::filesystem::create_directory(ini());
  const OpenCheck unreadable = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  EXPECT_EQ(unreadable.outcome, OpenCheck::Outcome::kFailed);
  EXPECT_EQ(unreadable.message, "Can't open the settings file " + ini().string() + ": Is a directory");
}

TEST_F(ProgramFiles, OpenFailsForAProgramFileThatCannotBeRead) {
  std::filesystem::create_directory(program());
  const OpenCheck check = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  EXPECT_EQ(check.outcome, OpenCheck::Outcome::kFailed);
  EXPECT_EQ(check.message, "Can't open the file!");
}

// The last byte of this 150-byte file holds 3, the code of an older model, so the open waits for a
// choice of target. The file's other values are still applied, such as the baud index from byte 4.
// The settings stay marked as modified, unlike after an ordinary open.
TEST_F(ProgramFiles, OpenOfAnOlderFileAsksForATarget) {
  Write(program(), text_);
  Image file = PatternImage(150);
  file[1] = 1;
  file.back() = 3;
  Write(ini(), file);
  const OpenCheck check = CheckOpen(program(), zepbc::testing::kAnyTestInput);
  ASSERT_EQ(check.outcome, OpenCheck::Outcome::kNeedsTarget);
  ProjectSettings settings;
  ApplyOpen(check, settings, kCedar);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_TRUE(settings.settingsModified);
  EXPECT_EQ(settings.barcode.readerType, 1);
  EXPECT_EQ(settings.primaryPort.baudIndex, file[4]);
  EXPECT_EQ(settings.dbf17[0].recordLength, file[41]);
}

TEST_F(ProgramFiles, SaveWritesTheTextAndASettingsFileOfTheTargetsSize) {
  // The settings file's size follows the target, not the program: 102 bytes for Birch and 256 for
  // Cedar.
  for (auto [target, size] : std::vector<std::pair<TargetTerminal, std::size_t>>{{kBirch, 102}, {kCedar, 256}}) {
    ProjectSettings settings;
    settings.targetTerminal = target;
    settings.settingsModified = true;
    const ProgramPaths paths = NamedProgramPaths(dir() / "notes.txt");
    const SaveOutcome outcome = SaveProgram(paths, text_, settings);
    ASSERT_TRUE(outcome.ok()) << outcome.status.message();
    EXPECT_TRUE(outcome.textWritten);
    EXPECT_EQ(Read(dir() / "notes.txt"), text_);
    EXPECT_EQ(Read(dir() / "notes.ini").size(), size);
    EXPECT_FALSE(settings.settingsModified);
  }
}

// The text is on disk by the time the settings file fails. The flag has to stay set, or the
// unsaved settings would be taken for saved.
TEST_F(ProgramFiles, SaveThatCannotWriteTheSettingsFileKeepsThemModified) {
  std::filesystem::create_directory(ini());
  ProjectSettings settings;
  settings.settingsModified = true;
  const SaveOutcome outcome = SaveProgram(NamedProgramPaths(program()), text_, settings);
  EXPECT_TRUE(outcome.textWritten);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.status.message(), "Can't create the file " + ini().string() + ": Is a directory");
  EXPECT_TRUE(settings.settingsModified);
  EXPECT_EQ(Read(program()), text_);
}

// The message names the program and not the .ini beside it, although neither can be created: the
// text is tried first, and its failure ends the save.
TEST_F(ProgramFiles, SaveThatCannotWriteTheProgramWritesNothing) {
  const auto missing = dir() / "gone" / "SCAN.BAS";
  ProjectSettings settings;
  settings.settingsModified = true;
  const SaveOutcome outcome = SaveProgram(NamedProgramPaths(missing), text_, settings);
  EXPECT_FALSE(outcome.textWritten);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.status.message(), "Can't create the file " + missing.string() + ": No such file or directory");
  EXPECT_TRUE(settings.settingsModified);
}

}  // namespace
}  // namespace zepbc::settings
