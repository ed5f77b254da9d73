/*
 * Checks the object program format from both sides: the bytes a writer or emitter lays down, and
 * what a reader makes of them. The layout checked is four slot counts, a line block count, a table
 * of line starts, a table of source lines, a code block count and the code, filled up to whole
 * 64-byte blocks. The writer tests record code and line ends first and then build the file with
 * the number of the last parsing line. The reader tests start from a program spelled out byte by
 * byte, so they don't depend on the writer, and damage copies of it. Structure faults are looked
 * for only in a program that has already been read successfully.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/byte_io.h"
#include "codegen/elements.h"
#include "codegen/object_file.h"
#include "codegen/object_listing.h"
#include "codegen/object_reader.h"
#include "codegen/support/emitter_fixture.h"

namespace zepbc::codegen {
namespace {

using testing::Hex;
using testing::ToHex;

// A program of `lastLine` parsing lines, each but the last closed by a line end, and a code
// area of `codeLength` bytes (line ends, then IntConst padding... then the STOP call).
std::vector<std::uint8_t> BuildProgram(int lastLine, std::size_t codeLength) {
  // The line ends come first, one byte each, so the requested length is met only if it is at least
  // lastLine + 2. For 1000 lines and 1200 bytes that is 999 line ends, 198 '+' bytes and the
  // 3-byte call. Adding 3 on the left of the loop test, rather than subtracting it from an
  // unsigned length, avoids a wrap for lengths below 3.
  ObjectFileWriter writer;
  for (int line = 1; line < lastLine; ++line) writer.WriteLineEnd(line, line);
  while (writer.codeLength() + 3 < codeLength) writer.WriteByte('+');
  writer.WriteCall(kTagCall, 0xF2, 0);
  return writer.Build({}, lastLine);
}

// A discarding writer keeps neither code nor line records; once it keeps, it writes what it
// is given from then on.
TEST(ObjectFileWriterTest, DiscardingKeepsNothingUntilTheWriterKeeps) {
  ObjectFileWriter writer(WriterMode::kDiscard);
  writer.WriteTagU32(kTagLongConst, 7);
  writer.WriteStringConstant("ab");
  writer.WriteCall(kTagCall, 0xF2, 0);
  writer.WriteLineEnd(1, 4);
  EXPECT_FALSE(writer.keeps());
  EXPECT_EQ(writer.codeLength(), 0u);
  EXPECT_EQ(writer.record(1).line, 0);
  EXPECT_EQ(writer.record(2).start, 0u);

  writer.SetMode(WriterMode::kKeep);
  writer.WriteStringConstant("ab");
  writer.WriteLineEnd(1, 4);
  EXPECT_EQ(ToHex(writer.code()), "53 02 61 62 0A");
  EXPECT_EQ(writer.record(1).line, 4);
  EXPECT_EQ(writer.record(2).start, 5u);
}

// Expected table sizes for a program of lastLine parsing lines. A line block covers 16 lines at 4
// bytes each, while source lines take 2 bytes each and are also rounded up to 64 bytes, so that
// table grows only with every second line block.
struct BlockCase {
  int lastLine;
  int lineBlocks;
  std::size_t lineStartBytes;
  std::size_t sourceLineBytes;
};

class LineBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(LineBlockTest, TablesHaveWholeBlocks) {
  const BlockCase& c = GetParam();
  const std::vector<std::uint8_t> file = BuildProgram(c.lastLine, 1200);
  EXPECT_EQ(base::ReadU16(file, kLineBlocksOffset), c.lineBlocks);
  // The 12 bytes are the 10 in front of the tables (slot counts and line block count) plus the 2
  // of the code block count behind them. For 1000 lines the header is 12 + 4032 + 2048 = 6092
  // bytes.
  const std::size_t header = 12 + c.lineStartBytes + c.sourceLineBytes;
  EXPECT_EQ(LayoutForLineBlocks(c.lineBlocks).codeOffset, header);
  EXPECT_EQ(base::ReadU16(file, 10 + c.lineStartBytes + c.sourceLineBytes), CodeBlocksFor(1200));
  EXPECT_EQ(file.size(), header + 64 * CodeBlocksFor(1200));

  const base::Result<ObjectProgram> read = ReadObjectProgram(file);
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(read->lastParsingLine, c.lastLine);
  EXPECT_TRUE(FindStructureFaults(*read).empty());
  // The last parsing line has no source line; every entry from L on is 0.
  for (std::size_t i = static_cast<std::size_t>(c.lastLine); i < read->sourceLines.size(); ++i) {
    ASSERT_EQ(read->sourceLines[i], 0) << i;
  }
  // This loop begins one entry later than the one above, because the last line does have a start
  // although it has no source line.
  for (std::size_t i = static_cast<std::size_t>(c.lastLine) + 1; i < read->lineStarts.size(); ++i) {
    ASSERT_EQ(read->lineStarts[i], 0u) << i;
  }
  // The vectors that were read are indexed by the parsing line number itself. BuildProgram gives
  // each ended line its own number as source line, so for L = 16 entry 15 holds 15.
  EXPECT_EQ(read->sourceLines[static_cast<std::size_t>(c.lastLine) - 1], c.lastLine - 1);
}

// 16 lines fill one block exactly and 17 open a second, which still fits the first 64 bytes of
// source lines. 33 lines open a third block and with it the second 64 bytes of source lines.
INSTANTIATE_TEST_SUITE_P(Sizes, LineBlockTest,
                         ::testing::Values(BlockCase{16, 1, 64, 64}, BlockCase{17, 2, 128, 64},
                                           BlockCase{33, 3, 192, 128}, BlockCase{1000, 63, 4032, 2048}),
                         [](const auto& testInfo) { return "L" + std::to_string(testInfo.param.lastLine); });

TEST(CodeBlockTest, CodeIsFilledToWholeBlocksWithZeroCharacters) {
  for (const auto& [length, blocks, fill] : {std::tuple{64u, 1u, 0u}, std::tuple{65u, 2u, 63u}, std::tuple{3u, 1u, 61u}}) {
    const std::vector<std::uint8_t> file = BuildProgram(1, length);
    // With a single line block the tables end at 10 + 64 + 64 = 138, so the code block count is
    // there and the code starts at 140.
    EXPECT_EQ(base::ReadU16(file, 138), blocks) << length;
    ASSERT_EQ(file.size(), 140 + 64 * blocks);
    EXPECT_TRUE(std::all_of(file.end() - fill, file.end(), [](std::uint8_t b) { return b == 0x30; }));
    // The call's last byte is its argument count, 0 here, so it can't be mistaken for the fill
    // character 0x30.
    EXPECT_NE(file[140 + length - 1], 0x30) << "the last code byte is the STOP call";
  }
}

TEST(EmptyProgramTest, OnlyTheStopCall) {
  language::SymbolTables tables;
  language::PendingItemList items;
  Emitter emitter(tables);
  emitter.BeginPass2();
  emitter.StatementFlush(items, language::token::kStop, 0);
  const auto file = emitter.Finish(1);
  ASSERT_TRUE(file);
  // 140 header bytes and one code block of 64, since even a 3-byte program takes a whole block.
  ASSERT_EQ(file->size(), 204u);
  EXPECT_TRUE(std::all_of(file->begin(), file->begin() + 8, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(ToHex({file->begin() + 8, file->begin() + 10}), "01 00");
  EXPECT_TRUE(std::all_of(file->begin() + 10, file->begin() + 138, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(ToHex({file->begin() + 138, file->begin() + 143}), "01 00 40 F2 00");
  EXPECT_TRUE(std::all_of(file->begin() + 143, file->end(), [](std::uint8_t b) { return b == 0x30; }));
}

TEST(LineRecordTest, EntriesPastTheLastLineAreZero) {
  ObjectFileWriter writer;
  writer.WriteLineEnd(1, 1);
  writer.WriteLineEnd(2, 2);  // would record a start for line 3
  const std::vector<std::uint8_t> file = writer.Build({}, 2);
  EXPECT_EQ(base::ReadU32(file, 10 + 4), 1u);  // line 2 starts behind the first line end
  EXPECT_EQ(base::ReadU32(file, 10 + 8), 0u);  // line 3 is past L = 2
  EXPECT_EQ(base::ReadU16(file, 74 + 2), 0);   // the source line of L is 0
}

// ---- Reading files back ----

std::vector<std::uint8_t> TwoLineProgram() {
  // One integer slot, three zero counts and one line block. Numbers are stored low byte first,
  // which is why the loops below push the low byte before the higher ones.
  std::vector<std::uint8_t> file = Hex("01 00 00 00 00 00 00 00 01 00");
  const std::uint32_t starts[16] = {0, 8, 22};
  for (std::uint32_t start : starts) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(start >> (8 * i)));
  }
  // Only two source lines for three starts: the third parsing line holds just the STOP call and
  // has no line end.
  const std::uint16_t lines[32] = {1, 2};
  for (std::uint16_t line : lines) {
    file.push_back(static_cast<std::uint8_t>(line));
    file.push_back(static_cast<std::uint8_t>(line >> 8));
  }
  for (auto byte : Hex("01 00 69 00 00 49 05 00 3A 0A 69 00 00 40 8F 01 53 02 0D 0A 40 8F 01 0A 40 F2 00")) {
    file.push_back(byte);
  }
  // The 25 code bytes end at offset 165, so this adds 39 fill bytes. Tests below patch fixed
  // offsets, so changing the code bytes moves the offsets they rely on.
  file.resize(204, 0x30);
  return file;
}

TEST(ObjectReaderTest, DecodesHeaderTablesAndElements) {
  const base::Result<ObjectProgram> read = ReadObjectProgram(TwoLineProgram());
  ASSERT_TRUE(read.ok()) << read.message();
  const ObjectProgram& program = *read;
  EXPECT_EQ(program.slots.intSlots, 1);
  EXPECT_EQ(program.lineBlocks, 1);
  EXPECT_EQ(program.codeBlocks, 1);
  EXPECT_EQ(program.codeLength, 25u);
  EXPECT_EQ(program.lastParsingLine, 3);
  ASSERT_EQ(program.elements.size(), 10u);
  EXPECT_EQ(program.elements[4].kind, ElementKind::kVarRef);
  EXPECT_EQ(program.elements[5].kind, ElementKind::kBuiltinCall);
  EXPECT_EQ(program.elements[5].operand, 143u);
  // The string's own 0x0A must not count as a line end. The reader has to step over whole
  // elements, otherwise it would find an extra parsing line here.
  EXPECT_EQ(program.elements[6].text, "\r\n");
  EXPECT_EQ(program.elements[9].operand, 242u);
  EXPECT_TRUE(FindStructureFaults(program).empty());
}

TEST(ObjectReaderTest, ListingShowsHeaderTablesAndEveryElement) {
  const base::Result<ObjectProgram> read = ReadObjectProgram(TwoLineProgram());
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(FormatObjectProgram(*read),
            "intSlots 1, longSlots 0, realSlots 0, stringSlots 0\n"
            "lineBlocks 1 (16 line starts, 32 source lines), codeBlocks 1\n"
            "header 140 bytes, code 25 bytes, fill 39 bytes\n"
            "parsing lines 3\n"
            "\n"
            "  line   start  source\n"
            "     1       0       1\n"
            "     2       8       2\n"
            "     3      22       0\n"
            "\n"
            "parsing line 1 (source line 1)\n"
            "       0  69 00 00              VarRef i slot 0\n"
            "       3  49 05 00              IntConst 5\n"
            "       6  3A                    Operator :=\n"
            "       7  0A                    LineEnd\n"
            "\n"
            "parsing line 2 (source line 2)\n"
            "       8  69 00 00              VarRef i slot 0\n"
            "      11  40 8F 01              Call PRINT (143) args 1\n"
            "      14  53 02 0D 0A           StrConst \"\\r\\n\"\n"
            "      18  40 8F 01              Call PRINT (143) args 1\n"
            "      21  0A                    LineEnd\n"
            "\n"
            "parsing line 3 (no line end)\n"
            "      22  40 F2 00              Call STOP (242) args 0\n");
}

TEST(ObjectReaderTest, DescribesEveryElementKind) {
  DecodedElement element;
  element.kind = ElementKind::kArrayRef;
  element.tag = 'D';
  element.dims = 2;
  element.upper1 = 2;
  element.lower2 = 1;
  element.upper2 = 4;
  EXPECT_EQ(DescribeElement(element), "ArrayRef D slot 0 (0 TO 2, 1 TO 4)");
  element = {};
  element.kind = ElementKind::kRealConst;
  // These are the bits of a 32-bit IEEE float: 0x3FC00000 is 1.5.
  element.operand = 0x3FC00000;
  EXPECT_EQ(DescribeElement(element), "RealConst 1.5");
  // Starting from a fresh element keeps the values of one case, such as the array bounds, out of
  // the next description.
  element = {};
  element.kind = ElementKind::kBuiltinCall;
  element.operand = 513;
  element.argByte = 1;
  EXPECT_EQ(DescribeElement(element), "Call SET_TRIGGER (513) args 1");
  element = {};
  element.kind = ElementKind::kOperator;
  element.tag = 0x5F;
  EXPECT_EQ(DescribeElement(element), "Operator - (unary)");
}

// One way to damage the good file and the exact message expected. The steps run in field order:
// cut, patch, append. Patch offsets count from the start of the file and must lie within the bytes
// kept, since they are written without a bounds check.
struct DamageCase {
  const char* name;
  std::size_t keep;                         // bytes of the good file kept (0: all)
  std::vector<std::pair<std::size_t, std::uint8_t>> patches;
  std::size_t append;                       // bytes appended
  const char* error;
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, NamesWhatIsWrong) {
  const DamageCase& c = GetParam();
  std::vector<std::uint8_t> file = TwoLineProgram();
  if (c.keep != 0) file.resize(c.keep);
  for (const auto& [offset, byte] : c.patches) file[offset] = byte;
  file.resize(file.size() + c.append, 0x30);
  const base::Result<ObjectProgram> read = ReadObjectProgram(file);
  ASSERT_FALSE(read.ok()) << c.name;
  EXPECT_EQ(read.message(), c.error) << c.name;
}

// Offsets follow from the layout: the line starts end at 74, the source lines at 138, and the code
// begins at 140. Cutting at 60, 100, 139 or 180 therefore lands in a different part each time. In
// the string case, code offset 15 is the length byte of the string at 14; 0xF0 asks for 240
// characters in a 64-byte area.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedFileTest,
    ::testing::Values(DamageCase{"empty", 1, {}, 0, "truncated header"},
                      DamageCase{"nine bytes", 9, {}, 0, "truncated header"},
                      DamageCase{"no line blocks", 0, {{8, 0}}, 0, "line block count is 0"},
                      DamageCase{"short line starts", 60, {}, 0, "truncated line start table"},
                      DamageCase{"short source lines", 100, {}, 0, "truncated source line table"},
                      DamageCase{"no code block count", 139, {}, 0, "truncated code block count"},
                      DamageCase{"too many line blocks", 0, {{8, 0xFF}, {9, 0xFF}}, 0, "truncated line start table"},
                      DamageCase{"short code", 180, {}, 0, "code area shorter than its code block count"},
                      DamageCase{"huge code block count", 0, {{138, 0xFF}, {139, 0xFF}}, 0,
                                 "code area shorter than its code block count"},
                      DamageCase{"trailing bytes", 0, {}, 1, "bytes after the last code block"},
                      DamageCase{"unknown tag", 0, {{140, 0x01}}, 0, "unknown element tag 0x01 at code offset 0"},
                      DamageCase{"string past the end", 0, {{140 + 15, 0xF0}}, 0,
                                 "element at code offset 14 runs past the code area"},
                      DamageCase{"array dims", 0, {{140, 'A'}, {143, 3}}, 0,
                                 "array reference with 3 dimensions at code offset 0"},
                      DamageCase{"fill mixed with code", 0, {{200, 0x0A}}, 0,
                                 "fill byte 0x0A at code offset 60 is not 0x30"}),
    [](const auto& testInfo) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so the spaces
      // have to go, and the names must stay distinct.
      std::string name = testInfo.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(DamagedFileTest, ElementCutByTheEndOfTheCodeArea) {
  std::vector<std::uint8_t> file = TwoLineProgram();
  // Replacing the fill with line ends makes the code occupy the whole block. The final 'I' then
  // sits at code offset 63 with no room for the two value bytes of an IntConst.
  std::fill(file.begin() + 165, file.end(), std::uint8_t{0x0A});
  file.back() = 'I';
  const base::Result<ObjectProgram> read = ReadObjectProgram(file);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.message(), "element at code offset 63 runs past the code area");
}

// The file reads without error because these faults concern where lines and jumps point, not how
// elements are encoded. Tagged 16-bit elements take 3 bytes, so the elements start at 0, 3, 6
// (line end), 7, 10 and 13.
TEST(StructureFaultTest, JumpsMustNameExistingStartedLines) {
  ObjectFileWriter writer;
  writer.WriteTagU16(kTagJump, 0);            // to line 0
  writer.WriteTagU16(kTagJumpIfFalse, 3);     // line 3 has no recorded start
  writer.WriteLineEnd(1, 1);
  writer.WriteTagU16(kTagCallSub, 9);         // beyond L
  writer.WriteTagU16(kTagJump, 1);            // fine
  writer.WriteCall(kTagCall, 0xF2, 0);
  std::vector<std::uint8_t> file = writer.Build({}, 2);
  base::WriteU32(file, 10 + 8, 0);            // no start for line 3 (it is past L anyway)
  // The recorded start was 7, just behind the line end. Offset 5 is the last byte of the element
  // that starts at 3.
  base::WriteU32(file, 10 + 4, 5);            // line 2 starting inside the JumpIfFalse element
  const base::Result<ObjectProgram> read = ReadObjectProgram(file);
  ASSERT_TRUE(read.ok()) << read.message();
  const std::vector<std::string> faults = FindStructureFaults(*read);
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0], "parsing line 2 starts at code offset 5, inside an element");
  EXPECT_EQ(faults[1], "jump at code offset 0 to parsing line 0, which the program does not have");
  EXPECT_EQ(faults[2], "jump at code offset 3 to parsing line 3, which the program does not have");
  EXPECT_EQ(faults[3], "jump at code offset 7 to parsing line 9, which the program does not have");
}

}  // namespace
}  // namespace zepbc::codegen
