/*
 * Runs `zepbc download` with one or more --port options against simulated terminals and checks the
 * exit status, the summary, the messages and what the terminals received. The tests turn
 * TerminalScripts into simulators and hand these to Download, which stops them before it returns,
 * so that their records are complete when they are read. Summary builds the expected table from
 * the same simulators in the same order. Cancelling is triggered from a script's onFrame callback,
 * which ties it to the progress of a download and not to a clock.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/support/command_runner.h"
#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::cli {
namespace {

using download::testing::MakeObjectProgram;
using download::testing::MakeSettingsBytes;
using download::testing::ProgramReceived;
using download::testing::TerminalRecord;
using download::testing::TerminalScript;
using download::testing::TerminalSimulator;
using testing::CommandRun;

// Serves both as the file that is sent and as the program a terminal must have received.
const std::vector<std::uint8_t> kProgram = MakeObjectProgram(1, 2);
// Added up for kProgram: 1 + 1 + 1 + 2 + 1 + 2 = 8. The station test works out from it when to
// interrupt, so it has to follow any change in the frames sent.
constexpr std::size_t kFramesPerDownload = 8;  // block, 8, 2, two table blocks, 2, two code blocks

// Ctrl+C is held back in every thread while a test runs, as the command holds it back in its
// own, so that a signal sent to the process waits for the command's check.
class HeldInterrupt {
 public:
  // A new thread inherits the signal mask of the thread that starts it, so this object must be
  // made before the simulators and the command start theirs. A thread without the block could take
  // the SIGINT, which by default ends the process.
  HeldInterrupt() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous_);
  }
  // A SIGINT still pending at this point would be delivered as soon as the old mask is back, so
  // the command must have consumed it by then.
  ~HeldInterrupt() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  // True when the command returned without taking the signal that was sent to the process.
  static bool LeftPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGINT) == 1;
  }

 private:
  sigset_t previous_{};
};

class ParallelDownloadCommandTest : public testing::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    program_ = Write("PROG.ZEP", kProgram);
    // Made with 102 here, while the first frame a terminal receives is compared with the result of
    // the same call with 100. The file's name matches the program's, which is how the command
    // finds it without an option.
    Write("PROG.ini", MakeSettingsBytes(7, 102));
  }

  // Runs `zepbc download` with a --port for every terminal and `extra` options.
  CommandRun Download(std::vector<std::unique_ptr<TerminalSimulator>>& terminals, std::vector<std::string> extra = {},
                      TextInput* in = nullptr) {
    std::vector<std::string> args = {"download"};
    for (const auto& terminal : terminals) {
      args.push_back("--port");
      args.push_back(terminal->devicePath());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(program_);
    // The views point into the strings of args, so args must not change from here until the run is
    // over.
    std::vector<std::string_view> views(args.begin(), args.end());
    const CommandRun run = testing::Zepbc(views, in);
    // Stopped before the caller looks at the records or opens the device paths itself.
    for (auto& terminal : terminals) terminal->Stop();
    return run;
  }

  // Terminal i plays script i, and the order is also that of the --port options and of the
  // summary's rows. Each simulator is held by pointer, so it stays at its address while the vector
  // grows.
  static std::vector<std::unique_ptr<TerminalSimulator>> Terminals(const std::vector<TerminalScript>& scripts) {
    std::vector<std::unique_ptr<TerminalSimulator>> terminals;
    for (const TerminalScript& script : scripts) terminals.push_back(std::make_unique<TerminalSimulator>(script));
    return terminals;
  }

  std::string program_;
};


// The summary as the command prints it: the columns padded to the device paths' width.
std::string Summary(const std::vector<std::unique_ptr<TerminalSimulator>>& terminals,
                    const std::vector<std::string>& rows) {
  // Starts at 4, the length of "PORT", so the subtraction below cannot go under zero. With
  // /dev/pts/12 (11) as the longest path, the heading gets 11 - 4 + 2 = 9 spaces, that path 2 and
  // /dev/pts/3 (10) 3, so that the next column begins after 13 characters in each line.
  std::size_t width = 4;
  for (const auto& terminal : terminals) width = std::max(width, terminal->devicePath().size());
  std::string text = "PORT" + std::string(width - 4 + 2, ' ') + "RESULT     SUCCEEDED  FAILED\n";
  // Needs one row for each terminal; the index into rows is not checked.
  for (std::size_t i = 0; i < terminals.size(); ++i) {
    const std::string& device = terminals[i]->devicePath();
    text += device + std::string(width - device.size() + 2, ' ') + rows[i] + "\n";
  }
  return text;
}

TEST_F(ParallelDownloadCommandTest, TerminalRefusingAFrameFailsOnlyItsPort) {
  std::vector<TerminalScript> scripts(3);
  // Only the middle terminal refuses a frame, so both a port before it and one after it must be
  // seen to finish.
  scripts[1].nakFrame = 3;
  auto terminals = Terminals(scripts);
  const CommandRun run = Download(terminals);
  EXPECT_EQ(run.status, kExitProgramErrors);
  EXPECT_EQ(run.out, Summary(terminals, {"succeeded  1          0", "failed     0          1", "succeeded  1          0"}));
  // One line per message, each starting with its port; the ports' lines may interleave.
  for (const std::size_t port : {0u, 2u}) {
    EXPECT_NE(run.err.find(terminals[port]->devicePath() + ": Download completely!\n"), std::string::npos) << run.err;
    const TerminalRecord record = terminals[port]->Record();
    EXPECT_EQ(record.frames.front(), MakeSettingsBytes(7, 100));
    EXPECT_EQ(ProgramReceived(record), kProgram);
  }
  EXPECT_NE(run.err.find(terminals[1]->devicePath() +
                         ": Error: Error on downloading! Please reset your terminal and try again!\n"),
            std::string::npos)
      << run.err;
  // Three line breaks for three ports: nothing is printed beyond the messages looked for above.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
}

TEST_F(ParallelDownloadCommandTest, EveryPortSucceeding) {
  auto terminals = Terminals(std::vector<TerminalScript>(2));
  const CommandRun run = Download(terminals, {"--baud", "9600"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, Summary(terminals, {"succeeded  1          0", "succeeded  1          0"}));
  for (const auto& terminal : terminals) {
    const TerminalRecord record = terminal->Record();
    // Exactly the frames of one download, so none was sent a second time.
    EXPECT_EQ(record.frames.size(), kFramesPerDownload);
    EXPECT_EQ(record.lineAtHandshake->baudRate, 9600u);
  }
}

TEST_F(ParallelDownloadCommandTest, InterruptStopsEveryDownloadAndClosesEveryPort) {
  const HeldInterrupt held;
  std::atomic<int> midway{0};
  TerminalScript slow;
  slow.replyDelay = std::chrono::milliseconds(50);
  slow.onFrame = [&](int frame) {
    // Only frame number 2 counts. Each of the three simulators adds one there, and the last to
    // arrive gets 3 and sends the signal, so it is sent once and every download is under way by
    // then. The increment is atomic, so no two callbacks can both see 3.
    if (frame == 2 && ++midway == 3) ::kill(::getpid(), SIGINT);
  };
  // The three copies of the script share one counter by reference; it is declared before the
  // simulators so that it outlives them.
  auto terminals = Terminals(std::vector<TerminalScript>(3, slow));
  const CommandRun run = Download(terminals);
  EXPECT_EQ(run.status, kExitCancelled);
  EXPECT_FALSE(HeldInterrupt::LeftPending());
  // A cancelled download counts neither as succeeded nor as failed.
  EXPECT_EQ(run.out, Summary(terminals, std::vector<std::string>(3, "cancelled  0          0")));
  for (const auto& terminal : terminals) {
    EXPECT_NE(run.err.find(terminal->devicePath() + ": Download cancelled.\n"), std::string::npos) << run.err;
    EXPECT_EQ(terminal->Record().endMarks, 0);
    download::SystemSerialPort port;
    // A port still held by the command would be refused as busy, so opening it again shows that it
    // was released.
    EXPECT_TRUE(port.Open(terminal->devicePath()).ok()) << "left busy: " << terminal->devicePath();
  }
}

// With --stop-on-input-end the end of stdin stops every port as Ctrl+C does: one midway
// through its frames, one still waiting for a terminal that does not answer.
TEST_F(ParallelDownloadCommandTest, EndOfInputStopsEveryDownloadWithTheOption) {
  int input[2];
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  // Whoever exchanges the descriptor for -1 has to close it. This way the callback and the cleanup
  // after the run cannot both close it, which could hit another file that has been given the same
  // number.
  std::atomic<int> writer{input[1]};
  TerminalScript slow;
  slow.replyDelay = std::chrono::milliseconds(50);
  slow.onFrame = [&](int frame) {
    if (const int fd = frame == 2 ? writer.exchange(-1) : -1; fd >= 0) ::close(fd);
  };
  TerminalScript silent;
  // This port never gets past the handshake, so the stop must also reach a download that is still
  // waiting.
  silent.silentHandshakes = download::testing::kAlways;
  auto terminals = Terminals({slow, silent});
  TextInput in(input[0]);
  const CommandRun run = Download(terminals, {"--stop-on-input-end"}, &in);
  ::close(input[0]);
  // Closes the writing end if the callback never did, for instance when the download failed early.
  if (const int fd = writer.exchange(-1); fd >= 0) ::close(fd);
  EXPECT_EQ(run.status, kExitCancelled);
  EXPECT_EQ(run.out, Summary(terminals, std::vector<std::string>(2, "cancelled  0          0")));
  // Shows that the first port was already sending frames when the input ended, and was not stopped
  // before it began.
  EXPECT_GE(terminals[0]->Record().frames.size(), 3u);
  for (const auto& terminal : terminals) {
    EXPECT_NE(run.err.find(terminal->devicePath() + ": Download cancelled.\n"), std::string::npos) << run.err;
    EXPECT_EQ(terminal->Record().endMarks, 0);
    download::SystemSerialPort port;
    EXPECT_TRUE(port.Open(terminal->devicePath()).ok()) << "left busy: " << terminal->devicePath();
  }
}

// Station mode on one port: the first terminal is taken off after its download and the next
// one answers the second handshake request; Ctrl+C once the third download has begun.
TEST_F(ParallelDownloadCommandTest, StationDownloadsToTheNextTerminal) {
  const HeldInterrupt held;
  std::atomic<std::size_t> frames{0};
  TerminalScript swapped;
  swapped.silentAfterDownload = 1;
  swapped.replyDelay = std::chrono::milliseconds(50);
  swapped.onFrame = [&](int) {
    // The number passed in is ignored, as the count must run on across downloads: 2 * 8 + 1 = 17
    // is the first frame of the third one.
    if (++frames == 2 * kFramesPerDownload + 1) ::kill(::getpid(), SIGINT);
  };
  auto terminals = Terminals({swapped});
  const CommandRun run = Download(terminals, {"--repeat"});
  EXPECT_EQ(run.status, kExitCancelled);
  // Two finished downloads leave two end marks; the interrupted third adds none.
  EXPECT_EQ(terminals[0]->Record().endMarks, 2);
  EXPECT_EQ(run.out, Summary(terminals, {"succeeded  2          0"}));
  const std::string& device = terminals[0]->devicePath();
  // With a single port no other lines can come in between, so the whole text and its order are
  // compared.
  EXPECT_EQ(run.err, device + ": Download completely!\n" + device + ": 1 succeeded, 0 failed so far.\n" + device +
                         ": Download completely!\n" + device + ": 2 succeeded, 0 failed so far.\n" + device +
                         ": Download cancelled.\n");
}

TEST_F(ParallelDownloadCommandTest, SamePortTwiceIsAUsageError) {
  // The repeated device is first and third, so comparing only neighbouring options would miss it.
  // Neither device has to exist, since the error concerns the arguments alone.
  const CommandRun run = testing::Zepbc({"download", "--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1", "--port",
                                         "/dev/ttyUSB0", program_});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_TRUE(run.err.starts_with("zepbc download: --port /dev/ttyUSB0 given twice (Usage: ")) << run.err;
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
}  // namespace zepbc::cli
