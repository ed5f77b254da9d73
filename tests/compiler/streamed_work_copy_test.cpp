// The work copy made while the program file is read: the same bytes as the in-memory work
// copy however the file's chunks and the reader's requests cut the line breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/system_file.h"
#include "common/temp_folder.h"
#include "compiler/work_files.h"

namespace zepbc::compiler {
namespace {

namespace fs = std::filesystem;
using Conversion = StreamedWorkCopy::Conversion;

constexpr std::size_t kChunk = 64 * 1024;  // the size the source reads the file in
constexpr std::uint64_t kNoLimit = 1ull << 40;

class StreamedWorkCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zepbc::testing::MakeTempFolder("zepbc-stream-");
  }
  void TearDown() override { fs::remove_all(dir_); }

  StreamedWorkCopy Source(const std::string& text, Conversion conversion, std::uint64_t limit = kNoLimit) {
    const fs::path path = dir_ / "program.bas";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    base::system::FileDescriptor file = base::system::OpenForReading(path).value();
    EXPECT_TRUE(file.valid());
    return StreamedWorkCopy(std::move(file), limit, conversion);
  }

  fs::path dir_;
};

// Everything one pass reads, `request` bytes at a time; every read but the last is full.
std::string ReadAll(StreamedWorkCopy& source, std::size_t request) {
  EXPECT_TRUE(source.Open());
  std::string all;
  std::vector<std::uint8_t> buffer(request);
  for (;;) {
    const std::size_t got = source.Read(buffer);
    all.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < request) break;
  }
  std::vector<std::uint8_t> after(request);
  EXPECT_EQ(source.Read(after), 0u) << "bytes after the end";
  return all;
}

std::string InMemory(const std::string& text) {
  const std::vector<std::uint8_t> made = MakeWorkCopy(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return {made.begin(), made.end()};
}

TEST_F(StreamedWorkCopyTest, AgreesWithTheInMemoryWorkCopyOnRandomLineBreaks) {
  std::mt19937 random(61);
  constexpr char kAlphabet[] = {'A', '\r', '\n', '\r', '\n', 'B'};
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = kAlphabet[random() % std::size(kAlphabet)];
    StreamedWorkCopy source = Source(text, Conversion::kWorkCopy);
    // 1 and 2 leave a CR LF half written at the end of a request; 512 is the reader's block.
    for (const std::size_t request : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{512}}) {
      ASSERT_EQ(ReadAll(source, request), InMemory(text)) << ::testing::PrintToString(text) << " by " << request;
      ASSERT_TRUE(source.readStatus().ok());
    }
  }
}

TEST_F(StreamedWorkCopyTest, LineBreaksAcrossTheFilesChunks) {
  // A CR as a chunk's last byte with its LF the next chunk's first must stay one line break.
  struct Case {
    std::size_t at;  // where the break starts
    std::string lineBreak;
  };
  const Case cases[] = {{kChunk - 1, "\r\n"}, {kChunk - 1, "\r"},   {kChunk - 1, "\n"}, {kChunk, "\r\n"},
                        {kChunk - 2, "\r\n"}, {kChunk - 1, "\r\r"}, {2 * kChunk - 1, "\r\n"}};
  for (const Case& c : cases) {
    const std::string text = std::string(c.at, 'A') + c.lineBreak + "B\n";
    StreamedWorkCopy source = Source(text, Conversion::kWorkCopy);
    for (const std::size_t request : {std::size_t{512}, std::size_t{kChunk + 3}}) {
      EXPECT_EQ(ReadAll(source, request), InMemory(text)) << "break at " << c.at << " by " << request;
    }
  }
}

TEST_F(StreamedWorkCopyTest, ChunksOfCrLfLinesPassWholeWhereverTheirEndsFall) {
  // Every line break is a CR LF, so the chunks pass unchanged; shifting the lines shifts
  // where a chunk's end cuts them, once between a CR and its LF. The same lines after a
  // lone LF, and with one lone CR far inside, must still be converted.
  for (std::size_t shift = 0; shift < 4; ++shift) {
    std::string lines;
    for (int i = 0; i < 40000; ++i) lines += "AB\r\n";
    for (const std::string& text : {std::string(shift, 'X') + lines, "\n" + std::string(shift, 'X') + lines,
                                    std::string(shift, 'X') + lines.substr(0, 70001) + "\r" + lines.substr(70001)}) {
      StreamedWorkCopy source = Source(text, Conversion::kWorkCopy);
      ASSERT_EQ(ReadAll(source, 512), InMemory(text)) << "shift " << shift;
    }
  }
}

TEST_F(StreamedWorkCopyTest, RawPassesTheBytesUnchangedAndEveryPassStartsAgain) {
  const std::string text = std::string(kChunk + 10, 'x') + "\rA\nB\r\n\xFF\xFF";
  StreamedWorkCopy source = Source(text, Conversion::kRaw);
  EXPECT_EQ(ReadAll(source, 512), text);
  EXPECT_EQ(ReadAll(source, 7), text) << "the second pass";
  StreamedWorkCopy empty = Source("", Conversion::kWorkCopy);
  EXPECT_EQ(ReadAll(empty, 512), "\r\n");
}

TEST_F(StreamedWorkCopyTest, AFileBeyondTheLimitEndsTheCopyWithTheReason) {
  // The command line refuses a file larger than the limit before it compiles; one that
  // grows past it while it is read must not be compiled as if it were whole.
  StreamedWorkCopy source = Source(std::string(100, 'A'), Conversion::kWorkCopy, 10);
  const std::string read = ReadAll(source, 512);
  ASSERT_FALSE(source.readStatus().ok());
  EXPECT_EQ(source.readStatus().message(), "File too large: 100 bytes, at most 10");
  EXPECT_LT(read.size(), 100u);
}

}  // namespace
}  // namespace zepbc::compiler
