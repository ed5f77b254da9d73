/*
 * Runs whole downloads against a scripted terminal and checks both ends of the line. A test fills
 * a DownloadSetup with the object program, the terminal's script, port settings and retry answers,
 * picks a source for the settings block, and passes them to RunAgainstTerminal. The DownloadRun
 * that comes back holds the result, what the terminal received and what the user was shown or
 * asked. An attempt goes from the handshake through a confirmation, in checksum mode only, to the
 * frames and the end mark. Later tests break one of these steps at a time, or cancel, or keep the
 * port from opening.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "codegen/object_reader.h"
#include "download/protocol.h"
#include "download/settings_block_source.h"
#include "download/support/download_run.h"

namespace zepbc::download {
namespace {

using testing::DownloadRun;
using testing::DownloadSetup;
using testing::kAlways;
using testing::MakeObjectProgram;
using testing::MakeSettingsBlock;
using testing::MakeSettingsBytes;
using testing::RunAgainstTerminal;
using testing::TerminalScript;
using Frames = std::vector<std::vector<std::uint8_t>>;

// The targets used for settings blocks. In these tests the block sent is 100 bytes long for 7 and
// 256 for 9.
constexpr std::uint8_t kBirch = 7;
constexpr std::uint8_t kCedar = 9;
const std::string kComplete = "Download completely!";
const std::string kFrameRefusedText = "Error on downloading!\nPlease reset your terminal and try again!";
const std::string kRetryText = "Download failed, would you like to retry?";

// Copies size bytes from offset on. The range is not checked, so offset + size must not pass the
// end of bytes.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// The frames a terminal must receive, written out from the object program's layout: the
// block, the slot counts, lineBlocks, B + (B + 1) / 2 table blocks, codeBlocks, M code blocks.
Frames ExpectedFrames(const std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& program,
                      std::size_t lineBlocks, std::size_t codeBlocks, bool checksum) {
  Frames frames = {block, Slice(program, 0, 8), Slice(program, 8, 2)};
  std::size_t offset = 10;
  // With lineBlocks = 3 this takes 3 + 2 = 5 blocks and moves offset from 10 to 330, where the two
  // bytes of codeBlocks lie; the code then starts at 332.
  for (std::size_t i = 0; i < lineBlocks + (lineBlocks + 1) / 2; ++i, offset += 64) {
    frames.push_back(Slice(program, offset, 64));
  }
  frames.push_back(Slice(program, offset, 2));
  offset += 2;
  for (std::size_t i = 0; i < codeBlocks; ++i, offset += 64) frames.push_back(Slice(program, offset, 64));
  if (checksum) {
    // The checksum is worked out over the frame before it is appended, so it does not cover
    // itself.
    for (std::vector<std::uint8_t>& frame : frames) frame.push_back(FrameChecksum(frame));
  }
  return frames;
}

// Counts identical frames, which shows how often a frame was sent again.
int CountOf(const Frames& frames, const std::vector<std::uint8_t>& frame) {
  return static_cast<int>(std::count(frames.begin(), frames.end(), frame));
}

TEST(FrameChecksum, MakesTheFrameAddUpTo255) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  // 97 + 98 + 99 = 294, which is 38 modulo 256, and 255 - 38 = 217 = 0xD9.
  EXPECT_EQ(FrameChecksum(abc), 0xD9);
  // A sum far beyond one byte: 300 * 255 = 76500 leaves 212 modulo 256, so the checksum has to be
  // 43.
  const std::vector<std::uint8_t> ones(300, 0xFF);
  EXPECT_EQ((std::accumulate(ones.begin(), ones.end(), 0u) + FrameChecksum(ones)) % 256, 255u);
}

// One successful transfer: the sizes of the block and the program, and how the terminal behaves
// while receiving them.
struct TransferCase {
  const char* name;
  std::uint8_t target;
  std::size_t blockSize;
  std::uint16_t lineBlocks;
  std::uint16_t codeBlocks;
  bool checksum;
  bool splitReplies;
  int replyDelayMs;
};

// Odd and even line block counts are both here because the second table is rounded up: 1 gives 1
// block, 2 gives 1 and 3 gives 2.
const TransferCase kTransferCases[] = {
    {"BirchPlainOneLineBlock", kBirch, 100, 1, 2, false, false, 0},
    {"CedarPlainThreeLineBlocks", kCedar, 256, 3, 3, false, false, 0},
    {"BirchChecksumThreeLineBlocks", kBirch, 100, 3, 2, true, false, 0},
    {"CedarChecksumOneLineBlock", kCedar, 256, 1, 1, true, false, 0},
    {"ChecksumRepliesSplitOverReads", kBirch, 100, 1, 1, true, true, 0},
    {"SlowTerminal", kBirch, 100, 2, 1, false, false, 150},
};

class TransferTest : public ::testing::TestWithParam<TransferCase> {};

// Compares the complete list of frames in order, so a lost, repeated, swapped or altered frame
// fails the test.
TEST_P(TransferTest, TerminalReceivesEveryFrameExactlyOnce) {
  const TransferCase& row = GetParam();
  DownloadSetup setup;
  setup.script.checksumMode = row.checksum;
  setup.script.splitReplies = row.splitReplies;
  setup.script.replyDelay = std::chrono::milliseconds(row.replyDelayMs);
  setup.program = MakeObjectProgram(row.lineBlocks, row.codeBlocks);
  const std::vector<std::uint8_t> block = MakeSettingsBytes(row.target, row.blockSize);
  BuiltSettingsBlock source(block);

  const DownloadRun run = RunAgainstTerminal(setup, source);

  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  const Frames expected = ExpectedFrames(block, setup.program, row.lineBlocks, row.codeBlocks, row.checksum);
  // The 4 are the settings block, the slot counts and the two block counts. Three line blocks and
  // three code blocks make 4 + 3 + 2 + 3 = 12 frames.
  EXPECT_EQ(run.terminal.frames.size(), 4u + row.lineBlocks + (row.lineBlocks + 1) / 2 + row.codeBlocks);
  EXPECT_EQ(run.terminal.frames, expected);
  // In checksum mode each frame is one byte longer, so a 100-byte block arrives as 101 bytes and
  // the 8 slot count bytes as 9.
  EXPECT_EQ(run.terminal.frames.front().size(), row.blockSize + (row.checksum ? 1 : 0));
  EXPECT_EQ(run.terminal.frames[1].size(), row.checksum ? 9u : 8u);
  EXPECT_EQ(run.terminal.handshakeRequests, 1);
  // The confirmation step belongs to checksum mode; a plain terminal must not see one.
  EXPECT_EQ(run.terminal.confirmations, row.checksum ? 1 : 0);
  EXPECT_EQ(run.terminal.endMarks, 1);
  // Nothing may reach the terminal outside the handshake, the confirmation, the frames and the end
  // mark.
  EXPECT_EQ(run.terminal.unexpectedBytes, 0u);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(run.ui.progressOpened, 1);
  EXPECT_EQ(run.ui.progressClosed, 1);
  EXPECT_TRUE(run.ui.asked.empty());
  EXPECT_FALSE(run.portLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(Rows, TransferTest, ::testing::ValuesIn(kTransferCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct HeldOutputCase {
  const char* name;
  int holdMs;
  DownloadResult result;
};

// XOFF before the handshake answer: the PC's output stops until XON. Held for good, the
// settings block cannot be written within its write time-out and is refused unanswered.
const HeldOutputCase kHeldOutputCases[] = {
    {"ResumedByXon", 100, DownloadResult::kSucceeded},
    {"NeverResumed", kAlways, DownloadResult::kFailed},
};

class XonXoffTest : public ::testing::TestWithParam<HeldOutputCase> {};

// Both outcomes are checked at the terminal: either all frames arrive after the pause, or not a
// single complete one.
TEST_P(XonXoffTest, OutputWaitsForTheTerminal) {
  DownloadSetup setup;
  setup.script.holdOutputMs = GetParam().holdMs;
  // Selects XON/XOFF for the PC's side of the line, without which the terminal's XOFF would not
  // hold its output back.
  setup.portSettings.flowControlIndex = 2;
  setup.program = MakeObjectProgram(1, 1);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, GetParam().result);
  if (GetParam().result == DownloadResult::kSucceeded) {
    // 4 frames besides the blocks, 2 table blocks and 1 code block.
    EXPECT_EQ(run.terminal.frames.size(), 7u);
  } else {
    EXPECT_TRUE(run.terminal.frames.empty());
    // A write that times out is reported with the same message as a frame the terminal refuses.
    EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{kFrameRefusedText});
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, XonXoffTest, ::testing::ValuesIn(kHeldOutputCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Progress, MovesAfterEveryBlockByTheShareOfTheFileSent) {
  DownloadSetup setup;
  setup.program = MakeObjectProgram(1, 13);
  // 10 header bytes, 2 table blocks of 64, 2 bytes of codeBlocks and 13 code blocks of 64 make
  // 972. The percentages below depend on this size.
  ASSERT_EQ(setup.program.size(), 972u);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  ASSERT_EQ(run.result, DownloadResult::kSucceeded);
  ASSERT_EQ(run.ui.progress.size(), 15u);  // one per 64-byte frame; the small frames do not move it
  EXPECT_EQ(run.ui.progress.front(), 7);    // (8 + 2 + 64) * 100 / 972
  EXPECT_EQ(run.ui.progress[1], 14);        // 138 * 100 / 972
  EXPECT_EQ(run.ui.progress[2], 20);        // 140 + 64 after codeBlocks' 2 bytes
  EXPECT_EQ(run.ui.progress.back(), 100);   // the whole file
}

// The stored settings file and the first frame the terminal must get for it.
struct SettingsFileCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::vector<std::uint8_t> sentBlock;
};

// Fills up with zeros to size; a longer input would be cut to it. The parameter is a copy, so the
// caller's bytes stay as they are.
std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

std::vector<SettingsFileCase> SettingsFileCases() {
  // 83 bytes is the shortest file these tests see accepted; one of 82 is refused further down.
  const std::vector<std::uint8_t> shortFile = MakeSettingsBytes(kBirch, 83);
  const std::vector<std::uint8_t> shortLayout = MakeSettingsBytes(kBirch, 102);
  std::vector<std::uint8_t> cedar = MakeSettingsBytes(kCedar, 256);
  cedar[193] = 0xA1;  // stored bytes beyond what a built block holds still go out as stored
  return {
      {"EightyThreeBytesZeroFilled", shortFile, Padded(shortFile, 100)},
      {"ShortLayoutLosesItsLastTwoBytes", shortLayout, Slice(shortLayout, 0, 100)},
      {"CedarSendsAll256AsStored", cedar, cedar},
      {"LongerFileCutToTheBlock", MakeSettingsBytes(kCedar, 300), MakeSettingsBytes(kCedar, 256)},
  };
}

class SettingsFileTest : public ::testing::TestWithParam<SettingsFileCase> {};

// Empties the folder first, so an ini file left by an earlier run cannot stand in for one a test
// expects to be missing. Each caller needs a name of its own, because they share the temporary
// directory.
std::filesystem::path FreshDirectory(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("zepbc-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST_P(SettingsFileTest, MenuDownloadSendsTheFileBesideTheProgram) {
  const std::filesystem::path dir = FreshDirectory(GetParam().name);
  ASSERT_TRUE(base::WriteFileAtomically(dir / "PROG.ini", GetParam().file, zepbc::base::Durability::kAtomicOnly).ok());
  // The source is given the program's path and finds PROG.ini from it. PROG.ZEP itself is not
  // created here; the program bytes come from setup.
  SettingsFileBeside source(dir / "PROG.ZEP");
  DownloadSetup setup;
  setup.program = MakeObjectProgram(1, 1);
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  // Stops the test before front() is called on an empty list, which would be undefined.
  ASSERT_FALSE(run.terminal.frames.empty());
  EXPECT_EQ(run.terminal.frames.front(), GetParam().sentBlock);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFileTest, ::testing::ValuesIn(SettingsFileCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// The settings file is read once the terminal has answered, so each attempt costs a handshake, and
// a failed read leads to the retry question.
TEST(SettingsFile, MissingOrShortFileFailsAfterTheHandshakeAndOffersARetry) {
  const std::filesystem::path dir = FreshDirectory("missing-ini");
  ASSERT_TRUE(base::WriteFileAtomically(dir / "SHORT.ini", MakeSettingsBytes(kBirch, 82), zepbc::base::Durability::kAtomicOnly).ok());
  for (const char* program : {"MISSING.zep", "SHORT.zep"}) {
    SettingsFileBeside source(dir / program);
    DownloadSetup setup;
    setup.program = MakeObjectProgram(1, 1);
    setup.retryAnswers = {true};  // the retry reads the file again and fails again
    const DownloadRun run = RunAgainstTerminal(setup, source);
    EXPECT_EQ(run.result, DownloadResult::kFailed) << program;
    EXPECT_EQ(run.ui.Texts(), (std::vector<std::string>{"Can't open the ini file!", "Can't open the ini file!"}));
    EXPECT_EQ(run.ui.asked, (std::vector<std::string>{kRetryText, kRetryText}));
    // One request for the first attempt and one for the retry; no frame follows either, because
    // the settings block would be the first.
    EXPECT_EQ(run.terminal.handshakeRequests, 2) << program;
    EXPECT_TRUE(run.terminal.frames.empty()) << program;
  }
}

struct RefusedFrameCase {
  const char* name;
  bool checksum;
  int sends;
};

// A refused frame is final in plain mode, while checksum mode sends it again up to five times
// before giving up.
const RefusedFrameCase kRefusedFrameCases[] = {{"PlainSendsOnce", false, 1}, {"ChecksumSendsSixTimes", true, 6}};

class RefusedFrameTest : public ::testing::TestWithParam<RefusedFrameCase> {};

// The terminal refuses the same frame each time it comes, so the attempt ends after the number of
// sends its mode allows.
TEST_P(RefusedFrameTest, FrameAnsweredNakEndsTheTransfer) {
  DownloadSetup setup;
  setup.script.checksumMode = GetParam().checksum;
  setup.script.nakFrame = 3;  // the first block of the line start table
  setup.program = MakeObjectProgram(1, 2);
  const std::vector<std::uint8_t> block = MakeSettingsBytes(kBirch, 100);
  BuiltSettingsBlock source(block);
  const DownloadRun run = RunAgainstTerminal(setup, source);

  EXPECT_EQ(run.result, DownloadResult::kFailed);
  const Frames expected = ExpectedFrames(block, setup.program, 1, 2, GetParam().checksum);
  // Frames 0 to 2 went through before this one, and frame 3 must be the only one repeated.
  EXPECT_EQ(CountOf(run.terminal.frames, expected[3]), GetParam().sends);
  // That makes 3 + 1 = 4 frames in plain mode and 3 + 6 = 9 in checksum mode.
  EXPECT_EQ(run.terminal.frames.size(), 3u + GetParam().sends);  // nothing after the refused frame
  EXPECT_EQ(run.terminal.endMarks, 0);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{kFrameRefusedText});
  EXPECT_EQ(run.ui.asked, std::vector<std::string>{kRetryText});
  EXPECT_EQ(run.ui.progressClosed, 1);
  EXPECT_FALSE(run.portLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedFrameTest, ::testing::ValuesIn(kRefusedFrameCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Retry, AnotherAttemptStartsAgainWithTheHandshakeAndResendsEverything) {
  DownloadSetup setup;
  // Frame numbers start at 0, so this is the lineBlocks frame. In plain mode a single NAK is
  // enough to end the first attempt, and nakTimes lets the second one pass.
  setup.script.nakFrame = 2;
  setup.script.nakTimes = 1;
  setup.program = MakeObjectProgram(1, 1);
  setup.retryAnswers = {true};
  const std::vector<std::uint8_t> block = MakeSettingsBytes(kBirch, 100);
  BuiltSettingsBlock source(block);
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  EXPECT_EQ(run.terminal.handshakeRequests, 2);
  // The settings block was accepted the first time and is sent again all the same: a retry does
  // not carry on at the refused frame.
  EXPECT_EQ(CountOf(run.terminal.frames, block), 2);
  EXPECT_EQ(run.ui.Texts(), (std::vector<std::string>{kFrameRefusedText, kComplete}));
  EXPECT_EQ(run.ui.progressOpened, 2);
  EXPECT_EQ(run.ui.terminalAwaited, 2);  // once the port is open, and again for the retry
}

TEST(Retry, EveryAttemptTakesTheChecksumModeOfItsOwnHandshake) {
  DownloadSetup setup;
  // The terminal asks for checksums in its first handshake and not in its second; a mode kept from
  // the first attempt would add a byte to each later frame.
  setup.script.checksumByAttempt = {true, false};
  setup.script.nakFrame = 0;
  // Fewer NAKs would let a repeat succeed within the first attempt, and the second handshake would
  // not take place.
  setup.script.nakTimes = 6;  // the whole first attempt's sends of the settings block
  setup.program = MakeObjectProgram(1, 1);
  setup.retryAnswers = {true};
  const std::vector<std::uint8_t> block = MakeSettingsBytes(kBirch, 100);
  BuiltSettingsBlock source(block);
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  const Frames checksummed = ExpectedFrames(block, setup.program, 1, 1, true);
  const Frames plain = ExpectedFrames(block, setup.program, 1, 1, false);
  EXPECT_EQ(CountOf(run.terminal.frames, checksummed[0]), 6);
  // 6 refused sends of the checksummed block and the 7 frames of the plain attempt, 13 in all.
  EXPECT_EQ(run.terminal.frames.size(), 6u + plain.size());
  EXPECT_EQ(Frames(run.terminal.frames.begin() + 6, run.terminal.frames.end()), plain);
  // The single confirmation comes from the first attempt.
  EXPECT_EQ(run.terminal.confirmations, 1);
}

// naks is how many confirmations the terminal refuses before it gives acceptingReply;
// confirmations is how many it must have seen by the end.
struct ConfirmationCase {
  const char* name;
  int naks;
  std::string acceptingReply;
  DownloadResult result;
  int confirmations;
};

// A silent acceptance waits out the 2 s deadline once.
const ConfirmationCase kConfirmationCases[] = {
    {"ThreeNaksGiveUp", kAlways, "ACK\r", DownloadResult::kFailed, 3},
    {"TwoNaksThenAccepted", 2, "ACK\r", DownloadResult::kSucceeded, 3},
    {"SilenceAccepts", 0, "", DownloadResult::kSucceeded, 1},
    {"AnyOtherAnswerAccepts", 0, "XY\r", DownloadResult::kSucceeded, 1},
};

class ConfirmationTest : public ::testing::TestWithParam<ConfirmationCase> {};

// Up to three confirmations are sent, and each NAK uses one up. Two NAKs still leave the third, so
// the transfer goes on; a third NAK ends the attempt.
TEST_P(ConfirmationTest, OnlyNakRefusesTheConfirmation) {
  DownloadSetup setup;
  setup.script.checksumMode = true;
  setup.script.confirmationNaks = GetParam().naks;
  setup.script.confirmationReply = GetParam().acceptingReply;
  setup.program = MakeObjectProgram(1, 1);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, GetParam().result);
  EXPECT_EQ(run.terminal.confirmations, GetParam().confirmations);
  if (GetParam().result == DownloadResult::kFailed) {
    EXPECT_EQ(run.ui.Texts(),
              std::vector<std::string>{"Communication error!\nPlease reset your terminal and try again."});
    // The confirmation comes before the settings block, so a refusal leaves the terminal without a
    // frame and the progress display unopened.
    EXPECT_TRUE(run.terminal.frames.empty());
    EXPECT_EQ(run.ui.progressOpened, 0);
  } else {
    EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{kComplete});
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ConfirmationTest, ::testing::ValuesIn(kConfirmationCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Waits out three 2 s deadlines.
TEST(Handshake, SilentTerminalIsNotReadyAfterExactlyThreeRequests) {
  DownloadSetup setup;
  setup.script.silentHandshakes = kAlways;
  setup.program = MakeObjectProgram(1, 1);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kFailed);
  EXPECT_EQ(run.terminal.handshakeRequests, 3);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"Terminal is not ready!"});
  EXPECT_EQ(run.ui.asked, std::vector<std::string>{kRetryText});
  // Progress is opened only after the terminal has answered; until then the user is told once that
  // the terminal is awaited, however many requests go out.
  EXPECT_EQ(run.ui.progressOpened, 0);
  EXPECT_EQ(run.ui.terminalAwaited, 1);
}

// One unanswered request uses up its deadline, and the answer to the next one starts the transfer
// without a message or a retry question.
TEST(Handshake, TerminalAnsweringTheSecondRequestIsInTime) {
  DownloadSetup setup;
  setup.script.silentHandshakes = 1;
  setup.program = MakeObjectProgram(1, 1);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kSucceeded);
  EXPECT_EQ(run.terminal.handshakeRequests, 2);
}

struct EndCase {
  const char* name;
  std::string reply;
  DownloadResult result;
};

// The reply needs to begin with ACK: "ACKOK" passes, while "AC" is too short.
const EndCase kEndCases[] = {
    {"AckSucceeds", "ACK\r", DownloadResult::kSucceeded},
    {"AckWithMoreSucceeds", "ACKOK\r", DownloadResult::kSucceeded},
    {"AcFails", "AC\r", DownloadResult::kFailed},
    {"NakFails", "NAK\r", DownloadResult::kFailed},
};

class EndMarkTest : public ::testing::TestWithParam<EndCase> {};

// All frames have been accepted by this point, so the answer to the end mark alone decides the
// result.
TEST_P(EndMarkTest, DownloadSucceedsWhenTheEndMarkIsAcknowledged) {
  DownloadSetup setup;
  setup.script.endReply = GetParam().reply;
  setup.program = MakeObjectProgram(1, 1);
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, GetParam().result);
  // The end mark is sent once, even when its answer is not an ACK.
  EXPECT_EQ(run.terminal.endMarks, 1);
  if (GetParam().result == DownloadResult::kSucceeded) {
    EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{kComplete});
  } else {
    EXPECT_TRUE(run.ui.Texts().empty());  // no message, only the retry question
    EXPECT_EQ(run.ui.asked, std::vector<std::string>{kRetryText});
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, EndMarkTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A damaged program and the detail that must be shown with the message.
struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> program;
  const char* reason;  // the object-program reader's words
};

// Everything the object-program reader refuses is refused here too, before the port opens.
std::vector<DamagedCase> DamagedCases() {
  std::vector<std::uint8_t> cutInTables = MakeObjectProgram(3, 1);
  // Three line blocks need 3 + 2 = 5 table blocks; this leaves the header and 3 of them.
  cutInTables.resize(10 + 64 * 3);
  std::vector<std::uint8_t> cutInCode = MakeObjectProgram(1, 4);
  cutInCode.pop_back();
  std::vector<std::uint8_t> hugeCodeBlocks = MakeObjectProgram(1, 1);
  // Offset 138 = 10 + 2 * 64 holds the two bytes of codeBlocks. 0xFFFF announces 65535 blocks
  // where the file has one.
  hugeCodeBlocks[12 + 64 * 2 - 2] = 0xFF;
  hugeCodeBlocks[12 + 64 * 2 - 1] = 0xFF;
  std::vector<std::uint8_t> noLineBlocks = MakeObjectProgram(1, 1);
  // Byte 8 is the low byte of lineBlocks, so the count drops from 1 to 0.
  noLineBlocks[8] = 0;  // its frames would still fit the file
  std::vector<std::uint8_t> unknownTag = MakeObjectProgram(1, 1);
  // Offset 140 is the first byte after codeBlocks, which the reader reports as code offset 0.
  unknownTag[12 + 64 * 2] = 0xD4;
  return {
      {"CutInTheLineTables", cutInTables, "truncated source line table"},
      {"OneByteShortOfItsCode", cutInCode, "code area shorter than its code block count"},
      {"CodeBlocksBeyondTheFile", hugeCodeBlocks, "code area shorter than its code block count"},
      {"NoHeader", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "truncated header"},
      {"NoLineBlocks", noLineBlocks, "line block count is 0"},
      {"BytesAfterTheLastCodeBlock", MakeObjectProgram(1, 1, 1), "bytes after the last code block"},
      {"UnknownElementTag", unknownTag, "unknown element tag 0xD4 at code offset 0"},
  };
}

class DamagedProgramTest : public ::testing::TestWithParam<DamagedCase> {};

// The check comes before any traffic: no handshake, no stray byte, and no retry question, since
// sending the same bytes again could not help.
TEST_P(DamagedProgramTest, NothingIsSent) {
  DownloadSetup setup;
  setup.program = GetParam().program;
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kDamagedProgram);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"The object program is damaged."});
  ASSERT_EQ(run.ui.shown.size(), 1u);
  EXPECT_EQ(run.ui.shown[0].detail, GetParam().reason);
  const std::vector<std::uint8_t> bytes = GetParam().program;
  // Passes the same bytes to the reader directly, so the download and the reader have to agree on
  // what is damaged.
  EXPECT_FALSE(codegen::ReadObjectProgram(bytes).ok());
  EXPECT_EQ(run.terminal.handshakeRequests, 0);
  EXPECT_EQ(run.terminal.unexpectedBytes, 0u);
  EXPECT_TRUE(run.ui.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedProgramTest, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// The terminal's script sets the switch while the transfer runs. A cancelled download shows its
// own message, asks nothing and still closes the progress display and the port.
TEST(Cancellation, StopsAtOnceAndClosesThePort) {
  testing::CancelSwitch cancel;
  DownloadSetup setup;
  setup.program = MakeObjectProgram(2, 4);
  // Called with the frame's number, counted from 0. The lambda holds a reference to cancel, which
  // therefore has to live until the run is over.
  setup.script.onFrame = [&cancel](int frame) {
    if (frame == 4) cancel.cancelled = true;
  };
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  SystemSerialPort port;
  const DownloadRun run = RunAgainstTerminal(setup, source, &port, &cancel);
  EXPECT_EQ(run.result, DownloadResult::kCancelled);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"Download cancelled."});
  EXPECT_TRUE(run.ui.asked.empty());
  EXPECT_EQ(run.ui.progressClosed, 1);
  // Frames 0 to 4 arrived; the sixth frame must not follow once the switch is set.
  EXPECT_EQ(run.terminal.frames.size(), 5u);
  EXPECT_EQ(run.terminal.endMarks, 0);
  EXPECT_FALSE(run.portLeftOpen);
}

// A terminal that does not answer can be given up on while its answer is waited for.
TEST(Cancellation, WorksWhileASilentTerminalIsWaitedFor) {
  testing::CancelSwitch cancel;
  DownloadSetup setup;
  setup.program = MakeObjectProgram(1, 1);
  setup.script.silentHandshakes = kAlways;
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  SystemSerialPort port;
  std::thread user([&cancel] {
    // 200 ms falls well inside the first 2 s deadline, so the download is still waiting for its
    // first answer when the switch is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel.cancelled = true;
  });
  const DownloadRun run = RunAgainstTerminal(setup, source, &port, &cancel);
  // The thread must be joined before it is destroyed, or the program terminates, and it uses
  // cancel by reference. No ASSERT may return from the test before this line.
  user.join();
  EXPECT_EQ(run.result, DownloadResult::kCancelled);
  EXPECT_EQ(run.ui.terminalAwaited, 1);
  EXPECT_EQ(run.ui.progressOpened, 0);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"Download cancelled."});
  EXPECT_TRUE(run.ui.asked.empty());
  EXPECT_FALSE(run.portLeftOpen);
}

// Calls RunDownload directly, since no terminal is needed when the port does not open. An empty
// device is read as COM port 0, just like "0".
TEST(PortFailures, PortThatCannotBeOpenedSaysWhy) {
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const std::vector<std::uint8_t> program = MakeObjectProgram(1, 1);
  for (const auto& [device, reason] : {std::pair<std::string, std::string>{"/dev/zepbc-none", "No such device: /dev/zepbc-none"},
                                       {"0", "No such device: COM port 0"},
                                       {"", "No such device: COM port 0"}}) {
    // New objects for each device, so the counts checked below start at zero.
    testing::RecordingUi ui;
    SystemSerialPort port;
    SteadyClock clock;
    testing::CancelSwitch cancel;
    DownloadJob job{{}, program, source};
    job.portSettings.device = device;
    EXPECT_EQ(RunDownload(job, {port, ui, clock, cancel}), DownloadResult::kFailed);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Can't open the COM port!");
    EXPECT_EQ(ui.shown[0].detail, reason);
    // A port that does not open ends the download without a retry question.
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(ui.terminalAwaited, 0);
  }
}

// The port does open here, but setting up the line fails. That also ends the download without a
// question, and the port has to be closed again.
TEST(PortFailures, LineTheDeviceRefusesEndsTheDownloadBeforeTheHandshake) {
  DownloadSetup setup;
  setup.program = MakeObjectProgram(1, 1);
  setup.portSettings.dataBitsIndex = 0;  // 7 data bits: a pseudo-terminal has only 8
  BuiltSettingsBlock source(MakeSettingsBlock(kBirch, 100));
  const DownloadRun run = RunAgainstTerminal(setup, source);
  EXPECT_EQ(run.result, DownloadResult::kFailed);
  EXPECT_EQ(run.ui.Texts(), std::vector<std::string>{"Error on setting communication state"});
  EXPECT_EQ(run.terminal.handshakeRequests, 0);
  EXPECT_TRUE(run.ui.asked.empty());
  EXPECT_FALSE(run.portLeftOpen);
}

}  // namespace
}  // namespace zepbc::download
