/*
 * Checks the block of settings bytes built for sending, from settings in memory or from the .ini
 * file beside an object program. The two ways differ: the first places each field by target and
 * reader type and corrects DBF keys on the way, while the second copies the stored bytes as they
 * are. Length() is 100 for Birch and 256 for Cedar, whatever the size of the file. The buffer is
 * longer than that, so the tests also check that the bytes behind the block stay zero.
 */
#include "settings/settings_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace zepbc::settings {
namespace {

using testing::PatternImage;
using testing::TempDirTest;
using Image = std::vector<std::uint8_t>;

// Copies `count` bytes from offset `at` into an Image, so that arrays and vectors compare alike.
// The caller must keep at + count within the container.
template <typename Container>
Image Range(const Container& bytes, std::size_t at, std::size_t count) {
  return Image(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// Each barcode byte tells its block and index: 0x97 in a result is block2D[23], since 0x80 + 23 =
// 0x97. A byte put in the wrong place therefore shows up.
ProjectSettings WithBlocks(TargetTerminal target, barcode::ReaderType reader) {
  ProjectSettings settings;
  settings.targetTerminal = target;
  settings.barcode.readerType = reader;
  for (std::size_t i = 0; i < barcode::kBlock1DSize; ++i)
    settings.barcode.block1D[i] = static_cast<std::uint8_t>(0x10 + i);
  for (std::size_t i = 0; i < barcode::kBlock2DSize; ++i)
    settings.barcode.block2D[i] = static_cast<std::uint8_t>(0x80 + i);
  return settings;
}

TEST(SettingsBlock, BirchWith1DReaderSendsTheMasterCardIdAsStored) {
  ProjectSettings settings = WithBlocks(kBirch, 1);
  settings.masterCardId.SetText("777");
  // "777" ends with its terminator at index 3. The 'q' at index 5 must still arrive, at 57 + 5 =
  // 62, because all 20 bytes are copied and not just the text.
  settings.masterCardId.bytes[5] = 'q';  // after the terminator
  settings.transactionFiles.transactionSdMask = 0x11;
  const SettingsBlock block = BuildSettingsBlock(settings);
  EXPECT_EQ(block.Length(), 100u);
  EXPECT_EQ(Range(block.buffer, 33, 24), Range(settings.barcode.block1D, 0, 24));
  EXPECT_EQ(Range(block.buffer, 57, 20), Range(settings.masterCardId.bytes, 0, 20));
  EXPECT_EQ(block.buffer[62], 'q');
  EXPECT_EQ(block.buffer[99], 0x11);
  // The block carries no reader type and no second target byte.
  EXPECT_EQ(Range(block.buffer, 100, 158), Image(158, 0));
  EXPECT_EQ(Image(block.Bytes().begin(), block.Bytes().end()), Range(EncodeSettingsFile(settings), 0, 100));
}

// The 2D block's 44 bytes fill offsets 33 to 76 and so cover the place of the card ID at 57, where
// block2D[57 - 33 = 24] now stands.
TEST(SettingsBlock, BirchWith2DReaderHasNoMasterCardId) {
  ProjectSettings settings = WithBlocks(kBirch, 2);
  const SettingsBlock block = BuildSettingsBlock(settings);
  EXPECT_EQ(Range(block.buffer, 33, 44), Range(settings.barcode.block2D, 0, 44));
  EXPECT_EQ(Range(block.buffer, 57, 20), Range(settings.barcode.block2D, 24, 20));
}

// Both blocks hold nonzero bytes, so 44 zeros prove that neither was copied.
TEST(SettingsBlock, UnknownReaderTypeSendsNoBarcodeBytes) {
  ProjectSettings settings = WithBlocks(kBirch, 0);
  EXPECT_EQ(Range(BuildSettingsBlock(settings).buffer, 33, 44), Image(44, 0));
}

// On Cedar, byte 23 of the 2D block is set apart at offset 24. Bytes 0 to 22 end at offset 150,
// and byte 24 follows directly at 151, so the run closes at 170 with byte 43. With a 1D reader,
// byte 23 appears in both places.
TEST(SettingsBlock, CedarPlacesTheBarcodeBytesAndFlagByReaderType) {
  ProjectSettings twoD = WithBlocks(kCedar, 2);
  const SettingsBlock block2D = BuildSettingsBlock(twoD);
  EXPECT_EQ(block2D.Length(), 256u);
  EXPECT_EQ(block2D.buffer[1], 2);
  EXPECT_EQ(block2D.buffer[24], twoD.barcode.block2D[23]);
  EXPECT_EQ(block2D.buffer[150], twoD.barcode.block2D[22]);
  EXPECT_EQ(block2D.buffer[151], twoD.barcode.block2D[24]);
  EXPECT_EQ(block2D.buffer[170], twoD.barcode.block2D[43]);
  EXPECT_EQ(block2D.buffer[171], 0);

  ProjectSettings oneD = WithBlocks(kCedar, 1);
  const SettingsBlock block1D = BuildSettingsBlock(oneD);
  EXPECT_EQ(block1D.buffer[151], oneD.barcode.block1D[23]);
  EXPECT_EQ(block1D.buffer[24], oneD.barcode.block1D[23]);
}

TEST(SettingsBlock, CedarSendsOnlyFiveRfidBytes) {
  ProjectSettings settings = WithBlocks(kCedar, 1);
  settings.rfid = {1, 2, 3, 4, 5, {6, 7, 8}};
  const SettingsBlock block = BuildSettingsBlock(settings);
  EXPECT_EQ(Range(block.buffer, 188, 8), (Image{1, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ(EncodeSettingsFile(settings)[193], 6);  // the file keeps them
}

TEST(SettingsBlock, NormalisesTheProgramsDbfSettings) {
  ProjectSettings birch;
  // Key offsets count from 1: in a record of 20 bytes, a key at 19 has room for 20 - 19 + 1 = 2
  // bytes, so its length of 9 becomes 2. The count is 2, so the third key is sent as zeros.
  birch.dbf8[1] = DbfLayout8{20, 2, {{{1, 4}, {19, 9}, {5, 5}}}};
  const SettingsBlock block = BuildSettingsBlock(birch);
  EXPECT_EQ(Range(block.buffer, 17, 8), (Image{20, 2, 1, 4, 19, 2, 0, 0}));
  // The correction is made in the caller's settings too, not just in the block.
  EXPECT_EQ(birch.dbf8[1].keys[1].length, 2);

  ProjectSettings cedar;
  cedar.targetTerminal = kCedar;
  cedar.dbf17[0] = DbfLayout17{0, 20, 2, {{{1, 4}, {19, 9}, {}, {}, {}}}, {}};
  const SettingsBlock cedarBlock = BuildSettingsBlock(cedar);
  // The layout starts at 40 with three bytes before its keys; three more (offset and length of key
  // 1, offset of key 2) lead to the length of key 2.
  EXPECT_EQ(cedarBlock.buffer[40 + 3 + 3], 2);
  EXPECT_EQ(cedar.dbf17[0].keys[1].length, 2);
}

class SettingsBlockFromFileTest : public TempDirTest {};

TEST_F(SettingsBlockFromFileTest, SendsTheFilesBytesAsStored) {
  std::filesystem::create_directory(dir() / "v1.2");
  const auto object = dir() / "v1.2" / "SCAN.zep";
  Image file = PatternImage(102);
  file[0] = kBirch;
  // Building from memory would correct such a value; building from a file must pass it on, or the
  // block would differ from what was stored.
  file[10] = 0x83;  // a count no normalisation would keep
  Write(dir() / "v1.2" / "SCAN.ini", file);
  const base::Result<SettingsBlock> result = BuildSettingsBlock(object);
  ASSERT_TRUE(result.ok()) << result.message();
  EXPECT_EQ(result->Length(), 100u);
  EXPECT_EQ(Image(result->Bytes().begin(), result->Bytes().end()), Range(file, 0, 100));
  EXPECT_EQ(result->buffer[100], 0);
  EXPECT_EQ(result->buffer[101], 0);
}

// 83 bytes are accepted and 82 are not, as the last test shows. The block keeps its full length of
// 100, with 100 - 83 = 17 zeros at the end.
TEST_F(SettingsBlockFromFileTest, ShortFileLeavesTheRestZero) {
  Image file = PatternImage(83);
  file[0] = kBirch;
  Write(dir() / "A.ini", file);
  const base::Result<SettingsBlock> result = BuildSettingsBlock(dir() / "A.zep");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->Length(), 100u);
  EXPECT_EQ(Range(result->buffer, 0, 83), file);
  EXPECT_EQ(Range(result->buffer, 83, 17), Image(17, 0));
}

TEST_F(SettingsBlockFromFileTest, CedarFileSends256BytesAndNoMore) {
  // 44 bytes more than the block takes; the surplus must not run on into the buffer behind it.
  Image file = PatternImage(300);
  file[0] = kCedar;
  Write(dir() / "A.ini", file);
  const base::Result<SettingsBlock> result = BuildSettingsBlock(dir() / "A.zep");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->Length(), 256u);
  EXPECT_EQ(Range(result->buffer, 0, 256), Range(file, 0, 256));
  EXPECT_EQ(result->buffer[256], 0);
  EXPECT_EQ(result->buffer[257], 0);
}

// A missing, a short and an unreadable file all give the same message, so a caller cannot tell
// them apart by it.
TEST_F(SettingsBlockFromFileTest, MissingUnreadableOrTooShortFileCannotBeSent) {
  const base::Result<SettingsBlock> none = BuildSettingsBlock(dir() / "none.zep");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.message(), "Can't open the ini file!");
  Write(dir() / "short.ini", PatternImage(82));
  const base::Result<SettingsBlock> tooShort = BuildSettingsBlock(dir() / "short.zep");
  ASSERT_FALSE(tooShort.ok());
  EXPECT_EQ(tooShort.message(), "Can't open the ini file!");
  std::filesystem::create_directory(dir() / "dir.ini");
  const base::Result<SettingsBlock> unreadable = BuildSettingsBlock(dir() / "dir.zep");
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.message(), "Can't open the ini file!");
}

}  // namespace
}  // namespace zepbc::settings
