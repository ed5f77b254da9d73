/*
 * Runs the command line inside the test process with its output caught in strings, against a
 * simulated terminal that answers on a device of its own. A script tells the simulator how to
 * behave, such as refusing a frame or calling back on each one, and its record says which
 * handshakes, frames and end marks arrived. Tests that read the record stop the simulator first,
 * then compare it with the exit status and the messages. Two tests start real executables instead,
 * to cover standard input, standard error and signals across processes.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "common/test_input.h"
#include "cli/command.h"
#include "download/protocol.h"
#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::cli {
namespace {

using download::testing::MakeObjectProgram;
using download::testing::MakeSettingsBytes;
using download::testing::TerminalRecord;
using download::testing::TerminalScript;
using download::testing::TerminalSimulator;

// What a run left behind: the value RunMain returned, which is the exit status of the executable,
// and the text of both outputs kept apart, so a test can say where a message went.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// The views point into args, which is taken by value and so lives until RunMain has returned.
// errIsTerminal only claims that standard error is a terminal, which is enough to get the progress
// bar without one. A null in leaves the command with no standard input.
RunResult RunZepbc(std::vector<std::string> args, bool errIsTerminal = false, TextInput* in = nullptr) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::string outText;
  std::string errText;
  TextOutput out(outText);
  TextOutput err(errText);
  CommandIo io{out, err, errIsTerminal, in};
  const int status = RunMain(views, io);
  return {status, outText, errText};
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The command's standard input as a caller holds it: a pipe it writes to and then closes,
// from any thread (the simulator's, mid-download).
class InputPipe {
 public:
  // Both ends are close-on-exec. A started child that inherited the write end would keep its own
  // standard input open and never see it end when the test closes the pipe.
  InputPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    reader_ = fds[0];
    writer_ = fds[1];
  }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;
  ~InputPipe() {
    Close();
    ::close(reader_);
  }
  int reader() const { return reader_; }
  // The texts sent are a few bytes, which the pipe holds with no one reading yet, so a test can
  // send before the command starts. A partial write counts as a failure.
  void Send(std::string_view text) {
    if (::write(writer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("write failed");
    }
  }
  // The exchange hands the descriptor to one caller only, so a close from the simulator's thread
  // and the one in the destructor cannot both close it, which could hit a descriptor opened
  // meanwhile under the same number.
  void Close() {
    if (const int fd = writer_.exchange(-1); fd >= 0) ::close(fd);
  }

 private:
  int reader_ = -1;
  std::atomic<int> writer_{-1};
};

// The port is free again: the command closed it (it is opened exclusively).
bool PortCanBeOpened(const std::string& device) {
  download::SystemSerialPort port;
  return port.Open(device).ok();
}

// A program compiled earlier: PROG.ZEP (name given) with its settings file beside it.
class DownloadCommandTest : public ::testing::Test {
 protected:
  // The folder is named after the test, so tests running at the same time in separate processes
  // keep apart. It is removed first as well, since a run that was killed leaves its files behind.
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("zepbc-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the object program and, unless told otherwise, the settings file the command looks for:
  // the same name with .ini as its extension. The checks are EXPECT because the helper returns a
  // value.
  std::string WriteProgram(const std::string& name, bool withSettings = true) {
    const std::filesystem::path program = dir_ / name;
    EXPECT_TRUE(base::WriteFileAtomically(program, MakeObjectProgram(1, 2), zepbc::base::Durability::kAtomicOnly).ok());
    if (withSettings) {
      EXPECT_TRUE(base::WriteFileAtomically(base::WithExtension(program, ".ini"), MakeSettingsBytes(7, 102), zepbc::base::Durability::kAtomicOnly)
                       .ok());
    }
    return program.string();
  }

  std::filesystem::path dir_;
};

TEST_F(DownloadCommandTest, ObjectProgramGoesOutWithTheSettingsFileBesideIt) {
  const std::string program = WriteProgram("PROG.ZEP");
  TerminalScript script;
  // In this mode each frame carries one more byte at its end, the checksum, which the block
  // compared below has to include.
  script.checksumMode = true;
  TerminalSimulator terminal(script);
  const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), "--baud", "9600", program});
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(result.err, "Download completely!\n");
  EXPECT_TRUE(result.out.empty());
  terminal.Stop();
  const TerminalRecord record = terminal.Record();
  ASSERT_EQ(record.frames.size(), 8u);  // block, 8, 2, two table blocks, 2, two code blocks
  // The stored settings file is made with 102 but the block expected on the line with 100: the end
  // of the file is not sent. With the checksum the frame is 101 bytes.
  std::vector<std::uint8_t> block = MakeSettingsBytes(7, 100);
  block.push_back(download::FrameChecksum(MakeSettingsBytes(7, 100)));
  EXPECT_EQ(record.frames.front(), block);
  ASSERT_TRUE(record.lineAtHandshake.has_value());
  // The rate is the one found on the line at the handshake, so this shows that --baud reached the
  // port and was not merely accepted.
  EXPECT_EQ(record.lineAtHandshake->baudRate, 9600u);
}

TEST_F(DownloadCommandTest, ProgressBarIsDrawnOnlyOnATerminal) {
  const std::string program = WriteProgram("prog.zep");
  TerminalSimulator terminal(TerminalScript{});
  // The same download as without a terminal, where standard error holds the closing message alone.
  // Here the bar is redrawn with a carriage return and gets its line end only at 100%, before that
  // message.
  const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), program}, true);
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_TRUE(Contains(result.err, "\rDownloading [")) << result.err;
  EXPECT_TRUE(Contains(result.err, "] 100%\nDownload completely!\n")) << result.err;
}

TEST_F(DownloadCommandTest, RetriesAllowMoreAttemptsAfterAFailedOne) {
  const std::string program = WriteProgram("PROG.zep");
  // The terminal refuses one frame once. With 0 retries that ends the command; with 1 the whole
  // download starts again, which shows as a second handshake. The error text is printed in both
  // cases, so only the status and the handshakes tell them apart. Each row has a new simulator, so
  // the refusal is there again for the second.
  for (const auto& [retries, status] : {std::pair{"0", kExitProgramErrors}, std::pair{"1", kExitOk}}) {
    TerminalScript script;
    script.nakFrame = 2;
    script.nakTimes = 1;
    TerminalSimulator terminal(script);
    const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), "--retries", retries, program});
    EXPECT_EQ(result.status, status) << result.err;
    EXPECT_TRUE(Contains(result.err, "Error: Error on downloading!\nPlease reset your terminal and try again!\n"));
    terminal.Stop();
    EXPECT_EQ(terminal.Record().handshakeRequests, status == kExitOk ? 2 : 1);
  }
}

TEST_F(DownloadCommandTest, FileProblemsAreExitTwoAndSendNothing) {
  TerminalSimulator terminal(TerminalScript{});
  const RunResult missing = RunZepbc({"download", "--port", terminal.devicePath(), (dir_ / "NONE.ZEP").string()});
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_TRUE(Contains(missing.err, "Error: Can't open the file!\n")) << missing.err;

  const std::filesystem::path damaged = dir_ / "BAD.ZEP";
  std::vector<std::uint8_t> bytes = MakeObjectProgram(2, 3);
  // Cutting 64 bytes takes away one code block while the count in the program still includes it.
  bytes.resize(bytes.size() - 64);
  ASSERT_TRUE(base::WriteFileAtomically(damaged, bytes, zepbc::base::Durability::kAtomicOnly).ok());
  // The settings file is there so that the damaged program is the only thing wrong; without it the
  // command could fail over the missing file instead.
  ASSERT_TRUE(base::WriteFileAtomically(dir_ / "BAD.ini", MakeSettingsBytes(7, 102), zepbc::base::Durability::kAtomicOnly).ok());
  const RunResult bad = RunZepbc({"download", "--port", terminal.devicePath(), damaged.string()});
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_EQ(bad.err, "Error: The object program is damaged.\ncode area shorter than its code block count\n");
  terminal.Stop();
  // One simulator served both runs, so this 0 covers the missing file and the damaged one.
  EXPECT_EQ(terminal.Record().handshakeRequests, 0);
}

// The settings file is read before the port is opened: no terminal sees a handshake for a
// download that cannot succeed, on any of the ports.
TEST_F(DownloadCommandTest, MissingSettingsFileFailsBeforeAnyPortIsOpened) {
  const std::string program = WriteProgram("LONE.ZEP", false);
  const std::string ini = (dir_ / "LONE.ini").string();
  // Downloads to one port and to several are both tried. The whole of standard error is compared,
  // so with two ports the message still has to come once, not once for each port.
  for (const std::size_t ports : {1u, 2u}) {
    SCOPED_TRACE(ports);
    TerminalSimulator first(TerminalScript{});
    TerminalSimulator second(TerminalScript{});
    std::vector<std::string> args = {"download", "--port", first.devicePath()};
    if (ports == 2) args.insert(args.end(), {"--port", second.devicePath()});
    args.push_back(program);
    const RunResult result = RunZepbc(args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "Error: Can't open the ini file!\n" + ini + ": no such file\n");
    EXPECT_EQ(result.out, "");
    first.Stop();
    second.Stop();
    EXPECT_EQ(first.Record().handshakeRequests, 0);
    EXPECT_EQ(second.Record().handshakeRequests, 0);
  }
}

TEST_F(DownloadCommandTest, PortThatCannotBeOpenedSaysWhy) {
  const std::string program = WriteProgram("PROG.ZEP");
  const RunResult result = RunZepbc({"download", "--port", "/dev/zepbc-none", program});
  // A port that does not open has another status than a bad file or bad arguments, which give
  // kExitUsage.
  EXPECT_EQ(result.status, kExitProgramErrors);
  EXPECT_EQ(result.err, "Error: Can't open the COM port!\nNo such device: /dev/zepbc-none\n");
}

// Ctrl+C, SIGTERM or SIGHUP reaches the process while a frame is on its way; every thread
// holds the signal back, as the single-threaded command does, so the command's check sees it
// pending. Each stops the download cleanly and ends it with 128 + the signal's number.
TEST_F(DownloadCommandTest, StopSignalsEndTheDownloadCleanly) {
  const std::string program = WriteProgram("PROG.ZEP");
  // The signals are 2, 15 and 1, which gives 128 + 2 = 130, 128 + 15 = 143 and 128 + 1 = 129.
  for (const auto& [signalNumber, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    const int stopSignal = signalNumber;  // a lambda cannot capture a structured binding here
    SCOPED_TRACE(strsignal(stopSignal));
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, stopSignal);
    sigset_t previous;
    // This comes before the simulator is made because a new thread inherits the mask of the one
    // that starts it. If a single thread had the signal open, the kernel could deliver it there,
    // and its default action would end the whole test program.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &held, &previous), 0);
    RunResult result{};
    TerminalRecord record;
    {
      // The block ends the life of the simulator, and of its use of the callback, before the
      // pending signals are looked at and the old mask comes back.
      TerminalScript script;
      script.onFrame = [stopSignal](int frame) {
        // kill addresses the process, not the calling thread, so the signal becomes pending for
        // all threads and the command can find it although the simulator's side sent it.
        if (frame == 3) ::kill(::getpid(), stopSignal);
      };
      TerminalSimulator terminal(script);
      result = RunZepbc({"download", "--port", terminal.devicePath(), program});
      terminal.Stop();
      record = terminal.Record();
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, stopSignal), 0);  // taken by the command, not left to kill us
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.err, "Download cancelled.\n");
    // Frames are counted from 0, so the signal at frame 3 comes with the fourth; nothing after it
    // goes out, out of the 8 a full download has, and there is no end mark.
    EXPECT_EQ(record.frames.size(), 4u);
    EXPECT_EQ(record.endMarks, 0);
  }
}

// With --stop-on-input-end the end of stdin stops the download exactly as Ctrl+C does: the
// port emptied and closed, "Download cancelled.", exit 130. What the caller wrote before
// closing it is dropped, not taken for the end; an input that has ended before the download
// starts stops it before any frame.
TEST_F(DownloadCommandTest, EndOfInputStopsTheDownloadWithTheOption) {
  const std::string program = WriteProgram("PROG.ZEP");
  struct Case {
    const char* name;
    int closedAtFrame;  // -1: before the download starts
    std::size_t framesSent;
  };
  // The first row has the input ended before the command looks at it, so no frame is sent. In the
  // second it ends at frame 3, counted from 0, so four have arrived.
  for (const Case& row : {Case{"closed before", -1, 0}, Case{"closed mid-download", 3, 4}}) {
    SCOPED_TRACE(row.name);
    InputPipe input;
    // These bytes lie in front of the end in the pipe, so the command has to read past them to
    // notice that the input was closed.
    input.Send("anything the caller writes\n");
    if (row.closedAtFrame < 0) input.Close();
    TextInput in(input.reader());
    TerminalScript script;
    // The callback holds references to input and row; both are declared before the simulator and
    // so are still there whenever it calls.
    script.onFrame = [&](int frame) {
      if (frame == row.closedAtFrame) input.Close();
    };
    TerminalSimulator terminal(script);
    const RunResult result =
        RunZepbc({"download", "--stop-on-input-end", "--port", terminal.devicePath(), program}, false, &in);
    EXPECT_EQ(result.status, kExitCancelled);
    EXPECT_EQ(result.err, "Download cancelled.\n");
    // Asked while the simulator is still running, so that the answer is about the command having
    // let go of the device.
    EXPECT_TRUE(PortCanBeOpened(terminal.devicePath()));
    terminal.Stop();
    const TerminalRecord record = terminal.Record();
    EXPECT_EQ(record.frames.size(), row.framesSent);
    EXPECT_EQ(record.endMarks, 0);
  }
}

// Without the option stdin is not read at all: an input that has ended stops nothing, and
// what it holds is still there for whoever reads it next.
TEST_F(DownloadCommandTest, InputIsNotReadWithoutTheOption) {
  const std::string program = WriteProgram("PROG.ZEP");
  InputPipe input;
  input.Send("kept\n");
  // The same state that stops a download before its first frame when the option is given; here the
  // download runs through to its end mark.
  input.Close();
  TextInput in(input.reader());
  TerminalSimulator terminal(TerminalScript{});
  const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), program}, false, &in);
  terminal.Stop();
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(terminal.Record().endMarks, 1);
  // Reading the input after the command shows that it took nothing: the whole text is still there.
  EXPECT_EQ(in.ReadAll(), "kept\n");
}

// The same through the executable, as an editor runs it: zepbc on a pipe for stdin, which
// is closed while the frames go out.
TEST_F(DownloadCommandTest, ExecutableStopsWhenItsInputIsClosed) {
  const std::string program = WriteProgram("PROG.ZEP");
  const std::string zepbc = std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc";
  InputPipe input;
  int errors[2];
  // This pipe is close-on-exec too, so the child holds no more of it than the copy made as its
  // standard error.
  ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
  TerminalScript script;
  script.onFrame = [&](int frame) {
    if (frame == 3) input.Close();
  };
  TerminalSimulator terminal(script);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A descriptor made by dup2 does not carry the close-on-exec flag, so the child keeps these two
  // copies while the originals, the write end of its input among them, are closed when it starts.
  posix_spawn_file_actions_adddup2(&actions, input.reader(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  std::vector<std::string> args = {zepbc, "download", "--stop-on-input-end", "--port", terminal.devicePath(), program};
  std::vector<char*> argv;
  // argv points into the strings of args, so args is complete before this loop and stays untouched
  // until the spawn is done. The null pushed afterwards marks the end of the list.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, zepbc.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  ASSERT_EQ(spawned, 0) << zepbc;
  std::string printed;
  char buffer[256];
  // read gives 0 only once every write end is closed. The test closed its own above, so the loop
  // ends when the child's copy goes, normally with its exit. Reading before waitpid also keeps a
  // child with much to say from blocking on a full pipe while the test waits for it.
  for (ssize_t count; (count = ::read(errors[0], buffer, sizeof buffer)) > 0;) {
    printed.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(errors[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  // The child has to end by itself with the status for a cancelled download; an end by a signal
  // would fail the first half.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitCancelled) << status;
  EXPECT_EQ(printed, "Download cancelled.\n");
  EXPECT_TRUE(PortCanBeOpened(terminal.devicePath()));
  terminal.Stop();
  const TerminalRecord record = terminal.Record();
  EXPECT_EQ(record.frames.size(), 4u);
  EXPECT_EQ(record.endMarks, 0);
}

// The simulator as a program of its own, as it is used by hand: it prints its device, plays
// the terminal for a real download and, stopped with Ctrl+C, says what it received.
TEST_F(DownloadCommandTest, SimulatorProgramPlaysTheTerminalForADownload) {
  const std::string program = WriteProgram("PROG.ZEP");
  const std::string tool = std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc-simulate-terminal";
  int output[2];
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // Ctrl+C must reach it even when this test runs with SIGINT ignored (a background job).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &interrupt);
  // The set of signals given above takes effect only with this flag; without it the child would
  // inherit an ignored SIGINT.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> args = {tool, "--checksum", "--seconds", "60"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, tool.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(output[1]);
  ASSERT_EQ(spawned, 0) << tool;

  std::string printed;
  // Collects output until the wanted text has appeared. It also comes back when the output ends or
  // fails, without the text, so what follows checks printed instead of assuming it is there.
  const auto readUntil = [&](std::string_view end) {
    char buffer[256];
    while (printed.find(end) == std::string::npos) {
      const ssize_t count = ::read(output[0], buffer, sizeof buffer);
      if (count <= 0) return;
      printed.append(buffer, static_cast<std::size_t>(count));
    }
  };
  // The device has to be known before a download can start, and the program prints it while it
  // goes on running, so the test reads up to that line and not to the end of the output.
  readUntil(" (Ctrl+C to stop)\n");
  const std::string kPrefix = "Terminal on ";
  const std::size_t end = printed.find(" (Ctrl+C to stop)");
  // The status starts as -1, so if the program never names its device the download is left out and
  // the check for kExitOk fails, with the printed text as explanation.
  RunResult result{-1, "", ""};
  if (printed.starts_with(kPrefix) && end != std::string::npos) {
    // The device is what stands between the two texts. For "Terminal on /dev/pts/5 (Ctrl+C to
    // stop)" the prefix is 12 characters long and end is 22, which leaves the 10 characters of
    // /dev/pts/5.
    result = RunZepbc({"download", "--port", printed.substr(kPrefix.size(), end - kPrefix.size()), program});
  }
  ::kill(child, SIGINT);
  readUntil("unexpected bytes: ");
  readUntil("\n");
  ::close(output[0]);
  int status = -1;
  ::waitpid(child, &status, 0);

  EXPECT_EQ(result.status, kExitOk) << printed << result.err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // With --checksum each size is one more than its content: 100 for the settings block, 8, 2, two
  // of 64, 2, and two of 64 again.
  EXPECT_TRUE(Contains(printed,
                       "handshake requests: 1\nconfirmations: 1\nframes: 8 (sizes 101 9 3 65 65 3 65 65)\n"
                       "end marks: 1\n"))
      << printed;
  EXPECT_TRUE(Contains(printed, "unexpected bytes: 0\n")) << printed;
}

// A BASIC program with a Cedar settings file whose RFID bytes 5-7 are not 0: a block built
// from the settings leaves them 0, the settings file sent as stored carries them.
class BasicProgramDownloadTest : public DownloadCommandTest {
 protected:
  // Lets the settings command write a valid Cedar image beside the program, then changes two bytes
  // in it. The file therefore stays usable, and only the changed bytes tell whether it was sent as
  // stored or rebuilt.
  std::filesystem::path WriteCedarProgram(std::string_view text) {
    const std::filesystem::path program = dir_ / "CEDAR.BAS";
    EXPECT_TRUE(base::WriteFileAtomically(program, std::vector<std::uint8_t>(text.begin(), text.end()), zepbc::base::Durability::kAtomicOnly).ok());
    const std::filesystem::path ini = base::WithExtension(program, ".ini");
    EXPECT_EQ(RunZepbc({"settings", "init", "--target", "cedar", ini.string()}).status, kExitOk);
    base::Result<base::FileBytes> image = base::ReadFileBytes(ini, zepbc::testing::kAnyTestInput);
    EXPECT_TRUE(image.ok());
    EXPECT_EQ(image->bytes.size(), 256u);
    // Two different values, so that a byte sent from the wrong place would show as well as one
    // that was cleared.
    image->bytes[193] = 0x11;
    image->bytes[195] = 0x33;
    EXPECT_TRUE(base::WriteFileAtomically(ini, image->bytes, zepbc::base::Durability::kAtomicOnly).ok());
    return program;
  }

  // Runs one download to a new simulator with default script and port options, checks its status
  // and gives the record, taken after the simulator has stopped.
  TerminalRecord DownloadFile(const std::filesystem::path& file, int expectedStatus) {
    TerminalSimulator terminal(TerminalScript{});
    const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), file.string()});
    EXPECT_EQ(result.status, expectedStatus) << result.err;
    terminal.Stop();
    return terminal.Record();
  }
};

TEST_F(BasicProgramDownloadTest, CompiledProgramGoesOutWithTheBlockBuiltFromItsSettings) {
  const std::filesystem::path program = WriteCedarProgram("A% = 5\r\nPRINT A%\r\n");
  // Writes the .zep beside the program. The second download needs it as its input, and its bytes
  // are what both downloads are compared with at the end.
  ASSERT_EQ(RunZepbc({"compile", program.string()}).status, kExitOk);
  const base::Result<base::FileBytes> objectProgram = base::ReadFileBytes(base::WithExtension(program, ".zep"), zepbc::testing::kAnyTestInput);
  ASSERT_TRUE(objectProgram.ok());

  // The two downloads differ only in the file named: the .BAS is compiled on the way and its
  // settings block built, the .zep takes the block from the .ini as it is stored.
  const TerminalRecord compiled = DownloadFile(program, kExitOk);
  const TerminalRecord stored = DownloadFile(base::WithExtension(program, ".zep"), kExitOk);

  ASSERT_EQ(compiled.frames.size(), stored.frames.size());
  ASSERT_FALSE(compiled.frames.empty());
  ASSERT_EQ(compiled.frames.front().size(), 256u);
  ASSERT_EQ(stored.frames.front().size(), 256u);
  EXPECT_EQ(compiled.frames.front()[0], 9);
  EXPECT_EQ(compiled.frames.front()[193], 0);
  EXPECT_EQ(compiled.frames.front()[195], 0);
  EXPECT_EQ(stored.frames.front()[193], 0x11);
  EXPECT_EQ(stored.frames.front()[195], 0x33);
  // The object program is the same either way.
  std::vector<std::uint8_t> sent;
  // Frame 0 is the settings block, the one frame meant to differ, so the comparison starts at 1.
  // No checksum mode is set, so the frames carry nothing extra, and put end to end they must give
  // the bytes of the .zep file.
  for (std::size_t i = 1; i < compiled.frames.size(); ++i) {
    EXPECT_EQ(compiled.frames[i], stored.frames[i]);
    sent.insert(sent.end(), compiled.frames[i].begin(), compiled.frames[i].end());
  }
  EXPECT_EQ(sent, objectProgram->bytes);
}

TEST_F(BasicProgramDownloadTest, ProgramWithoutSettingsFileTakesTheDefaults) {
  const std::filesystem::path program = dir_ / "plain.bas";
  const std::string text = "PRINT 1\r\n";
  ASSERT_TRUE(base::WriteFileAtomically(program, std::vector<std::uint8_t>(text.begin(), text.end()), zepbc::base::Durability::kAtomicOnly).ok());
  // No .ini is written here. An object program without one is refused, but a BASIC program is sent
  // with default settings, whose block has 100 bytes, not the 256 of a Cedar one.
  const TerminalRecord record = DownloadFile(program, kExitOk);
  ASSERT_FALSE(record.frames.empty());
  EXPECT_EQ(record.frames.front().size(), 100u);
  EXPECT_EQ(record.frames.front()[0], 7);  // Birch
  EXPECT_FALSE(std::filesystem::exists(base::WithExtension(program, ".zep")));  // compiled in memory only
}

TEST_F(BasicProgramDownloadTest, NothingIsSentWhenTheProgramDoesNotCompile) {
  const std::filesystem::path program = WriteCedarProgram("A% = \r\n");
  TerminalSimulator terminal(TerminalScript{});
  const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), program.string()});
  // An error in the program has another status than an unusable file. The listing names the line,
  // its line ends are plain, and the port sees no handshake because compiling comes first.
  EXPECT_EQ(result.status, kExitProgramErrors);
  EXPECT_TRUE(Contains(result.err, "Line    1 : ")) << result.err;
  EXPECT_FALSE(Contains(result.err, "\r"));
  terminal.Stop();
  EXPECT_EQ(terminal.Record().handshakeRequests, 0);
}

TEST_F(BasicProgramDownloadTest, UnusableSettingsFileIsAFileError) {
  const std::filesystem::path program = WriteCedarProgram("PRINT 1\r\n");
  // Replaces the good settings file with one that is too short, 40 against the 256 of a Cedar
  // image. A missing settings file means defaults, but one that is there and cannot be used ends
  // the command before any handshake.
  ASSERT_TRUE(base::WriteFileAtomically(base::WithExtension(program, ".ini"), MakeSettingsBytes(9, 40), zepbc::base::Durability::kAtomicOnly).ok());
  TerminalSimulator terminal(TerminalScript{});
  const RunResult result = RunZepbc({"download", "--port", terminal.devicePath(), program.string()});
  EXPECT_EQ(result.status, kExitUsage);
  EXPECT_TRUE(Contains(result.err, "Error: Can't open the settings file ")) << result.err;
  terminal.Stop();
  EXPECT_EQ(terminal.Record().handshakeRequests, 0);
}

// One bad command line. name becomes part of the test's name, so it has to be unique and made of
// letters and digits; problem is the text expected right after "zepbc download: ".
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string problem;
};

// The files and ports named here need not exist, since the command refuses the arguments before it
// gets to them. A value may look like an option or a number and still be judged as a value: "-1"
// belongs to --retries, and 4800 is refused although it is a number. In the last row the unknown
// switch is what gets named, not the file after it.
const UsageCase kUsageCases[] = {
    {"NoPort", {"download", "PROG.ZEP"}, "--port DEVICE is required"},
    {"NoFile", {"download", "--port", "/dev/ttyS0"}, "FILE is missing"},
    {"TwoFiles", {"download", "--port", "1", "A.ZEP", "B.ZEP"}, "more than one FILE given"},
    {"BadBaud", {"download", "--port", "1", "--baud", "4800", "A.ZEP"}, "--baud does not take '4800'"},
    {"BadParity", {"download", "--port", "1", "--parity", "mark", "A.ZEP"}, "--parity does not take 'mark'"},
    {"BadFlow", {"download", "--port", "1", "--flow", "rts", "A.ZEP"}, "--flow does not take 'rts'"},
    {"BadDataBits", {"download", "--port", "1", "--data-bits", "9", "A.ZEP"}, "--data-bits does not take '9'"},
    {"NegativeRetries", {"download", "--port", "1", "--retries", "-1", "A.ZEP"}, "--retries takes a number"},
    {"WordRetries", {"download", "--port", "1", "--retries", "two", "A.ZEP"}, "--retries takes a number"},
    {"MissingValue", {"download", "A.ZEP", "--port"}, "--port needs a value"},
    {"UnknownOption", {"download", "--port", "1", "--speed", "1", "A.ZEP"}, "unknown option '--speed'"},
    {"UnknownSwitchBeforeTheFile", {"download", "--port", "1", "--fast", "A.ZEP"}, "unknown option '--fast'"},
};

class DownloadUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(DownloadUsageTest, BadArgumentsAreExitTwoWithTheReason) {
  const RunResult result = RunZepbc(GetParam().args);
  EXPECT_EQ(result.status, kExitUsage);
  // The reason and the usage both go to standard error, so that standard output stays free of
  // them.
  EXPECT_TRUE(Contains(result.err, "zepbc download: " + GetParam().problem)) << result.err;
  EXPECT_TRUE(Contains(result.err, "Usage: zepbc download --port DEVICE")) << result.err;
}

// The last argument names each test after its row, so a failure reads as NoPort or BadBaud instead
// of a number that shifts when a row is put in.
INSTANTIATE_TEST_SUITE_P(Rows, DownloadUsageTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DownloadUsage, HelpPrintsTheUsage) {
  const RunResult result = RunZepbc({"download", "--help"});
  EXPECT_EQ(result.status, kExitOk);
  // Usage that was asked for goes to standard output with status 0, unlike the same text after bad
  // arguments.
  EXPECT_TRUE(result.out.starts_with("Usage: zepbc download --port DEVICE")) << result.out;
}

TEST(PortsCommand, ListsOnlySerialDevices) {
  const RunResult result = RunZepbc({"ports"});
  EXPECT_EQ(result.status, kExitOk);
  std::istringstream lines(result.out);
  // What is listed depends on the machine. With no serial device there are no lines and the loop
  // checks nothing, so the test holds there too.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("/dev/ttyUSB") || line.starts_with("/dev/ttyACM") || line.starts_with("/dev/ttyS"))
        << line;
  }
  EXPECT_EQ(RunZepbc({"ports", "extra"}).status, kExitUsage);
  const RunResult help = RunZepbc({"ports", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_TRUE(help.out.starts_with("Usage: zepbc ports\n")) << help.out;
}

}  // namespace
}  // namespace zepbc::cli
