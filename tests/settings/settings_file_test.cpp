/*
 * Checks, byte by byte, how project settings become a 102-byte image for Birch and Alder or a
 * 256-byte image for Cedar, and how files of many sizes turn back into settings. Most encoding
 * tests start from DistinctSettings, whose values differ from field to field, so a misplaced byte
 * shows up in a Slice comparison. Reading tests overwrite the deciding bytes of a patterned image,
 * such as target and reader type, and compare fields with raw offsets. Later fixtures work in a
 * temporary directory and cover loading, writing, the IDE state file and the target look-up for a
 * program. ReadProgramSettings leaves fields alone when a file does not supply them, whereas
 * LoadIdeState puts defaults in their place, so similar inputs have different expected results in
 * the two groups.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "common/file_size_limit.h"
#include "support/temp_dir.h"

namespace zepbc::settings {
namespace {

using testing::PatternImage;
using testing::TempDirTest;
using Image = std::vector<std::uint8_t>;

// Does no bounds check: at + count must stay within the image. The encoding tests that slice up to
// the end of a layout therefore assert the image size first.
Image Slice(const Image& image, std::size_t at, std::size_t count) {
  return Image(image.begin() + static_cast<std::ptrdiff_t>(at),
               image.begin() + static_cast<std::ptrdiff_t>(at + count));
}
// Copies a run out of a byte container so that it can be compared with a Slice of a file image.
// With the default count it runs to the end of the container.
template <typename Container>
Image ToImage(const Container& bytes, std::size_t at = 0, std::size_t count = SIZE_MAX) {
  // Clips count to what is left after at. The subtraction is unsigned, so at must not exceed the
  // container's size, or the difference would wrap to a huge number.
  count = std::min(count, bytes.size() - at);
  return Image(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// Settings in which every field holds a value of its own.
ProjectSettings DistinctSettings(TargetTerminal target, barcode::ReaderType reader) {
  ProjectSettings settings;
  settings.targetTerminal = target;
  // The two ports share no value at the same index, so swapping them in a layout changes the
  // bytes.
  settings.primaryPort = {4, 0, 2, 1};
  settings.secondaryPort = {3, 1, 1, 2};
  settings.masterCardId.SetText("ID42");
  settings.masterCardId.bytes[10] = 'z';  // after the terminator: carried as stored
  settings.transactionFiles.fixedLengths = {11, 12, 13, 14, 15, 16};
  settings.transactionFiles.transactionSdMask = 0x21;
  for (std::size_t i = 0; i < kTransactionFileCount; ++i) {
    // Gives pairs {0, 40}, {1, 41}, {0, 42} and so on: the first byte alternates and the second
    // identifies the pair.
    settings.transactionFiles.cedarPairs[i] = {static_cast<std::uint8_t>(i & 1), static_cast<std::uint8_t>(40 + i)};
  }
  for (std::size_t i = 0; i < kDbfFileCount; ++i) {
    const auto n = static_cast<std::uint8_t>(i);
    // The record number goes into both the record length and the first key, so record 2 encodes as
    // 52, 0x81, 3, 2 and then zeros. A record written to the wrong slot differs in two places.
    settings.dbf8[i] = DbfLayout8{static_cast<std::uint8_t>(50 + n),
                                  static_cast<std::uint8_t>(0x81),
                                  {{{static_cast<std::uint8_t>(1 + n), 2}, {}, {}}}};
    // Encodes to 17 bytes: three leading bytes, five key pairs and four reserved bytes. Record 4
    // becomes 1, 64, 2, 6, 3, 5, 4 and ten zeros.
    settings.dbf17[i] = DbfLayout17{
        1, static_cast<std::uint8_t>(60 + n), 2, {{{static_cast<std::uint8_t>(2 + n), 3}, {5, 4}, {}, {}, {}}}, {}};
  }
  // The 1D block runs from 0x10 to 0x27 and the 2D block from 0x80 to 0xAB. The ranges do not
  // overlap, so bytes taken from the wrong block are recognisable.
  for (std::size_t i = 0; i < barcode::kBlock1DSize; ++i)
    settings.barcode.block1D[i] = static_cast<std::uint8_t>(0x10 + i);
  for (std::size_t i = 0; i < barcode::kBlock2DSize; ++i)
    settings.barcode.block2D[i] = static_cast<std::uint8_t>(0x80 + i);
  settings.barcode.readerType = reader;
  settings.rfid = {0x3F, 0x05, 7, 8, 9, {1, 2, 3}};
  return settings;
}

// The start-up settings byte for byte, as Save writes them for Birch and for Cedar.
TEST(EncodeSettingsFile, DefaultsByteForByte) {
  // Starts from zeros, so the offsets not set below are also expected to be 0. The 24-byte barcode
  // block fills 33-56 and the card text starts right behind it at 57.
  Image birch(102, 0);
  birch[0] = kBirch;
  birch[2] = 1;  // primary port: 115200 baud, 8 data bits, no parity, no flow control
  birch[6] = 1;  // secondary port likewise
  std::copy(barcode::kDefault1DBlock.begin(), barcode::kDefault1DBlock.end(), birch.begin() + 33);
  const std::string_view card = "5081726394";
  std::copy(card.begin(), card.end(), birch.begin() + 57);
  birch[100] = 1;
  birch[101] = kBirch;
  EXPECT_EQ(EncodeSettingsFile(ProjectSettings{}), birch);

  // The long layout puts the reader type at byte 1 and the port at 4-7, so the data bits index of
  // 1 lands at byte 5. The card text and the second port have no place here.
  Image cedar(256, 0);
  cedar[0] = kCedar;
  cedar[1] = 1;
  cedar[5] = 1;
  std::copy(barcode::kDefault1DBlock.begin(), barcode::kDefault1DBlock.end(), cedar.begin() + 128);
  ProjectSettings settings;
  ApplyTargetChoice(settings, kCedar);
  EXPECT_EQ(EncodeSettingsFile(settings), cedar);
}

// Walks the short layout from front to back. DBF records 0-2 sit at 9, 17 and 25, while records 3
// and 4 come after the fixed lengths, at 83 and 91. The target is stored twice, at bytes 0 and
// 101.
TEST(EncodeSettingsFile, BirchWith1DReaderIsTheShortLayout) {
  const ProjectSettings settings = DistinctSettings(kBirch, barcode::kReader1DLaser);
  const Image image = EncodeSettingsFile(settings);
  ASSERT_EQ(image.size(), 102u);
  EXPECT_EQ(image[0], kBirch);
  EXPECT_EQ(Slice(image, 1, 8), (Image{4, 0, 2, 1, 3, 1, 1, 2}));
  EXPECT_EQ(Slice(image, 9, 8), (Image{50, 0x81, 1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 25, 8), (Image{52, 0x81, 3, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 33, 24), ToImage(settings.barcode.block1D));
  // Only the first 20 bytes of the card ID are stored, and they are taken raw: the 'z' placed
  // behind the terminator at index 10 must appear in the image.
  EXPECT_EQ(Slice(image, 57, 20), ToImage(settings.masterCardId.bytes, 0, 20));
  EXPECT_EQ(Slice(image, 77, 6), (Image{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(Slice(image, 83, 8), (Image{53, 0x81, 4, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 91, 8), (Image{54, 0x81, 5, 2, 0, 0, 0, 0}));
  EXPECT_EQ(image[99], 0x21);
  EXPECT_EQ(image[100], 1);
  EXPECT_EQ(image[101], kBirch);
}

TEST(EncodeSettingsFile, AlderWith2DReaderPutsTheWholeBlockAt33) {
  const ProjectSettings settings = DistinctSettings(kAlder, barcode::kReader2DBasic);
  const Image image = EncodeSettingsFile(settings);
  ASSERT_EQ(image.size(), 102u);
  // The 44 bytes of the 2D block cover 33-76 and so take over 57-76, where the card ID goes with a
  // 1D reader. With a 2D reader the short layout has no room for the ID.
  EXPECT_EQ(Slice(image, 33, 44), ToImage(settings.barcode.block2D));
  EXPECT_EQ(image[100], 3);
  EXPECT_EQ(image[101], kAlder);
}

TEST(EncodeSettingsFile, CedarWith2DReaderIsTheLongLayout) {
  const ProjectSettings settings = DistinctSettings(kCedar, barcode::kReader2D);
  const Image image = EncodeSettingsFile(settings);
  ASSERT_EQ(image.size(), 256u);
  const auto& block = settings.barcode.block2D;
  EXPECT_EQ(image[0], kCedar);
  EXPECT_EQ(image[1], 2);
  EXPECT_EQ(Slice(image, 4, 4), (Image{4, 0, 2, 1}));
  // Index 23 of the block is stored apart from the rest, at byte 24. Here that is 0x80 + 23 =
  // 0x97.
  EXPECT_EQ(image[24], block[23]);
  EXPECT_EQ(Slice(image, 28, 4), (Image{0, 40, 1, 41}));
  EXPECT_EQ(Slice(image, 40, 17), (Image{1, 60, 2, 2, 3, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Record 4 starts at 40 + 4 * 17 = 108 and ends at 124.
  EXPECT_EQ(Slice(image, 108, 17), (Image{1, 64, 2, 6, 3, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 128, 23), ToImage(block, 0, 23));
  // The block is split around index 23: indexes 0-22 go to 128-150, and index 24 follows directly
  // at 151. Copying the block in one piece would shift the second half by one byte.
  EXPECT_EQ(Slice(image, 151, 20), ToImage(block, 24, 20));
  EXPECT_EQ(Slice(image, 188, 8), (Image{0x3F, 0x05, 7, 8, 9, 1, 2, 3}));
  // Everything the layout marks 0, including the Alder/Birch fields it does not carry.
  for (auto [at, count] :
       std::vector<std::pair<std::size_t, std::size_t>>{{2, 2}, {8, 16}, {25, 3}, {125, 3}, {171, 17}, {196, 60}}) {
    // Each pair is an offset and a length; {8, 16}, for example, covers 8-23, up to the flag at
    // 24. DistinctSettings fills the second port and the card ID with nonzero values, so writing
    // them into a gap would fail here.
    EXPECT_EQ(Slice(image, at, count), Image(count, 0)) << "at " << at;
  }
}

// A 1D block is written whole at 128-151, so its index 23 appears twice: at 128 + 23 = 151 and
// again at 24. Setting the same index of the 2D block to 0 shows which block the flag at 24 came
// from.
TEST(EncodeSettingsFile, CedarWith1DReaderTakesTheFlagFromThe1DBlock) {
  ProjectSettings settings = DistinctSettings(kCedar, barcode::kReader1DLaser);
  settings.barcode.block1D[23] = 1;
  settings.barcode.block2D[23] = 0;
  const Image image = EncodeSettingsFile(settings);
  EXPECT_EQ(Slice(image, 128, 24), ToImage(settings.barcode.block1D));
  EXPECT_EQ(image[24], 1);
  EXPECT_EQ(image[151], 1);
  EXPECT_EQ(Slice(image, 152, 36), Image(36, 0));
}

// Encoding adjusts the keys of a DBF record: the first key {0, 0} is written as {1, 1}, and the
// second key {4, 4} is written as zeros. The image can therefore differ from the fields held in
// memory.
TEST(EncodeSettingsFile, WritesTheDbfRecordsNormalized) {
  ProjectSettings settings;
  settings.dbf8[0] = DbfLayout8{10, 0x81, {{{0, 0}, {4, 4}, {}}}};
  const Image image = EncodeSettingsFile(settings);
  EXPECT_EQ(Slice(image, 9, 8), (Image{10, 0x81, 1, 1, 0, 0, 0, 0}));
}

// Reader type 7 selects neither block, so 33-76 stay zero, including the part that would hold the
// card ID. The type itself is still written unchanged at byte 100.
TEST(EncodeSettingsFile, UnknownReaderTypeStillWritesEverythingElse) {
  ProjectSettings settings = DistinctSettings(kBirch, 7);
  const Image image = EncodeSettingsFile(settings);
  ASSERT_EQ(image.size(), 102u);
  EXPECT_EQ(Slice(image, 33, 44), Image(44, 0));
  EXPECT_EQ(image[100], 7);
  EXPECT_EQ(Slice(image, 77, 6), (Image{11, 12, 13, 14, 15, 16}));
}

// ---- reading program settings files ----

TEST(ReadProgramSettings, Cedar2DFileFillsBothHalvesAndTheFlag) {
  Image image = PatternImage(256);
  image[0] = kCedar;
  image[1] = 2;
  image[24] = 1;
  ProjectSettings settings;
  // A copy taken before reading is the reference for what must stay: the inactive 1D block and the
  // fields that the long layout has no bytes for.
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_EQ(settings.barcode.readerType, 2);
  const auto& block = settings.barcode.block2D;
  EXPECT_EQ(ToImage(block, 0, 23), Slice(image, 128, 23));
  EXPECT_EQ(block[23], 1);
  EXPECT_EQ(ToImage(block, 24, 20), Slice(image, 151, 20));
  EXPECT_EQ(settings.barcode.block1D, before.barcode.block1D);
  EXPECT_EQ(settings.primaryPort.baudIndex, image[4]);
  EXPECT_EQ(settings.primaryPort.flowControlIndex, image[7]);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[0].onSdCard, image[28]);
  EXPECT_EQ(settings.transactionFiles.cedarPairs[5].fixedLength, image[39]);
  EXPECT_EQ(settings.dbf17[0].onSdCard, image[40]);
  // Record 4 starts at 108; after three leading bytes and four key pairs, keys[4] sits at offsets
  // 11 and 12, so its length is byte 120. The last reserved byte, at offset 16, is byte 124.
  EXPECT_EQ(settings.dbf17[4].keys[4].length, image[40 + 4 * 17 + 12]);
  EXPECT_EQ(settings.dbf17[4].reserved[3], image[124]);
  EXPECT_EQ(settings.rfid.readTagTypes, image[188]);
  EXPECT_EQ(settings.rfid.readMaxLength, image[192]);
  EXPECT_EQ(settings.rfid.reserved[2], image[195]);
  // Fields the LongLayout does not carry keep their values.
  EXPECT_EQ(settings.secondaryPort.baudIndex, before.secondaryPort.baudIndex);
  EXPECT_EQ(settings.masterCardId.bytes, before.masterCardId.bytes);
  EXPECT_EQ(settings.transactionFiles.fixedLengths, before.transactionFiles.fixedLengths);
  EXPECT_EQ(settings.dbf8[0].recordLength, before.dbf8[0].recordLength);
}

// The encoder writes the same flag at 24 and 151, but a file may hold two different values. With 0
// at 24 and 0x77 at 151 the result must be 0.
TEST(ReadProgramSettings, Cedar1DFlagAt24WinsOverByte151) {
  Image image = PatternImage(256);
  image[0] = kCedar;
  image[1] = 1;
  image[24] = 0;
  image[151] = 0x77;
  ProjectSettings settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(ToImage(settings.barcode.block1D, 0, 23), Slice(image, 128, 23));
  EXPECT_EQ(settings.barcode.block1D[23], 0);
}

// In the long layout an unknown reader type blocks only the barcode part: the type and both blocks
// keep their values, while the DBF and RFID fields are still read. The short layout behaves
// differently, as a later test shows.
TEST(ReadProgramSettings, CedarFileWithUnknownReaderTypeReadsTheRest) {
  Image image = PatternImage(256);
  image[0] = kCedar;
  image[1] = 6;
  ProjectSettings settings;
  settings.barcode.readerType = 2;
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.barcode.readerType, 2);
  EXPECT_EQ(settings.barcode.block1D, before.barcode.block1D);
  EXPECT_EQ(settings.barcode.block2D, before.barcode.block2D);
  EXPECT_EQ(settings.rfid.readTagTypes, image[188]);
  EXPECT_EQ(settings.dbf17[0].recordLength, image[41]);
}

TEST(ReadProgramSettings, ShortLayoutWith1DReaderRestoresTheMasterCardId) {
  Image image = PatternImage(102);
  image[100] = 1;
  image[101] = kBirch;
  ProjectSettings settings;
  // Starts from a different type, so that the expected 1 can only come from byte 100 of the file.
  settings.barcode.readerType = 2;
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  EXPECT_EQ(settings.barcode.readerType, 1);
  EXPECT_EQ(ToImage(settings.barcode.block1D), Slice(image, 33, 24));
  EXPECT_EQ(ToImage(settings.masterCardId.bytes, 0, 20), Slice(image, 57, 20));
  // The file supplies exactly 20 bytes for the card ID, so the byte behind them must be 0 to end
  // the text even when the 20 stored bytes contain no terminator.
  EXPECT_EQ(settings.masterCardId.bytes[20], 0);
  EXPECT_EQ(settings.barcode.block2D, before.barcode.block2D);
  EXPECT_EQ(settings.secondaryPort.flowControlIndex, image[8]);
  // Record 2 starts at 25 and its last key length is at offset 7, so it reads byte 32. Record 4
  // starts at 91, which gives byte 98 below.
  EXPECT_EQ(settings.dbf8[2].keys[2].length, image[32]);
  EXPECT_EQ(settings.transactionFiles.fixedLengths[5], image[82]);
  EXPECT_EQ(settings.dbf8[4].keys[2].length, image[98]);
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, image[99]);
}

// Bytes 57-76 belong to the 2D block in this form. Reading them as a card ID would replace the
// stored ID with barcode settings.
TEST(ReadProgramSettings, ShortLayoutWith2DReaderLeavesTheMasterCardId) {
  Image image = PatternImage(102);
  image[100] = 2;
  image[101] = kAlder;
  ProjectSettings settings;
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kAlder);
  EXPECT_EQ(settings.barcode.readerType, 2);
  EXPECT_EQ(ToImage(settings.barcode.block2D), Slice(image, 33, 44));
  EXPECT_EQ(settings.masterCardId.bytes, before.masterCardId.bytes);
  EXPECT_EQ(settings.barcode.block1D, before.barcode.block1D);
}

// The reader type decides what 33-76 mean. With an unknown type, reading stops after the target,
// even for ports and DBF records whose place does not depend on it, and the status is still
// kApplied.
TEST(ReadProgramSettings, ShortLayoutWithUnknownReaderTypeReadsOnlyTheTarget) {
  Image image = PatternImage(102);
  image[100] = 9;
  image[101] = kAlder;
  ProjectSettings settings;
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kAlder);
  EXPECT_EQ(settings.barcode.readerType, before.barcode.readerType);
  EXPECT_EQ(settings.primaryPort.baudIndex, before.primaryPort.baudIndex);
  EXPECT_EQ(settings.dbf8[0].recordLength, before.dbf8[0].recordLength);
}

// From 102 to 109 bytes the target stays at byte 101. The kCedar in the last byte, 104, must be
// ignored; the last byte counts only from 110 bytes on.
TEST(ReadProgramSettings, ExtendedShortLayoutTakesItsTargetFromByte101) {
  Image image = PatternImage(105);
  image[100] = 1;
  image[101] = kBirch;
  image[104] = kCedar;
  ProjectSettings settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  EXPECT_EQ(ToImage(settings.barcode.block1D), Slice(image, 33, 24));
}

// Where the target comes from at each size boundary: every candidate byte holds a different
// model, so reading the wrong one shows.
TEST(ReadProgramSettings, TargetByteBySize) {
  struct Case {
    std::size_t size;
    TargetTerminal expected;
  };
  // Up to 101 bytes no target is read and Birch is assumed; 102-109 use byte 101, 110-255 the last
  // byte, and 256 or more use byte 0. The sizes listed lie on both sides of these limits.
  for (const Case c : {Case{83, kBirch}, Case{100, kBirch}, Case{101, kBirch}, Case{102, kAlder}, Case{109, kAlder},
                       Case{110, kCedar}, Case{255, kCedar}, Case{256, kBirch}, Case{300, kBirch}}) {
    Image image(c.size, 0);
    // Below 256 bytes, byte 0 holds 3, which is none of the expected models, so a reader that
    // looked there would fail the comparison.
    image[0] = c.size >= 256 ? kBirch : 3;
    // Byte 100 is also the reader type of a 101-109-byte file: unknown, so nothing more is read.
    if (c.size > 100) image[100] = kAlder;
    if (c.size > 101) image[101] = kAlder;
    if (c.size > 102) image.back() = kCedar;
    EXPECT_EQ(TargetCodeOf(image), c.expected) << c.size;
    ProjectSettings settings;
    // A new ProjectSettings already has kBirch as its target. Starting from 0 makes a missing
    // assignment visible in the cases that expect kBirch.
    settings.targetTerminal = TargetTerminal{0};
    ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied) << c.size;
    EXPECT_EQ(settings.targetTerminal, c.expected) << c.size;
  }
}

// At this size byte 100 is the last one: there is a reader type but no target byte behind it. The
// target is therefore Birch, while the type still selects the 2D block at 33.
TEST(ReadProgramSettings, OneHundredAndOneBytesCarryTheReaderType) {
  Image image = PatternImage(101);
  image[100] = 2;
  ProjectSettings settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  EXPECT_EQ(settings.barcode.readerType, 2);
  EXPECT_EQ(ToImage(settings.barcode.block2D), Slice(image, 33, 44));
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, image[99]);
}

// Files without a reader type byte are read as if they had a 1D reader. 83 bytes is the smallest
// accepted size, because the last fixed length is at byte 82.
TEST(ReadProgramSettings, OlderFormsBySize) {
  struct Case {
    std::size_t size;
    bool readsTail;  // DBF files 4 and 5 and TransactionSdMask
  };
  // The tail at 83-99 is read as a unit, from 100 bytes on. A 99-byte file already holds both DBF
  // records, at 83-98, but lacks the mask at 99, so none of the tail is taken.
  for (const Case c : {Case{83, false}, Case{90, false}, Case{99, false}, Case{100, true}, Case{110, true}}) {
    Image image = PatternImage(c.size);
    image[0] = kAlder;  // ignored: these forms are taken as Birch
    // From 110 bytes on the last byte is the target, so it must name a known model. Otherwise the
    // result would be kNeedsTarget and nothing would be read.
    if (c.size >= 110) image.back() = kBirch;
    ProjectSettings settings;
    settings.barcode.readerType = 2;
    const ProjectSettings before = settings;
    ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kApplied) << c.size;
    EXPECT_EQ(settings.targetTerminal, kBirch) << c.size;
    EXPECT_EQ(settings.barcode.readerType, 1) << c.size;
    EXPECT_EQ(settings.primaryPort.baudIndex, image[1]) << c.size;
    EXPECT_EQ(ToImage(settings.barcode.block1D), Slice(image, 33, 24)) << c.size;
    EXPECT_EQ(ToImage(settings.masterCardId.bytes, 0, 20), Slice(image, 57, 20)) << c.size;
    EXPECT_EQ(settings.transactionFiles.fixedLengths[5], image[82]) << c.size;
    EXPECT_EQ(settings.barcode.block2D, before.barcode.block2D) << c.size;
    if (c.readsTail) {
      EXPECT_EQ(settings.dbf8[3].recordLength, image[83]) << c.size;
      EXPECT_EQ(settings.transactionFiles.transactionSdMask, image[99]) << c.size;
    } else {
      EXPECT_EQ(settings.dbf8[3].recordLength, before.dbf8[3].recordLength) << c.size;
      EXPECT_EQ(settings.transactionFiles.transactionSdMask, before.transactionFiles.transactionSdMask) << c.size;
    }
  }
}

TEST(ReadProgramSettings, EightyTwoBytesIsTooShortAndChangesNothing) {
  Image image = PatternImage(82);
  ProjectSettings settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kTooShort);
  // Comparing encoded images checks in one step the fields that the Birch layout carries.
  EXPECT_EQ(EncodeSettingsFile(settings), EncodeSettingsFile(ProjectSettings{}));
}

TEST(ReadProgramSettings, OldTargetAsksForANewOneThenReadsForTheChoice) {
  Image image = PatternImage(150);
  image[1] = 2;
  image[24] = 1;
  // At 150 bytes the target is the last byte, and 3 is a code that needs a new choice. Bytes 1 and
  // 24 matter only later, when they are read as the reader type and flag of a long layout.
  image.back() = 3;
  ProjectSettings settings;
  settings.barcode.block2D.fill(0);
  const ProjectSettings before = settings;
  ASSERT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kNeedsTarget);
  // kNeedsTarget must leave the settings as they were, so that the caller can ask for a model
  // first, or give up without having lost anything.
  EXPECT_EQ(EncodeSettingsFile(settings), EncodeSettingsFile(before));

  // "Cedar" chosen: the file is read as a LongLayout from offset 1, field by field as far as it goes.
  ApplyTargetChoice(settings, kCedar);
  // Takes no target argument: the model has to be in the settings already, which is why
  // ApplyTargetChoice comes first.
  ReadWithChosenTarget(image, settings);
  EXPECT_TRUE(settings.settingsModified);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_EQ(settings.barcode.readerType, 2);
  EXPECT_EQ(settings.primaryPort.parityIndex, image[6]);
  EXPECT_EQ(settings.dbf17[4].recordLength, image[40 + 4 * 17 + 1]);
  EXPECT_EQ(settings.barcode.block2D[23], 1);
  // Barcode bytes 128-150 and the RFID settings lie beyond the file: the reset values stay.
  EXPECT_EQ(ToImage(settings.barcode.block2D, 0, 23), ToImage(barcode::kDefault2DBlock, 0, 23));
  EXPECT_EQ(settings.rfid.readTagTypes, 0);
}

// The sizes cover the three places a target is read from: byte 101, the last byte and byte 0. All
// of them hold 0 here, and the target already in the settings must survive.
TEST(ReadProgramSettings, UnknownTargetsOfEveryLengthAskForANewOne) {
  for (std::size_t size : {102u, 109u, 200u, 256u, 300u}) {
    Image image(size, 0);
    ProjectSettings settings;
    EXPECT_EQ(ReadProgramSettings(image, settings), ProgramSettingsStatus::kNeedsTarget) << size;
    EXPECT_EQ(settings.targetTerminal, kBirch);
  }
}

TEST(ReadProgramSettings, WhatSaveWritesReadsBackUnchanged) {
  for (auto [target, reader] : std::vector<std::pair<TargetTerminal, barcode::ReaderType>>{
           {kBirch, 1}, {kBirch, 2}, {kAlder, 3}, {kCedar, 1}, {kCedar, 2}, {kCedar, 3}}) {
    const ProjectSettings written = DistinctSettings(target, reader);
    const Image image = EncodeSettingsFile(written);
    ProjectSettings read;
    ASSERT_EQ(ReadProgramSettings(image, read), ProgramSettingsStatus::kApplied);
    // Compares images and not fields, because neither layout carries every field: a long file has
    // no card ID, for example, and that difference must not count as a failure.
    EXPECT_EQ(EncodeSettingsFile(read), image) << int(target) << "/" << int(reader);
    EXPECT_EQ(read.barcode.ActiveBlock()[23], written.barcode.ActiveBlock()[23]);
  }
}

// ---- loading ----

class SettingsFileLoadTest : public TempDirTest {};

// A settings file is judged by its size, and only its first bytes are read: a sparse file of
// 2 GiB is loaded in no time and takes no memory.
TEST_F(SettingsFileLoadTest, OnlyTheFirstBytesOfAHugeFileAreRead) {
  const auto path = dir() / "HUGE.ini";
  Write(path, EncodeSettingsFile(DistinctSettings(kCedar, 3)));
  // Growing the file keeps the 256 bytes already written and reads as zeros beyond them. The shift
  // is done in 64 bits because 2^31 does not fit in a 32-bit int.
  std::filesystem::resize_file(path, std::uint64_t{1} << 31);
  const SettingsFileLoad load = LoadSettingsFile(path);
  ASSERT_EQ(load.state, SettingsFileLoad::State::kLoaded);
  EXPECT_EQ(load.fileSize, std::uint64_t{1} << 31);
  // fileSize reports the full 2 GiB, but bytes holds just the 256 bytes of the long layout. Passed
  // on to ReadProgramSettings, they are judged as a 256-byte file, with the target at byte 0.
  EXPECT_EQ(load.bytes, EncodeSettingsFile(DistinctSettings(kCedar, 3)));
  ProjectSettings settings;
  EXPECT_EQ(ReadProgramSettings(load.bytes, settings), ProgramSettingsStatus::kApplied);
  EXPECT_EQ(settings.targetTerminal, kCedar);
}

// ---- writing ----

class SettingsFileWrite : public TempDirTest {};

// The file must hold exactly the encoded image, and a successful write clears settingsModified in
// the caller's object.
TEST_F(SettingsFileWrite, WritesExactly102And256BytesAndClearsTheModifiedFlag) {
  for (auto [target, size] :
       std::vector<std::pair<TargetTerminal, std::size_t>>{{kBirch, 102}, {kAlder, 102}, {kCedar, 256}}) {
    ProjectSettings settings = DistinctSettings(target, 2);
    settings.settingsModified = true;
    const auto path = dir() / "PROG.ini";
    ASSERT_TRUE(WriteSettingsFile(path, settings).ok());
    EXPECT_EQ(Read(path).size(), size);
    EXPECT_EQ(Read(path), EncodeSettingsFile(settings));
    EXPECT_FALSE(settings.settingsModified);
  }
}

TEST_F(SettingsFileWrite, FailureNamesThePathAndKeepsTheModifiedFlag) {
  ProjectSettings settings;
  settings.settingsModified = true;
  // The parent directory does not exist and is not created, so the write fails at its first step.
  // The flag must stay set, because the changes are still unsaved.
  const auto path = dir() / "missing" / "PROG.ini";
  const auto error = WriteSettingsFile(path, settings);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.message(), "Can't create the file " + path.string() + ": No such file or directory");
  EXPECT_TRUE(settings.settingsModified);
}

TEST_F(SettingsFileWrite, AWriteThatStopsHalfwayLeavesTheOldFileIntact) {
  const auto path = dir() / "PROG.ini";
  ProjectSettings old = DistinctSettings(kBirch, 1);
  ASSERT_TRUE(WriteSettingsFile(path, old).ok());
  const Image good = Read(path);

  // A file-size limit stops the write part way through, as a full disk would; it binds root too.
  ProjectSettings settings = DistinctSettings(kCedar, 2);
  settings.settingsModified = true;
  // The limit of 128 lies between the two sizes: the 102-byte Birch file would fit, the 256-byte
  // Cedar file does not. The limit object lives only inside the lambda, so it is gone before the
  // checks run.
  const auto error = [&] {
    const zepbc::testing::FileSizeLimit limit(128);
    return WriteSettingsFile(path, settings);
  }();

  ASSERT_FALSE(error.ok());
  // The old 102 bytes must still be there, which rules out truncating PROG.ini and writing over it
  // in place.
  EXPECT_EQ(Read(path), good);
  EXPECT_TRUE(settings.settingsModified);
  // A default-constructed directory_iterator is the end iterator, so the distance is the number of
  // entries. Exactly one means that the failed write left no partial file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), std::filesystem::directory_iterator()), 1);
}

// ---- IDE state file ----

class IdeState : public TempDirTest {
 protected:
  // Loads into a new ProjectSettings, so whatever the image does not supply shows its default.
  // Tests that need other starting values, or no file at all, call LoadIdeState themselves.
  ProjectSettings LoadFrom(const Image& image) {
    Write(IdeStatePath(dir()), image);
    ProjectSettings settings;
    LoadIdeState(dir(), settings);
    return settings;
  }
};

TEST_F(IdeState, MissingFileGivesTheDefaultsAndEmptyDbfRecords) {
  ProjectSettings settings;
  // These fields are changed first to show that a missing file resets them and does not merely
  // leave them alone.
  settings.dbf8[2].recordLength = 40;
  settings.barcode.readerType = 2;
  settings.barcode.block1D[0] = 0;
  LoadIdeState(dir(), settings);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  for (const ComPortSettings& port : {settings.primaryPort, settings.secondaryPort}) {
    EXPECT_EQ(port.baudIndex, 0);      // 115200
    EXPECT_EQ(port.dataBitsIndex, 1);  // 8 bits
    EXPECT_EQ(port.parityIndex, 0);
    EXPECT_EQ(port.flowControlIndex, 0);
  }
  EXPECT_EQ(BaudTexts(settings.targetTerminal)[settings.primaryPort.baudIndex], "115200");
  EXPECT_EQ(settings.barcode.readerType, 1);
  EXPECT_EQ(settings.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(settings.barcode.block2D, barcode::kDefault2DBlock);
  EXPECT_EQ(settings.dbf8[2].recordLength, 0);
  EXPECT_EQ(settings.masterCardId.Text(), "5081726394");
}

// Reader type 3 is handled like type 2: index 23 comes from byte 24 and the second part from 151.
// Raw pattern bytes must come through as stored, even as a port index.
TEST_F(IdeState, CedarFileIsReadWholeWithoutNormalising) {
  Image image = PatternImage(256);
  image[0] = kCedar;
  image[1] = 3;
  image[24] = 1;
  const ProjectSettings settings = LoadFrom(image);
  EXPECT_EQ(settings.targetTerminal, kCedar);
  EXPECT_EQ(settings.barcode.readerType, 3);
  EXPECT_EQ(settings.barcode.block2D[23], 1);
  EXPECT_EQ(ToImage(settings.barcode.block2D, 24, 20), Slice(image, 151, 20));
  EXPECT_EQ(settings.primaryPort.baudIndex, image[4]);
  EXPECT_EQ(settings.rfid.writeStart, image[191]);
}

// ReadProgramSettings takes this mask from byte 99 of the same layout. LoadIdeState sets it to 0
// although the file holds 0x05, and still restores the neighbouring fields.
TEST_F(IdeState, ShortFileLosesTheTransactionSdMask) {
  ProjectSettings saved = DistinctSettings(kBirch, 1);
  saved.transactionFiles.transactionSdMask = 0x05;
  const Image image = EncodeSettingsFile(saved);
  ASSERT_EQ(image[99], 0x05);
  const ProjectSettings settings = LoadFrom(image);
  EXPECT_EQ(settings.transactionFiles.transactionSdMask, 0);
  EXPECT_EQ(settings.transactionFiles.fixedLengths, saved.transactionFiles.fixedLengths);
  EXPECT_EQ(settings.masterCardId.bytes, saved.masterCardId.bytes);
  EXPECT_EQ(settings.secondaryPort.flowControlIndex, saved.secondaryPort.flowControlIndex);
}

TEST_F(IdeState, ShortFileWith2DReaderResetsThe1DBlock) {
  const ProjectSettings saved = DistinctSettings(kBirch, 2);
  const ProjectSettings settings = LoadFrom(EncodeSettingsFile(saved));
  EXPECT_EQ(settings.barcode.readerType, 2);
  EXPECT_EQ(settings.barcode.block2D, saved.barcode.block2D);
  EXPECT_EQ(settings.barcode.block1D, barcode::kDefault1DBlock);
}

TEST_F(IdeState, ShortFileWith1DReaderResetsThe2DBlock) {
  const ProjectSettings saved = DistinctSettings(kBirch, 1);
  const ProjectSettings settings = LoadFrom(EncodeSettingsFile(saved));
  EXPECT_EQ(settings.barcode.block1D, saved.barcode.block1D);
  EXPECT_EQ(settings.barcode.block2D, barcode::kDefault2DBlock);
}

// Off Cedar, LoadIdeState narrows the reader type: Birch keeps 2 but turns 3 into 1, and Alder
// turns 2 into 1. ReadProgramSettings accepts an Alder file with type 2 as it is.
TEST_F(IdeState, ReaderTypesAreNormalisedOffCedar) {
  EXPECT_EQ(LoadFrom(EncodeSettingsFile(DistinctSettings(kBirch, 3))).barcode.readerType, 1);
  EXPECT_EQ(LoadFrom(EncodeSettingsFile(DistinctSettings(kAlder, 2))).barcode.readerType, 1);
}

// 60 bytes would be kTooShort for ReadProgramSettings. Here byte 0 still sets the model, and the
// expected image is that of default settings with only the target changed.
TEST_F(IdeState, ShortFileUsesOnlyItsFirstByteAsTarget) {
  Image image = PatternImage(60);
  image[0] = kAlder;
  const ProjectSettings settings = LoadFrom(image);
  EXPECT_EQ(settings.targetTerminal, kAlder);
  EXPECT_EQ(EncodeSettingsFile(settings), [] {
    ProjectSettings alder;
    alder.targetTerminal = kAlder;
    return EncodeSettingsFile(alder);
  }());
}

// Where ReadProgramSettings answers kNeedsTarget for a code it does not know, such as 0,
// LoadIdeState falls back to Birch and carries on. The baud index of 4 comes from
// DistinctSettings.
TEST_F(IdeState, UnknownTargetBecomesBirch) {
  Image image = EncodeSettingsFile(DistinctSettings(kBirch, 1));
  image[0] = 5;
  const ProjectSettings settings = LoadFrom(image);
  EXPECT_EQ(settings.targetTerminal, kBirch);
  EXPECT_EQ(settings.primaryPort.baudIndex, 4);  // the rest is still read
}

// 100 bytes is enough for the tail but has no reader type at byte 100, so the 1D form is assumed
// and DBF record 4 is read from 91.
TEST_F(IdeState, OlderFormsAreReadWithA1DBlock) {
  Image image = PatternImage(100);
  image[0] = kBirch;
  const ProjectSettings settings = LoadFrom(image);
  EXPECT_EQ(settings.barcode.readerType, 1);
  EXPECT_EQ(ToImage(settings.barcode.block1D), Slice(image, 33, 24));
  EXPECT_EQ(settings.dbf8[4].recordLength, image[91]);
}

TEST_F(IdeState, UnreadableFileCountsAsMissing) {
  // A directory in place of the state file makes the path exist without being readable as a file,
  // a failure that does not depend on permissions.
  std::filesystem::create_directory(IdeStatePath(dir()));
  ProjectSettings settings;
  settings.dbf8[0].recordLength = 9;
  settings.targetTerminal = kCedar;
  LoadIdeState(dir(), settings);
  EXPECT_EQ(settings.targetTerminal, kCedar);  // a missing file keeps a valid target
  EXPECT_EQ(settings.dbf8[0].recordLength, 0);
  EXPECT_EQ(settings.barcode.block1D, barcode::kDefault1DBlock);
}

// The two layouts differ as they do in ReadProgramSettings: Cedar still reads its ports, while
// Birch takes the target and leaves the port at its default. The type ends up as 1 in both.
TEST_F(IdeState, UnknownReaderTypesReadOnlyWhatTheyMay) {
  Image cedar = PatternImage(256);
  cedar[0] = kCedar;
  cedar[1] = 8;
  const ProjectSettings fromCedar = LoadFrom(cedar);
  EXPECT_EQ(fromCedar.barcode.readerType, 1);
  EXPECT_EQ(fromCedar.barcode.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(fromCedar.primaryPort.baudIndex, cedar[4]);

  Image birch = PatternImage(102);
  birch[0] = kBirch;
  birch[100] = 8;
  const ProjectSettings fromBirch = LoadFrom(birch);
  EXPECT_EQ(fromBirch.targetTerminal, kBirch);
  EXPECT_EQ(fromBirch.primaryPort.baudIndex, 0);
  EXPECT_EQ(fromBirch.barcode.readerType, 1);
}

TEST_F(IdeState, SaveThenLoadRestoresTheSettings) {
  // These combinations keep their reader type on loading. Birch with type 3 would come back as 1
  // and the images would differ.
  for (auto [target, reader] :
       std::vector<std::pair<TargetTerminal, barcode::ReaderType>>{{kBirch, 2}, {kCedar, 3}, {kCedar, 1}}) {
    ProjectSettings saved = DistinctSettings(target, reader);
    saved.transactionFiles.transactionSdMask = 0;  // not kept across runs off Cedar
    ASSERT_TRUE(SaveIdeState(dir(), saved).ok());
    EXPECT_TRUE(std::filesystem::exists(dir() / "_korvan_.ini"));
    ProjectSettings loaded;
    LoadIdeState(dir(), loaded);
    EXPECT_EQ(EncodeSettingsFile(loaded), EncodeSettingsFile(saved)) << int(target) << "/" << int(reader);
  }
}

// Saving does not create the directory; the error names the full path of the state file.
TEST_F(IdeState, SaveIntoAMissingDirectorySaysSo) {
  const auto error = SaveIdeState(dir() / "gone", ProjectSettings{});
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.message(), "Can't create the file " + (dir() / "gone" / "_korvan_.ini").string() + ": No such file or directory");
}

// ---- the command line's target look-up ----

class ProgramTargetLookup : public TempDirTest {};

// The program file itself is never created, since only the name matters: SCAN.BAS leads to
// SCAN.ini beside it. A missing settings file is a success with an empty value, which keeps it
// apart from a file that cannot be used.
TEST_F(ProgramTargetLookup, FromTheSettingsFileBesideTheProgram) {
  const auto program = dir() / "SCAN.BAS";
  const auto none = ReadProgramTarget(program);
  ASSERT_TRUE(none.ok()) << none.message();
  EXPECT_FALSE(none->has_value());

  Write(dir() / "SCAN.ini", EncodeSettingsFile(DistinctSettings(kCedar, 1)));
  // The result has two levels: the outer one holds an error or a value, and the value may be
  // empty. value_or turns an error into the empty value, so an error cannot pass as kCedar.
  EXPECT_EQ(ReadProgramTarget(program).value_or(std::nullopt), kCedar);

  Write(dir() / "SCAN.ini", PatternImage(90));
  EXPECT_EQ(ReadProgramTarget(program).value_or(std::nullopt), kBirch);

  Write(dir() / "SCAN.ini", PatternImage(82));
  const auto tooShort = ReadProgramTarget(program);
  ASSERT_FALSE(tooShort.ok());
  EXPECT_EQ(tooShort.message(),
            "Can't open the settings file " + (dir() / "SCAN.ini").string() + ": 82 bytes, too short for a settings file");

  // At 256 bytes the target is byte 0, and 0 is no known model. The look-up reports this as an
  // error and not as an empty result.
  Write(dir() / "SCAN.ini", Image(256, 0));
  EXPECT_FALSE(ReadProgramTarget(program).ok());

  // The file has to go first, because create_directory cannot make a directory under a name that a
  // regular file still holds.
  std::filesystem::remove(dir() / "SCAN.ini");
  std::filesystem::create_directory(dir() / "SCAN.ini");
  const auto directory = ReadProgramTarget(program);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.message(), "Can't open the settings file " + (dir() / "SCAN.ini").string() + ": Is a directory");
}

}  // namespace
}  // namespace zepbc::settings
