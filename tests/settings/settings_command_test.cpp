/*
 * Runs the `settings init` and `settings show` commands inside the test process and checks exit
 * status, output and files. Input files are mostly made with EncodeSettingsFile or as raw images
 * with single bytes changed, and `show` must turn them into the expected lines. A file that can be
 * read but not fully understood still exits with 0 and a note in the output. Files that cannot be
 * opened and wrong arguments exit with 2, one line of error and no normal output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "barcode/bit_fields.h"
#include "cli/command.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace zepbc::settings {
namespace {

using testing::PatternImage;
using Image = std::vector<std::uint8_t>;

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// The views point into `args`, which is held by value and so outlives the run. The list starts
// with the subcommand, without a program name. As no new process is started, relative paths refer
// to the test's own working directory.
RunResult Zepbc(std::vector<std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::string outText;
  std::string errText;
  cli::TextOutput out(outText);
  cli::TextOutput err(errText);
  cli::CommandIo io{out, err};
  const int status = cli::RunMain(views, io);
  return {status, outText, errText};
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class SettingsCommand : public testing::TempDirTest {
 protected:
  std::string File(std::string_view name) const { return (dir() / name).string(); }
  // Exactly one newline means that the message is complete and nothing follows it. Normal output
  // must be empty, so that a script reading it never takes half a result for a whole one.
  void ExpectOneLineError(const RunResult& result) const {
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
};

TEST_F(SettingsCommand, InitWritesTheDefaultsOfTheTarget) {
  // Without --target the command must write the same bytes as an explicit choice of Birch.
  ASSERT_EQ(Zepbc({"settings", "init", File("a.ini")}).status, 0);
  ProjectSettings birch;
  ApplyTargetChoice(birch, kBirch);
  EXPECT_EQ(Read(dir() / "a.ini"), EncodeSettingsFile(birch));
  EXPECT_EQ(Read(dir() / "a.ini").size(), 102u);

  ASSERT_EQ(Zepbc({"settings", "init", "--target", "cedar", "--reader", "2", File("c.ini")}).status, 0);
  const Image cedar = Read(dir() / "c.ini");
  ASSERT_EQ(cedar.size(), 256u);
  EXPECT_EQ(cedar[0], kCedar);
  EXPECT_EQ(cedar[1], 2);
  // Offset 128 + 23 = 151 continues with byte 24 of the 2D block, not byte 23, hence the two
  // separate comparisons.
  EXPECT_EQ(Image(cedar.begin() + 128, cedar.begin() + 151),
            Image(barcode::kDefault2DBlock.begin(), barcode::kDefault2DBlock.begin() + 23));
  EXPECT_EQ(Image(cedar.begin() + 151, cedar.begin() + 171),
            Image(barcode::kDefault2DBlock.begin() + 24, barcode::kDefault2DBlock.end()));

  // The options are given in the other order here, which must make no difference. The target is
  // repeated in the last byte of the 102-byte layout.
  ASSERT_EQ(Zepbc({"settings", "init", "--reader", "1", "--target", "alder", File("d.ini")}).status, 0);
  EXPECT_EQ(Read(dir() / "d.ini")[101], kAlder);
}

TEST_F(SettingsCommand, ShowPutsEveryFieldInWords) {
  ProjectSettings settings;
  // The numbers are choices from lists, not the values themselves: the 4 that leads here is shown
  // as 9600 baud, the 1 below as 57600.
  settings.primaryPort = {4, 0, 2, 2};
  settings.secondaryPort = {1, 1, 1, 1};
  settings.masterCardId.SetText("CARD-7");
  // Files are shown counting from 1, so index 2 appears as "3:". Mask 0x04 has bit 2 set, which
  // puts the same file on the SD card and leaves file 6 off it.
  settings.transactionFiles.fixedLengths[2] = 33;
  settings.transactionFiles.transactionSdMask = 0x04;
  // 0x82 carries two things: the high bit says the file is on the SD card, and the remaining 2 is
  // the number of index files.
  settings.dbf8[1] = DbfLayout8{40, 0x82, {{{1, 6}, {7, 10}, {}}}};
  Write(dir() / "p.ini", EncodeSettingsFile(settings));
  const RunResult result = Zepbc({"settings", "show", File("p.ini")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string& out = result.out;
  for (std::string_view line :
       {"Target terminal: Birch (7)", "Primary COM port: 9600 baud, 7 data bits, parity Even, flow control Xon/Xoff",
        "Secondary COM port: 57600 baud, 8 data bits, parity Odd, flow control Hardware", "Master card ID: \"CARD-7\"",
        "  3: fixed data length 33, on SD card: yes", "  6: no fixed data length, on SD card: no",
        "  2: record length 40, on SD card: yes, 2 index files", "     key 2: offset 7, length 10", "  5: not used",
        "Barcode reader: 1D Laser Reader", "    Scan mode: Laser Mode", "    MSI length: Max / Min Length, 127 / 4"}) {
    EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
  }
  // Goes through the field table itself, so a field added there but not printed fails this test.
  for (const barcode::BitField& row : barcode::BlockFields(barcode::Block::k1D)) {
    EXPECT_TRUE(Contains(out, "    " + std::string(row.name) + ": ")) << row.name;
  }
  EXPECT_FALSE(Contains(out, "RFID"));
}

TEST_F(SettingsCommand, ShowOfACedarFileListsThe2DBlockAndRfid) {
  ProjectSettings settings;
  ApplyTargetChoice(settings, kCedar);
  settings.barcode.readerType = barcode::kReader2D;
  // Two bits are set, and two tag types must be named. The write types are left at their default,
  // which is shown as "none" and not as an empty list.
  settings.rfid.readTagTypes = 0x09;
  settings.rfid.readMaxLength = 64;
  // Fifth layout with all five keys in use, so that the last key of the last line group is printed
  // as well.
  settings.dbf17[4] = DbfLayout17{1, 30, 5, {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}}, {}};
  Write(dir() / "c.ini", EncodeSettingsFile(settings));
  const RunResult result = Zepbc({"settings", "show", File("c.ini")});
  ASSERT_EQ(result.status, 0) << result.err;
  for (std::string_view line :
       {"Target terminal: Cedar (9)", "Barcode reader: 2D Reader", "    Scan mode: Laser Mode",
        "    Decode supplementals: Ignore Supplementals", "    UPC-A preamble: System Character",
        "    UPC-E preamble: No Preamble", "    Code 39 length: Range, 55 / 4",
        "  Read tag types: ISO 15693, ISO 14443A", "  Write tag types: none", "  Reading maximum length: 64",
        "     key 5: offset 5, length 5"}) {
    EXPECT_TRUE(Contains(result.out, line)) << line << "\n" << result.out;
  }
  for (const barcode::BitField& row : barcode::BlockFields(barcode::Block::k2D)) {
    EXPECT_TRUE(Contains(result.out, "    " + std::string(row.name) + ": ")) << row.name;
  }
  // A Cedar file does not carry the secondary port, so showing one would present a default as if
  // it had been stored.
  EXPECT_FALSE(Contains(result.out, "Secondary COM port"));
  EXPECT_FALSE(Contains(result.out, "Master card ID"));
}

TEST_F(SettingsCommand, ShowNamesTheFormTheFileWasReadIn) {
  // At 90 bytes the file is too short to name its target, so Birch is assumed and the output says
  // so.
  Write(dir() / "old.ini", PatternImage(90));
  const RunResult older = Zepbc({"settings", "show", File("old.ini")});
  ASSERT_EQ(older.status, 0) << older.err;
  EXPECT_TRUE(Contains(older.out, "(90 bytes, older form without a reader type, read as Birch)")) << older.out;
  EXPECT_TRUE(Contains(older.out, "Target terminal: Birch (7)"));

  // From 110 bytes on an older form names its target in its last byte.
  Image longer = PatternImage(120);
  longer.back() = kAlder;
  Write(dir() / "longer.ini", longer);
  const RunResult alder = Zepbc({"settings", "show", File("longer.ini")});
  ASSERT_EQ(alder.status, 0) << alder.err;
  // The closing ")\n" matters: it shows that no "read as Birch" follows when the file names its
  // own target.
  EXPECT_TRUE(Contains(alder.out, "(120 bytes, older form without a reader type)\n")) << alder.out;
  EXPECT_TRUE(Contains(alder.out, "Target terminal: Alder (4)")) << alder.out;

  ProjectSettings cedar;
  cedar.targetTerminal = kCedar;
  Write(dir() / "c.ini", EncodeSettingsFile(cedar));
  EXPECT_TRUE(Contains(Zepbc({"settings", "show", File("c.ini")}).out, "(256 bytes, Cedar layout)"));
  Write(dir() / "b.ini", EncodeSettingsFile(ProjectSettings{}));
  EXPECT_TRUE(Contains(Zepbc({"settings", "show", File("b.ini")}).out, "(102 bytes, Alder/Birch layout)"));
}

// The lines after such a note show defaults, not what the file holds.
TEST_F(SettingsCommand, ShowSaysWhatAnUnknownReaderTypeLeftUnread) {
  Image birch = EncodeSettingsFile(ProjectSettings{});
  // In the 102-byte layout the reader type is at offset 100, next to last. An unknown one stops
  // the reading right after the target.
  birch[100] = 9;
  Write(dir() / "b.ini", birch);
  const RunResult shortLayout = Zepbc({"settings", "show", File("b.ini")});
  ASSERT_EQ(shortLayout.status, 0) << shortLayout.err;
  EXPECT_TRUE(Contains(shortLayout.out,
                       "Reader type 9 is not 1, 2 or 3: nothing after the target is read; defaults are shown\n"))
      << shortLayout.out;

  ProjectSettings cedar;
  cedar.targetTerminal = kCedar;
  Image cedarImage = EncodeSettingsFile(cedar);
  // Cedar keeps the reader type at offset 1, and an unknown one costs less here: only the parts
  // named in the note are skipped, and the rest of the file is still read.
  cedarImage[1] = 6;
  Write(dir() / "c.ini", cedarImage);
  const RunResult longLayout = Zepbc({"settings", "show", File("c.ini")});
  ASSERT_EQ(longLayout.status, 0) << longLayout.err;
  EXPECT_TRUE(Contains(longLayout.out,
                       "Reader type 6 is not 1, 2 or 3: the reader type, the file-space flag and the barcode bytes "
                       "are not read; defaults are shown\n"))
      << longLayout.out;

  // The same settings with a known reader type must not bring up the note.
  Write(dir() / "good.ini", EncodeSettingsFile(cedar));
  EXPECT_FALSE(Contains(Zepbc({"settings", "show", File("good.ini")}).out, "is not 1, 2 or 3"));
}

// A file of full Cedar size whose first byte is an older model's code. Showing it is no error, so
// the status stays 0 and the output names the code.
TEST_F(SettingsCommand, ShowOfAnOlderModelsFileSaysATargetMustBeChosen) {
  Image image(256, 0);
  image[0] = 3;
  Write(dir() / "old.ini", image);
  const RunResult result = Zepbc({"settings", "show", File("old.ini")});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(Contains(result.out, "code 3 of an older model")) << result.out;
}

TEST_F(SettingsCommand, BadFilesExitWithTwoAndOneLine) {
  const RunResult missing = Zepbc({"settings", "show", File("none.ini")});
  ExpectOneLineError(missing);
  EXPECT_TRUE(Contains(missing.err, "Can't open the settings file " + File("none.ini")));

  Write(dir() / "short.ini", PatternImage(82));
  const RunResult tooShort = Zepbc({"settings", "show", File("short.ini")});
  ExpectOneLineError(tooShort);
  EXPECT_TRUE(Contains(tooShort.err, "Can't open the settings file"));

  std::filesystem::create_directory(dir() / "dir.ini");
  ExpectOneLineError(Zepbc({"settings", "show", File("dir.ini")}));

  // The directory "gone" does not exist, and init does not create it.
  const RunResult unwritable = Zepbc({"settings", "init", File("gone/x.ini")});
  ExpectOneLineError(unwritable);
  EXPECT_TRUE(Contains(unwritable.err, "Can't create the file " + File("gone/x.ini")));
}

TEST_F(SettingsCommand, UsageErrorsExitWithTwoAndOneLine) {
  // Some of these are wrong only in context. Reader type 3 is valid in a file but not accepted by
  // init, and Alder and reader 2 are each accepted elsewhere but not together.
  const std::vector<std::vector<std::string>> cases = {
      {"settings"},
      {"settings", "edit", "a.ini"},
      {"settings", "show"},
      {"settings", "show", "a.ini", "b.ini"},
      {"settings", "init"},
      {"settings", "init", "--target"},
      {"settings", "init", "--target", "oak", "a.ini"},
      {"settings", "init", "--reader", "3", "a.ini"},
      {"settings", "init", "--target", "alder", "--reader", "2", "a.ini"},
      {"settings", "init", "--force", "a.ini"},
      {"settings", "init", "a.ini", "b.ini"},
  };
  for (const auto& args : cases) {
    const RunResult result = Zepbc(args);
    ExpectOneLineError(result);
    EXPECT_TRUE(Contains(result.err, "Usage: zepbc settings")) << result.err;
  }
  // The cases use bare relative names, so a file written in spite of the error would land in the
  // working directory. The check relies on no a.ini being there beforehand.
  EXPECT_FALSE(std::filesystem::exists("a.ini"));
}

}  // namespace
}  // namespace zepbc::settings
