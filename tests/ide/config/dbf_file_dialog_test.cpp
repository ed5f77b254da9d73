// The DBF file dialog: live checks and stores while typed, the key rows the index count
// enables, OK's normalisation and SD bits, and Cancel putting the records back.
#include "ide/dialogs/config/dbf_file_dialog.h"

#include <gtest/gtest.h>

#include "config/dialog_test_helpers.h"
#include "configure/config_images.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/choice_list.h"

namespace zepbc::ide {
namespace {

using settings::ProjectSettings;
using namespace dialog_testing;

constexpr int kFileList = 301;
constexpr int kSdBox = 101;
constexpr int kShareBox = 102;
constexpr int kRecordLength = 601;
constexpr int kIndexCount = 602;
// Offset and length ids alternate: row 1 has 603 and 604, row 5 has 611 and 612. Rows count from
// 1, while the keys array in the records counts from 0, so row 5 is keys[4].
constexpr int KeyOffset(int row) { return 603 + 2 * (row - 1); }  // index file row 1-5
constexpr int KeyLength(int row) { return KeyOffset(row) + 1; }

// The key rows enabled, as a string of '1' and '0' for index files 1-5.
std::string EnabledKeyRows(const QWidget& dialog) {
  std::string rows;
  for (int row = 1; row <= 5; ++row) {
    const bool offset = IsEnabled(dialog, KeyOffset(row));
    // The two fields of a row must be enabled together, so one character can stand for both. A
    // mismatch is reported with its row, and the string then follows the offset field.
    EXPECT_EQ(offset, IsEnabled(dialog, KeyLength(row))) << row;
    rows += offset ? '1' : '0';
  }
  return rows;
}

TEST(DbfFileDialog, ShowsFileOneWithTheTargetsLabels) {
  ProjectSettings settings;  // Birch
  // In this layout one byte holds both the index count and the SD choice: 0x82 is the SD bit 0x80
  // plus a count of 2. The count field must therefore show 2 with the SD box ticked.
  settings.dbf8[0] = {20, 0x82, {{{1, 4}, {5, 6}, {0, 0}}}};
  DbfFileDialog dialog(settings);
  EXPECT_EQ(dialog.objectName(), "DBFFileSettingDlg");
  EXPECT_EQ(dialog.windowTitle(), "Create DBF files");
  auto* files = Control<ChoiceList>(dialog, kFileList);
  EXPECT_EQ(files->count(), 5);
  EXPECT_EQ(files->currentText(), "#1");
  EXPECT_EQ(LabelOf(dialog, kRecordLength), "Record Length (0..250) :");
  EXPECT_EQ(LabelOf(dialog, kIndexCount), "Create Index file(s) (0..3) :");
  EXPECT_EQ(TextOf(dialog, kRecordLength), "20");
  EXPECT_EQ(TextOf(dialog, kIndexCount), "2");  // the SD bit is no part of the count
  EXPECT_EQ(TextOf(dialog, KeyOffset(2)), "5");
  EXPECT_EQ(EnabledKeyRows(dialog), "11000");
  EXPECT_TRUE(IsEnabled(dialog, kSdBox));
  EXPECT_TRUE(IsTicked(dialog, kSdBox));
  EXPECT_TRUE(IsTicked(dialog, kShareBox));

  // The labels are made for the target at construction, so a second dialog is opened to see
  // Cedar's limit of 5 in place of Birch's 3.
  settings.targetTerminal = settings::kCedar;
  DbfFileDialog cedar(settings);
  EXPECT_EQ(LabelOf(cedar, kIndexCount), "Create Index file(s) (0..5) :");
}

// The enabled rows are the stored count cut to the target's limit, so 4 on Birch gives three rows.
// A count above 5 or a record length of 0 gives none.
TEST(DbfFileDialog, StoredCountsEnableNoMoreRowsThanTheFormHolds) {
  struct Case {
    std::uint8_t recordLength;
    std::uint8_t count;
    bool countEnabled;
    const char* rows;
  };
  const Case cases[] = {
      {10, 4, true, "11100"},   // Birch holds three keys
      {10, 7, true, "00000"},   // a count above 5 comes only from foreign data
      {0, 3, false, "00000"},   // an unused file offers no keys
  };
  for (const Case& c : cases) {
    ProjectSettings settings;  // Birch
    settings.dbf8[0] = {c.recordLength, c.count, {}};
    DbfFileDialog dialog(settings);
    // The stored count is shown as it is, even above the limit: 4 stays 4 on Birch, although three
    // rows are enabled. Only typing cuts it down.
    EXPECT_EQ(TextOf(dialog, kIndexCount), QString::number(c.count));
    EXPECT_EQ(IsEnabled(dialog, kIndexCount), c.countEnabled) << int{c.count};
    EXPECT_EQ(EnabledKeyRows(dialog), c.rows) << int{c.count};
    dialog.reject();
    EXPECT_EQ(settings.dbf8[0].countAndSd, c.count);  // looking changed nothing
  }
}

// Typing a record length enables the key rows by the same rule as showing the file: a
// count above 5 (foreign data) offers none, whatever the record length becomes.
TEST(DbfFileDialog, TypedRecordLengthEnablesRowsLikeShowingTheFile) {
  struct Case {
    settings::TargetTerminal target;
    std::uint8_t count;
    const char* rows;
  };
  const Case cases[] = {
      {settings::kBirch, 2, "11000"},
      {settings::kBirch, 4, "11100"},
      {settings::kBirch, 7, "00000"},
      {settings::kCedar, 5, "11111"},
      {settings::kCedar, 6, "00000"},
  };
  for (const Case& c : cases) {
    ProjectSettings settings;
    settings.targetTerminal = c.target;
    settings.dbf8[0] = {0, c.count, {}};
    // Cedar reads its files from dbf17 and the other targets from dbf8. The count goes into both,
    // so each case finds it whichever layout its target uses.
    settings.dbf17[0] = {0, 0, c.count, {}, {}};
    DbfFileDialog dialog(settings);
    // The record length is still 0, so the file offers no keys yet; typing 20 below is what brings
    // the rows out.
    EXPECT_EQ(EnabledKeyRows(dialog), "00000") << int{c.count};
    TypeOver(dialog, kRecordLength, "20");
    EXPECT_TRUE(IsEnabled(dialog, kIndexCount)) << int{c.count};
    EXPECT_EQ(EnabledKeyRows(dialog), c.rows) << int{c.count};
    dialog.reject();
  }
}

TEST(DbfFileDialog, RecordLengthIsCheckedWhileTyped) {
  ProjectSettings settings;
  DbfFileDialog dialog(settings);
  EXPECT_FALSE(IsEnabled(dialog, kIndexCount));  // file 1 unused
  // A value above the limit is replaced in the field and in the record at once, without waiting
  // for OK: 400 becomes 250.
  TypeOver(dialog, kRecordLength, "400");
  EXPECT_EQ(TextOf(dialog, kRecordLength), "250");
  EXPECT_EQ(settings.dbf8[0].recordLength, 250);
  EXPECT_TRUE(IsEnabled(dialog, kIndexCount));

  // Text that is no number counts as 0, which makes the file unused again and disables the index
  // count and the key rows.
  TypeOver(dialog, kRecordLength, "x");
  EXPECT_EQ(TextOf(dialog, kRecordLength), "0");
  EXPECT_EQ(settings.dbf8[0].recordLength, 0);
  EXPECT_FALSE(IsEnabled(dialog, kIndexCount));
  EXPECT_EQ(EnabledKeyRows(dialog), "00000");
}

// A typed count is cut to the target's limit, unlike a stored one. Typing 6 on Cedar gives 5 and
// all five rows, while a stored 6 enables none.
TEST(DbfFileDialog, IndexCountAboveTheTargetsLimitShowsTheLimit) {
  struct Case {
    settings::TargetTerminal target;
    const char* typed;
    const char* shown;
    const char* rows;
  };
  const Case cases[] = {
      {settings::kBirch, "4", "3", "11100"},
      {settings::kAlder, "2", "2", "11000"},
      {settings::kCedar, "6", "5", "11111"},
      {settings::kCedar, "-", "0", "00000"},
  };
  for (const Case& c : cases) {
    ProjectSettings settings;
    settings.targetTerminal = c.target;
    // The index count can be edited only when the file has a record length, so both layouts get
    // one before the dialog opens.
    settings.dbf8[0].recordLength = 30;
    settings.dbf17[0].recordLength = 30;
    DbfFileDialog dialog(settings);
    TypeOver(dialog, kIndexCount, c.typed);
    EXPECT_EQ(TextOf(dialog, kIndexCount), c.shown) << c.typed;
    EXPECT_EQ(EnabledKeyRows(dialog), c.rows) << c.typed;
    // The SD bit is not set in these records, so the shared byte of the smaller layout can be
    // compared with the count directly.
    const unsigned stored = c.target == settings::kCedar ? settings.dbf17[0].indexCount : settings.dbf8[0].countAndSd;
    EXPECT_EQ(stored, std::stoul(c.shown)) << c.typed;
  }
}

TEST(DbfFileDialog, KeysAreClampedAndStoredIntoTheCurrentFile) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  settings.dbf17[2] = {0, 100, 5, {}, {}};
  DbfFileDialog dialog(settings);
  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(2);
  EXPECT_EQ(TextOf(dialog, kRecordLength), "100");
  EXPECT_EQ(EnabledKeyRows(dialog), "11111");
  // While typed, a key is held to 250 and not to the record length: 251 becomes 250 although the
  // record has 100 bytes. Fitting keys to the record is left to OK.
  TypeOver(dialog, KeyOffset(5), "251");
  TypeOver(dialog, KeyLength(5), "7");
  EXPECT_EQ(TextOf(dialog, KeyOffset(5)), "250");
  EXPECT_EQ(settings.dbf17[2].keys[4].offset, 250);
  EXPECT_EQ(settings.dbf17[2].keys[4].length, 7);
  // File 1 must stay untouched, which shows that the edits went to the file chosen in the list.
  EXPECT_EQ(settings.dbf17[0].keys[4].offset, 0);

  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(0);  // showing a file stores nothing
  EXPECT_EQ(TextOf(dialog, KeyOffset(5)), "0");
  EXPECT_EQ(EnabledKeyRows(dialog), "00000");
  EXPECT_EQ(settings.dbf17[2].keys[4].offset, 250);
}

TEST(DbfFileDialog, OkNormalisesTheKeys) {
  ProjectSettings settings;  // Birch
  DbfFileDialog dialog(settings);
  // Record length and count are typed first, because they enable the key fields filled in after
  // them.
  TypeOver(dialog, kRecordLength, "12");
  TypeOver(dialog, kIndexCount, "3");
  TypeOver(dialog, KeyOffset(1), "0");
  TypeOver(dialog, KeyLength(1), "0");
  TypeOver(dialog, KeyOffset(2), "10");
  TypeOver(dialog, KeyLength(2), "5");
  TypeOver(dialog, KeyOffset(3), "20");  // starts beyond the record
  TypeOver(dialog, KeyLength(3), "4");
  ClickOk(dialog);
  const settings::DbfLayout8& record = settings.dbf8[0];
  EXPECT_EQ(record.recordLength, 12);
  EXPECT_EQ(record.countAndSd, 3);
  // Offsets count from 1, so a key of 0 and 0 becomes offset 1 and length 1, the smallest key
  // there is.
  EXPECT_EQ(record.keys[0].offset, 1);
  EXPECT_EQ(record.keys[0].length, 1);
  EXPECT_EQ(record.keys[1].offset, 10);
  // A key starting at byte 10 of a 12-byte record has room for bytes 10 to 12, so its length of 5
  // is cut to 12 - 10 + 1 = 3.
  EXPECT_EQ(record.keys[1].length, 3);
  EXPECT_EQ(record.keys[2].offset, 12);  // the record's last byte, not a wrapped length
  EXPECT_EQ(record.keys[2].length, 1);
  EXPECT_TRUE(settings.settingsModified);
}

// Closing the window is Cancel: the edits that went straight into the records are undone.
TEST(DbfFileDialog, ClosingTheWindowPutsCedarRecordsBack) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  settings.dbf17[0] = {1, 30, 1, {{{2, 3}, {}, {}, {}, {}}}, {}};
  // The copy covers all the files, so the comparison at the end also catches a change to one that
  // was not edited.
  const auto before = settings.dbf17;
  DbfFileDialog dialog(settings);
  // QDialog turns a close into a reject only while it is visible, so without show() the closing
  // below would not reach the code that restores the records.
  dialog.show();
  TypeOver(dialog, kRecordLength, "7");
  TypeOver(dialog, KeyOffset(1), "9");
  Click(dialog, kSdBox);
  // The edit has already reached the record, so the comparison after closing tests a real restore
  // and not merely an edit that was never stored.
  EXPECT_EQ(settings.dbf17[0].recordLength, 7);
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  for (std::size_t f = 0; f < settings::kDbfFileCount; ++f) {
    EXPECT_EQ(ToImage(settings.dbf17[f]), ToImage(before[f])) << f;
  }
  EXPECT_FALSE(settings.settingsModified);
}

TEST(DbfFileDialog, OkPutsTheSdChoicesBackIntoTheCountBytes) {
  ProjectSettings settings;  // Birch
  // File 1 starts on the card, 0x81 being the SD bit plus one index, and file 4 starts off it with
  // 0x01. After one click on each, the two bytes must have changed places with their counts
  // intact.
  settings.dbf8[0] = {10, 0x81, {{{1, 2}, {}, {}}}};
  settings.dbf8[3] = {10, 0x01, {{{3, 4}, {}, {}}}};
  DbfFileDialog dialog(settings);
  Click(dialog, kSdBox);  // file 1 off the card
  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(3);
  EXPECT_FALSE(IsTicked(dialog, kSdBox));
  Click(dialog, kSdBox);  // file 4 on it
  Click(dialog, kShareBox);
  ClickOk(dialog);
  EXPECT_EQ(settings.dbf8[0].countAndSd, 0x01);
  EXPECT_EQ(settings.dbf8[3].countAndSd, 0x81);
  // The share box starts ticked with fresh settings, so the single click unticks it, and OK stores
  // that as a flag of 1.
  EXPECT_EQ(settings.barcode.FileSpaceFlag(), 1);
}

TEST(DbfFileDialog, CedarKeepsTheSdChoiceInItsOwnByte) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  // In Cedar's layout the first member is the SD choice and the index count stands apart, so no
  // bit has to be split off or put back.
  settings.dbf17[1] = {1, 10, 0, {}, {}};
  DbfFileDialog dialog(settings);
  EXPECT_FALSE(IsTicked(dialog, kSdBox));
  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(1);
  EXPECT_TRUE(IsTicked(dialog, kSdBox));
  Click(dialog, kSdBox);
  // The choice for file 2 has to survive the change to file 5, because OK writes the SD choices of
  // all the files and not just that of the one shown.
  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(4);
  Click(dialog, kSdBox);
  ClickOk(dialog);
  EXPECT_EQ(settings.dbf17[1].onSdCard, 0);
  EXPECT_EQ(settings.dbf17[4].onSdCard, 1);
  EXPECT_EQ(settings.dbf17[1].recordLength, 10);
}

TEST(DbfFileDialog, CancelPutsTheRecordsBackWithTheirSdBits) {
  ProjectSettings settings;  // Birch
  settings.dbf8[0] = {40, 0x82, {{{1, 5}, {6, 5}, {}}}};
  settings.dbf8[4] = {8, 0x80, {}};
  settings.transactionFiles.transactionSdMask = 0x09;
  // The copy has to be taken before the dialog is built, since the constructor already strips the
  // SD bits from the records: 0x82 becomes 0x02.
  const auto before = settings.dbf8;
  DbfFileDialog dialog(settings);
  EXPECT_EQ(settings.dbf8[0].countAndSd, 0x02);  // moved out while open
  TypeOver(dialog, kRecordLength, "0");
  Click(dialog, kSdBox);
  Control<ChoiceList>(dialog, kFileList)->setCurrentIndex(4);
  TypeOver(dialog, kRecordLength, "99");
  Click(dialog, kShareBox);
  ClickCancel(dialog);
  for (std::size_t f = 0; f < settings::kDbfFileCount; ++f) {
    EXPECT_EQ(ToImage(settings.dbf8[f]), ToImage(before[f])) << f;
  }
  // The transaction files have an SD mask of their own, which this dialog must leave alone. It
  // starts with bits set, so clearing it would be noticed as well as adding to it.
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0x09);
  EXPECT_EQ(settings.barcode.FileSpaceFlag(), 0);
  EXPECT_FALSE(settings.settingsModified);
}

// The SD box is disabled for Alder, but OK still puts back the bit taken out of the record, so a
// choice made for another target is not lost.
TEST(DbfFileDialog, AlderHasNoSdCardButKeepsStoredBits) {
  ProjectSettings settings;
  settings.targetTerminal = settings::kAlder;
  settings.dbf8[1] = {10, 0x80, {}};
  DbfFileDialog dialog(settings);
  EXPECT_FALSE(IsEnabled(dialog, kSdBox));
  ClickOk(dialog);
  EXPECT_EQ(settings.dbf8[1].countAndSd, 0x80);
}

}  // namespace
}  // namespace zepbc::ide
