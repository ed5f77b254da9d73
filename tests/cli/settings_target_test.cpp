// `zepbc settings target`: the IDE's Target dialog on a settings file, for editors that
// change a program's target without the IDE.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/command.h"
#include "cli/support/command_runner.h"

namespace zepbc::cli {
namespace {

namespace fs = std::filesystem;
using testing::Zepbc;

// Reads in binary mode so that sizes and bytes compare exactly. A file that can't be opened gives
// an empty string, so a command's status is checked before the contents of the file it made.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SettingsTargetTest : public testing::ScratchFolderTest {
 protected:
  // Only the output is returned; a failed `show` surfaces through the text that a test then misses
  // in it.
  std::string Show(const fs::path& file) { return Zepbc({"settings", "show", file.string()}).out; }
};

// The part of `settings show` from the barcode reader on.
std::string BarcodePart(const std::string& shown) { return shown.substr(shown.find("Barcode reader:")); }

// Changing the target must carry over the DBF part while the barcode part starts again from the
// new target's defaults, so the test looks at both halves of the same output.
TEST_F(SettingsTargetTest, KeepsTheOtherSettingsAndResetsTheBarcodeSettings) {
  // The template brings DBF file 1 with 40-byte records and an index of 13 bytes.
  const fs::path program = dir_ / "lookup.bas";
  ASSERT_EQ(Zepbc({"new", "--template", "dbf-lookup", "--target", "birch", program.string()}).status, kExitOk);
  const fs::path settings = dir_ / "lookup.ini";
  const testing::CommandRun changed = Zepbc({"settings", "target", "--target", "alder", settings.string()});
  ASSERT_EQ(changed.status, kExitOk) << changed.err;
  EXPECT_EQ(changed.out, "The target terminal of " + settings.string() + " is Alder\n");
  const fs::path defaults = dir_ / "defaults.ini";
  ASSERT_EQ(Zepbc({"settings", "init", "--target", "alder", defaults.string()}).status, kExitOk);
  const std::string shown = Show(settings);
  EXPECT_NE(shown.find("Target terminal: Alder"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1: record length 40, 1 index file\n     key 1: offset 1, length 13"),
            std::string::npos)
      << shown;
  // A second file made by `init` for the same target supplies the expected text, so no barcode
  // default is spelled out here. BarcodePart() throws when the heading is missing, so two outputs
  // without it can't pass as equal.
  EXPECT_EQ(BarcodePart(shown), BarcodePart(Show(defaults)));
}

TEST_F(SettingsTargetTest, AModelWithoutThe2DReaderGetsThe1DReader) {
  const fs::path settings = dir_ / "scanner.ini";
  // Birch accepts reader 2, and the file starts with it so that the change to Alder has something
  // to replace.
  ASSERT_EQ(Zepbc({"settings", "init", "--target", "birch", "--reader", "2", settings.string()}).status, kExitOk);
  ASSERT_EQ(Zepbc({"settings", "target", "--target", "alder", settings.string()}).status, kExitOk);
  EXPECT_NE(Show(settings).find("Barcode reader: 1D"), std::string::npos) << Show(settings);
  // Cedar has its own, longer layout.
  ASSERT_EQ(Zepbc({"settings", "target", "--target", "cedar", settings.string()}).status, kExitOk);
  // The same file is converted a second time, so its length must follow the new target's layout.
  EXPECT_EQ(Contents(settings).size(), 256u);
  EXPECT_NE(Show(settings).find("Target terminal: Cedar"), std::string::npos);
}

// For a file that doesn't exist yet, `target` must write byte for byte what `init` writes.
TEST_F(SettingsTargetTest, AMissingFileGetsTheTargetsDefaults) {
  const fs::path made = dir_ / "new.ini";
  const fs::path defaults = dir_ / "defaults.ini";
  ASSERT_EQ(Zepbc({"settings", "target", "--target", "alder", made.string()}).status, kExitOk);
  ASSERT_EQ(Zepbc({"settings", "init", "--target", "alder", defaults.string()}).status, kExitOk);
  EXPECT_EQ(Contents(made), Contents(defaults));
}

TEST_F(SettingsTargetTest, RefusesWhatItCannotReadOrShouldNotWrite) {
  const std::string shortFile = Write("short.ini", std::string(10, '\0'));
  const std::string program = Write("p.bas", "PRINT 1\r\n");
  struct Case {
    std::vector<std::string_view> args;
    std::string err;
  };
  const Case cases[] = {
      {{"settings", "target", "--target", "cedar", shortFile},
       "zepbc settings: Can't open the settings file " + shortFile},
      {{"settings", "target", "--target", "cedar", program},
       "zepbc settings target: the settings file must be named *.ini"},
      {{"settings", "target", (dir_ / "a.ini").string()}, "zepbc settings target: --target M is required"},
      {{"settings", "target", "--target", "oak", (dir_ / "a.ini").string()},
       "zepbc settings target: unknown target 'oak'"},
  };
  for (const Case& c : cases) {
    const testing::CommandRun run = Zepbc(c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.err;
    // Only the start is compared, so the message may go on after it.
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
  }
  // A refusal must leave the files it was given as they were.
  EXPECT_EQ(Contents(shortFile), std::string(10, '\0'));
  EXPECT_EQ(Contents(program), "PRINT 1\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "a.ini"));
}

}  // namespace
}  // namespace zepbc::cli
