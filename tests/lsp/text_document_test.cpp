// Documents as the client sends them: line ends, positions in each encoding, edits, and the
// compiler's 8-bit bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lsp/text_document.h"

namespace zepbc::lsp {
namespace {

using E = PositionEncoding;

// "A" (1 byte of UTF-8), "é" (U+00E9, 2 bytes), "中" (U+4E2D, 3 bytes), "😀" (U+1F600, 4 bytes,
// a surrogate pair in UTF-16), "B".
const std::string kMixedLine = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" "B";

TEST(TextDocumentTest, LinesEndAtCrLfLfOrCr) {
  const TextDocument text("one\r\ntwo\nthree\rfour", 1);
  ASSERT_EQ(text.LineCount(), 4u);
  EXPECT_EQ(text.LineText(0), "one");
  EXPECT_EQ(text.LineText(1), "two");
  EXPECT_EQ(text.LineText(2), "three");
  EXPECT_EQ(text.LineText(3), "four");
  EXPECT_EQ(text.LineText(4), "");
  EXPECT_EQ(TextDocument("end\n", 1).LineCount(), 2u);  // an empty last line
  EXPECT_EQ(TextDocument("", 1).LineCount(), 1u);
}

TEST(TextDocumentTest, PositionsCountTheNegotiatedUnits) {
  const TextDocument text("x\n" + kMixedLine, 1);
  struct Case {
    std::size_t column;  // the compiler's character index
    std::uint32_t utf8, utf16, utf32;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 3, 2, 2}, {3, 6, 3, 3}, {4, 10, 5, 4}, {5, 11, 6, 5},
      {99, 11, 6, 5},  // past the line's end: its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(text.PositionOf(1, c.column, E::kUtf8), (Position{1, c.utf8}));
    EXPECT_EQ(text.PositionOf(1, c.column, E::kUtf16), (Position{1, c.utf16}));
    EXPECT_EQ(text.PositionOf(1, c.column, E::kUtf32), (Position{1, c.utf32}));
    const std::size_t column = std::min<std::size_t>(c.column, 5);
    EXPECT_EQ(text.ColumnOf({1, c.utf8}, E::kUtf8), column);
    EXPECT_EQ(text.ColumnOf({1, c.utf16}, E::kUtf16), column);
    EXPECT_EQ(text.ColumnOf({1, c.utf32}, E::kUtf32), column);
  }
  // Half a surrogate pair or a continuation byte stands for the character's start.
  EXPECT_EQ(text.ColumnOf({1, 4}, E::kUtf16), 3u);
  EXPECT_EQ(text.ColumnOf({1, 2}, E::kUtf8), 1u);
  // Past the last line: the document's end.
  EXPECT_EQ(text.OffsetOf({7, 0}, E::kUtf16), text.Text().size());
}

TEST(TextDocumentTest, IncrementalEditsInEachEncoding) {
  struct Case {
    E encoding;
    Range range;
    std::string insert;
    std::string expected;
  };
  const std::string line = "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1 2";  // PRINT "é😀" 1 2
  const Case cases[] = {
      // Replace " 2" behind the closing quote: its start counts é as 2 UTF-8 units, 😀 as 4.
      {E::kUtf8, {{0, 16}, {0, 18}}, "", "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1"},
      {E::kUtf16, {{0, 13}, {0, 15}}, "", "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1"},
      {E::kUtf32, {{0, 12}, {0, 14}}, "", "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1"},
      // An insertion (empty range), a line break inserted, a range past the end clamped.
      {E::kUtf16, {{0, 0}, {0, 0}}, "' ", "' " + line},
      {E::kUtf16, {{0, 5}, {0, 6}}, "\r\n", "PRINT\r\n\"\xC3\xA9\xF0\x9F\x98\x80\" 1 2"},
      {E::kUtf16, {{0, 14}, {9, 9}}, "3", "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1 3"},
      // Start and end swapped: the same range.
      {E::kUtf32, {{0, 14}, {0, 12}}, "", "PRINT \"\xC3\xA9\xF0\x9F\x98\x80\" 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TextDocument text(line, 1);
    text.Replace(c.range, c.insert, c.encoding);
    EXPECT_EQ(text.Text(), c.expected);
  }
  TextDocument joined("A = 1\nB = 2\n", 1);
  joined.Replace({{0, 5}, {1, 0}}, " : ", E::kUtf16);
  EXPECT_EQ(joined.Text(), "A = 1 : B = 2\n");
  EXPECT_EQ(joined.LineCount(), 2u);
}

TEST(TextDocumentTest, ProgramBytesAreOneBytePerCharacter) {
  const TextDocument text(kMixedLine + "\r\n\xC3\xBF", 1);
  EXPECT_EQ(text.ProgramText(), "A\xE9??B\r\n\xFF");
  // An edit keeps the compiler's bytes in step.
  TextDocument edited(text.Text(), 1);
  edited.Replace({{1, 0}, {1, 1}}, "\xC3\xA0", PositionEncoding::kUtf16);
  EXPECT_EQ(edited.ProgramText(), "A\xE9??B\r\n\xE0");
  // And back: every byte is the character of the same number.
  EXPECT_EQ(Latin1ToUtf8("A\xE9\xFF\x7F"), "A\xC3\xA9\xC3\xBF\x7F");
  EXPECT_EQ(Latin1Units("A\xE9", PositionEncoding::kUtf8), 3u);
  EXPECT_EQ(Latin1Units("A\xE9", PositionEncoding::kUtf16), 2u);
}

// An edit reads only the lines it touches again: after each of many edits (line ends of
// every kind made, split and joined, characters of every length), the document is what it
// would be read afresh from its text.
TEST(TextDocumentTest, EditsKeepTheLinesAndBytesOfTheWholeText) {
  const std::string pieces[] = {"\r", "\n", "\r\n", "A", "PRINT 1", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", ""};
  std::mt19937 random(29);
  TextDocument edited("A = 1\r\nB\rC\n\xC3\xA9\r", 1);
  for (int step = 0; step < 3000; ++step) {
    const auto line = [&] { return static_cast<std::uint32_t>(random() % (edited.LineCount() + 1)); };
    const Range range{{line(), static_cast<std::uint32_t>(random() % 9)}, {line(), static_cast<std::uint32_t>(random() % 9)}};
    std::string insert;
    for (auto count = static_cast<std::uint32_t>(random() % 3); count > 0; --count) insert += pieces[random() % std::size(pieces)];
    const auto encoding = static_cast<E>(random() % 3);
    const std::string before = edited.Text();
    edited.Replace(range, insert, encoding);
    if (edited.Text().size() > 400) edited.Replace({{0, 0}, {3, 0}}, "", encoding);  // keep it small
    const TextDocument fresh(edited.Text(), 1);
    ASSERT_EQ(edited.LineCount(), fresh.LineCount()) << "step " << step << " after " << ::testing::PrintToString(before);
    for (std::size_t i = 0; i <= fresh.LineCount(); ++i) ASSERT_EQ(edited.LineText(i), fresh.LineText(i)) << step;
    ASSERT_EQ(edited.ProgramText(), fresh.ProgramText()) << step;
    // The positions agree too (they read the line starts).
    const Position probe{line(), static_cast<std::uint32_t>(random() % 9)};
    ASSERT_EQ(edited.OffsetOf(probe, encoding), fresh.OffsetOf(probe, encoding)) << step;
  }
}

TEST(TextDocumentTest, EncodingNamesAsTheProtocolSpellsThem) {
  for (const PositionEncodingName& row : kPositionEncodings) {
    EXPECT_EQ(PositionEncodingByName(row.name), row.encoding);
    EXPECT_EQ(PositionEncodingNameOf(row.encoding), row.name);
  }
  EXPECT_EQ(PositionEncodingByName("utf-7"), std::nullopt);
}

}  // namespace
}  // namespace zepbc::lsp
