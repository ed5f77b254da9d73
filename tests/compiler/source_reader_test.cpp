// The reader at block boundaries: whole lines however the 512-byte blocks cut them, and the
// end-of-file sentinel after the last byte.
#include "compiler/source_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "compiler/work_files.h"
#include "support/front_end.h"

namespace zepbc::compiler {
namespace {

// The current line up to and including its terminator (a line feed, or the two 0xFF).
std::string CurrentLine(const SourceReader& reader) {
  std::string line;
  const std::uint8_t* p = reader.Line();
  for (;; ++p) {
    line.push_back(static_cast<char>(*p));
    if (*p == 0x0A) break;
    if (p[0] == 0xFF && p[1] == 0xFF) {
      line.push_back('\xFF');
      break;
    }
  }
  return line;
}

// Every line of `bytes`, the sentinel line last.
std::vector<std::string> LinesOf(const std::string& bytes) {
  MemoryWorkCopy source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  SourceReader reader;
  reader.Open(&source);
  std::vector<std::string> lines;
  for (int guard = 0; guard < 10000; ++guard) {
    lines.push_back(CurrentLine(reader));
    if (lines.back().find("\xFF\xFF") != std::string::npos) break;
    reader.NextLine();
  }
  return lines;
}

const std::string kSentinel = " \xFF\xFF";

// A work copy of `size` bytes made of lines "X...X\r\n" of `lineLength` bytes each (the last
// one shorter when the size needs it).
std::string WorkCopyOfSize(std::size_t size, std::size_t lineLength) {
  std::string bytes;
  while (size - bytes.size() > lineLength + 1) bytes += std::string(lineLength - 2, 'X') + "\r\n";
  return bytes + std::string(size - bytes.size() - 2, 'X') + "\r\n";
}

std::vector<std::string> Split(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      lines.push_back(bytes.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  return lines;
}

TEST(SourceReader, WorkCopiesAroundTheBlockSize) {
  struct Case {
    std::size_t size;
    std::size_t lineLength;
  };
  // 511/512/513/1024 bytes, with lines that end on, before and after the block boundary.
  const Case cases[] = {{511, 511}, {512, 512}, {513, 513}, {1024, 512}, {1024, 100},
                        {512, 100}, {513, 171}, {1024, 1024 / 3}};
  for (const Case& c : cases) {
    const std::string bytes = WorkCopyOfSize(c.size, c.lineLength);
    ASSERT_EQ(bytes.size(), c.size);
    std::vector<std::string> expected = Split(bytes);
    if (c.lineLength > 512) {
      // Lines longer than the line buffer are kept as their terminator only.
      for (std::string& line : expected) {
        if (line.size() > 512) line = "\n";
      }
    }
    // Behind a 511-byte remainder the sentinel's blank is the block's last byte: the refill
    // after it yields the sentinel again, so its line has two blanks.
    expected.push_back(c.size % 512 == 511 ? " " + kSentinel : kSentinel);
    EXPECT_EQ(LinesOf(bytes), expected) << c.size << " / " << c.lineLength;
  }
}

TEST(SourceReader, EmptyEditorGivesOneLineAndTheSentinel) {
  const std::vector<std::uint8_t> copy = testing::WorkCopyOf("");
  EXPECT_EQ(LinesOf(std::string(copy.begin(), copy.end())),
            (std::vector<std::string>{"\r\n", kSentinel}));
}

TEST(SourceReader, SentinelFollowsTheLastByteAndRepeats) {
  // No final line break: the last line ends with the sentinel's two 0xFF.
  EXPECT_EQ(LinesOf("A\r\nB"), (std::vector<std::string>{"A\r\n", "B \xFF\xFF"}));
  // Sentinel bytes that fall on the guard bytes behind a 510- or 511-byte remainder.
  const std::string bytes510crlf = std::string(508, 'X') + "\r\n";
  EXPECT_EQ(LinesOf(bytes510crlf), (std::vector<std::string>{bytes510crlf, kSentinel}));
  // Without a final line break the sentinel must fit the line buffer too: 509 bytes do.
  const std::string bytes509 = std::string(508, 'X') + "\r";
  EXPECT_EQ(LinesOf(bytes509), (std::vector<std::string>{std::string(508, 'X') + "\r \xFF\xFF"}));
  const std::string bytes510 = std::string(509, 'X') + "\r";
  EXPECT_EQ(LinesOf(bytes510), (std::vector<std::string>{"\xFF\xFF"}));
}

TEST(SourceReader, FileEndBytesInsideTheText) {
  // Two 0xFF end the line and the program wherever they stand.
  EXPECT_EQ(LinesOf("AB\xFF\xFF" "CD\r\n")[0], "AB\xFF\xFF");
  // A single 0xFF is an ordinary byte for the reader (the lexer ends the program there).
  EXPECT_EQ(LinesOf("A\xFF" "B\r\n")[0], "A\xFF" "B\r\n");
  EXPECT_TRUE(testing::CheckRaw({'P', 'R', 'I', 'N', 'T', ' ', '1', 0xFF, ' ', '2', ' ', '3', '\r', '\n'}).ok);
  EXPECT_FALSE(testing::CheckRaw({'P', 'R', 'I', 'N', 'T', ' ', '"', 0xFF, '"', ' ', '3', '\r', '\n'}).ok);
}

TEST(SourceReader, ABareLineFeedAtTheStartOfALineIsAnEmptyLine) {
  // Text with bare line feeds (compiled as it is): an empty line ends at its own line feed
  // instead of swallowing the line after it.
  EXPECT_EQ(LinesOf("A\n\nB\n\n"), (std::vector<std::string>{"A\n", "\n", "B\n", "\n", kSentinel}));
  const std::string program = "PRINT 1\n\nPRINT 2 3\n";
  const testing::CheckRun run = testing::CheckRaw(std::vector<std::uint8_t>(program.begin(), program.end()));
  EXPECT_EQ(run.listing, testing::Entry(3, "Syntax error."));
  EXPECT_EQ(run.statistics.lines, 3);
}

TEST(SourceReader, ALineAcrossTheBoundaryCompilesWhole) {
  // Line 2 starts at byte 500 and ends in the second block.
  std::string program = "REM " + std::string(494, 'x') + "\r\n";
  ASSERT_EQ(program.size(), 500u);
  program += "PRINT \"across the block\"; 12345 3\r\n";
  const testing::CheckRun run = testing::CheckRaw(std::vector<std::uint8_t>(program.begin(), program.end()));
  EXPECT_EQ(run.listing, testing::Entry(2, "Syntax error."));
  EXPECT_EQ(run.session->tables().strings.Text(0), "across the block");
}

TEST(SourceReader, UnopenableWorkCopyIsAnEmptyProgram) {
  SourceReader reader;
  reader.Open(nullptr);
  EXPECT_EQ(CurrentLine(reader), kSentinel);
  FileWorkCopy missing("/nonexistent/dir/_korvan_.tmp");
  reader.Open(&missing);
  EXPECT_EQ(CurrentLine(reader), kSentinel);
}

TEST(WorkCopy, EveryLineBreakBecomesCrLfAndOneIsAppended) {
  const auto copy = [](std::string_view text) {
    const std::vector<std::uint8_t> bytes = testing::WorkCopyOf(text);
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(copy(""), "\r\n");
  EXPECT_EQ(copy("A\r\nB\nC\rD"), "A\r\nB\r\nC\r\nD\r\n");
  EXPECT_EQ(copy("A\n\r\n"), "A\r\n\r\n\r\n");
  EXPECT_EQ(copy("A\r\r\n"), "A\r\n\r\n\r\n");
}

// Lines just below, at and above the line buffer, cut by the blocks wherever they fall: a
// line fits when its bytes and its terminator fit 512 bytes; one that does not holds only
// its terminator and says so.
TEST(SourceReader, LinesAroundTheBufferSizeAtRandomBlockOffsets) {
  std::mt19937 random(512);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    std::string bytes;
    for (int i = 0; i < 12; ++i) {
      const std::size_t length = (random() % 2 == 0) ? 505 + random() % 12 : 2 + random() % 700;
      lines.push_back(std::string(length - 2, static_cast<char>('A' + i)) + "\r\n");
      bytes += lines.back();
    }
    MemoryWorkCopy source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    SourceReader reader;
    reader.Open(&source);
    for (const std::string& line : lines) {
      const bool tooLong = line.size() > SourceReader::kLineCapacity;
      ASSERT_EQ(reader.LineTooLong(), tooLong) << "round " << round << ", a line of " << line.size();
      ASSERT_EQ(CurrentLine(reader), tooLong ? "\n" : line) << "round " << round;
      reader.NextLine();
    }
    ASSERT_EQ(CurrentLine(reader), kSentinel) << "round " << round;
  }
}

// The rule stated byte by byte, against which the work copy (made in place from the end)
// is compared on random mixes of line breaks.
std::string WorkCopyByRule(const std::string& text) {
  std::string copy;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      copy += text[i];
      continue;
    }
    copy += "\r\n";
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return copy + "\r\n";
}

TEST(WorkCopy, InPlaceAndCopiedAgreeWithTheRuleOnRandomLineBreaks) {
  std::mt19937 random(16);
  constexpr char kAlphabet[] = {'A', '\r', '\n', '\r', '\n', 'B'};
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = kAlphabet[random() % std::size(kAlphabet)];
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::string expected = WorkCopyByRule(text);
    const std::vector<std::uint8_t> copied = MakeWorkCopy(std::span<const std::uint8_t>(bytes));
    ASSERT_EQ(std::string(copied.begin(), copied.end()), expected) << ::testing::PrintToString(text);
    // In the buffer itself when it has the room (always, or only for CR LF breaks), else copied.
    for (const std::size_t spare : {bytes.size() + kWorkCopyEndBytes, kWorkCopyEndBytes, std::size_t{0}}) {
      std::vector<std::uint8_t> buffer;
      buffer.reserve(bytes.size() + spare);
      buffer.assign(bytes.begin(), bytes.end());
      const std::uint8_t* const storage = buffer.data();
      const std::vector<std::uint8_t> made = MakeWorkCopy(std::move(buffer));
      ASSERT_EQ(std::string(made.begin(), made.end()), expected) << ::testing::PrintToString(text) << spare;
      if (expected.size() <= bytes.size() + spare && !bytes.empty()) {
        EXPECT_EQ(made.data(), storage) << "not made in place: " << ::testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace zepbc::compiler
