#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/file_io.h"
#include "common/special_files.h"
#include "common/test_input.h"
#include "cli/command.h"
#include "cli/monitor_command.h"
#include "cli/support/command_runner.h"
#include "download/system_serial_port.h"
#include "monitor/support/far_end.h"

namespace zepbc::cli {
namespace {

using monitor::testing::FarEnd;
using testing::ScratchFolderTest;

using monitor::testing::kGiveUpAfter;

// Output that the monitor's thread writes while the test reads it: a pipe that a thread of
// the test empties as the monitor flushes its output into it.
class SharedText {
 public:
  SharedText() : fds_(OpenPipe()), output_(fds_[1], TextOutput::Buffering::kLines), reader_(StartReader()) {}
  ~SharedText() {
    Close();
    ::close(fds_[0]);
  }
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  TextOutput& output() { return output_; }
  // Once the monitor is done: ends the pipe and waits until all of it has been read.
  void Close() {
    if (!reader_.joinable()) return;
    output_.Flush();
    ::close(fds_[1]);
    reader_.join();
  }
  std::string Text() {
    const std::lock_guard lock(mutex_);
    return text_;
  }
  // Waits until the text holds `part`; false when it never does.
  bool WaitFor(std::string_view part) {
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (Text().find(part) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  static std::array<int, 2> OpenPipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return fds;
  }
  // The reader holds every signal back, so that the Ctrl+C a test sends reaches the monitor.
  std::thread StartReader() {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread reader([this] {
      char buffer[4096];
      for (ssize_t count; (count = ::read(fds_[0], buffer, sizeof buffer)) > 0;) {
        const std::lock_guard lock(mutex_);
        text_.append(buffer, static_cast<std::size_t>(count));
      }
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return reader;
  }

  std::array<int, 2> fds_;
  std::mutex mutex_;
  std::string text_;
  TextOutput output_;
  std::thread reader_;
};

// The typed lines, as a pipe the monitor reads; closed on the writing side once written.
class TypedInput {
 public:
  explicit TypedInput(std::string_view text) {
    if (::pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (::write(fds_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) throw std::runtime_error("write failed");
    ::close(fds_[1]);
  }
  ~TypedInput() { ::close(fds_[0]); }
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

// The monitor on its own thread, with the stop signals held back in every thread as the
// command holds them back in its own, so that a Ctrl+C sent to the process waits for it.
class MonitorRun {
 public:
  MonitorRun(std::vector<std::string> args, int inputFd) : args_(std::move(args)) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, &previousMask_);
    thread_ = std::thread([this, inputFd] {
      std::vector<std::string_view> views(args_.begin(), args_.end());
      const base::Result<base::ParsedArguments> parsed = base::ParseArguments(kMonitorCommand, views);
      if (!parsed.ok()) {
        errText_.output() << parsed.message();
        status_ = kExitUsage;
        return;
      }
      CommandIo io{outText_.output(), errText_.output(), false};
      status_ = MonitorPort(*parsed, io, inputFd);
    });
  }
  ~MonitorRun() {
    if (thread_.joinable()) thread_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

  bool Started() { return errText_.WaitFor(" (Ctrl+C to end).\n"); }
  SharedText& out() { return outText_; }
  // Waits for the monitor to end; its exit status.
  int Wait() {
    thread_.join();
    outText_.Close();
    errText_.Close();
    return status_;
  }
  int Interrupt() {
    ::kill(::getpid(), SIGINT);
    return Wait();
  }
  std::string Err() { return errText_.Text(); }

 private:
  std::vector<std::string> args_;
  sigset_t previousMask_{};
  SharedText outText_;
  SharedText errText_;
  int status_ = -1;
  std::thread thread_;
};

bool SignalLeftPending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGINT) == 1;
}

// Every line-end choice: the typed lines go out with it, and what the terminal answers is
// shown as text whichever line end it uses.
TEST(MonitorCommandTest, SendsTypedLinesAndShowsTheAnswers) {
  const std::pair<std::string_view, std::string_view> kLineEnds[] = {
      {"cr", "AT\rI1\r"}, {"lf", "AT\nI1\n"}, {"crlf", "AT\r\nI1\r\n"}, {"none", "ATI1"}};
  for (const auto& [eol, sent] : kLineEnds) {
    SCOPED_TRACE(eol);
    FarEnd terminal;
    TypedInput typed("AT\r\nI1");  // a last line without its break still goes out
    MonitorRun run({"--port", terminal.device(), "--baud", "9600", "--eol", std::string(eol)}, typed.fd());
    ASSERT_TRUE(run.Started()) << run.Err();
    EXPECT_EQ(terminal.Receive(sent.size()), sent);
    terminal.Send(std::string_view("OK\r\nv1\\2\x07\xFF\n", 11));
    EXPECT_TRUE(run.out().WaitFor("\\xFF\n"));
    EXPECT_EQ(run.Interrupt(), kExitCancelled);
    EXPECT_EQ(run.out().Text(), "OK\nv1\\\\2\\x07\\xFF\n");
    EXPECT_EQ(run.Err(), "Monitoring " + terminal.device() + " (Ctrl+C to end).\n");
    EXPECT_FALSE(SignalLeftPending());
  }
}

class MonitorLogTest : public ScratchFolderTest {};

// Hex with timestamps on the screen; the log gets the bytes themselves, after what an earlier
// session left in it.
TEST_F(MonitorLogTest, HexViewTimestampsAndTheLogOfRawBytes) {
  const std::string log = Write("port.log", std::string_view("before\n"));
  FarEnd terminal;
  MonitorRun run({"--port", terminal.device(), "--hex", "--timestamps", "--log", log}, -1);
  ASSERT_TRUE(run.Started()) << run.Err();
  const std::string_view kBytes("0123456789abcdef\x00\r", 18);
  terminal.Send(kBytes);
  EXPECT_TRUE(run.out().WaitFor("30 31"));
  EXPECT_TRUE(run.out().WaitFor("00 0D"));
  EXPECT_EQ(run.Interrupt(), kExitCancelled);
  const std::regex shown(
      "\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] 00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  "
      "\\|0123456789abcdef\\|\n"
      "\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] 00000010  00 0D {44}\\|\\.\\.\\|\n");
  EXPECT_TRUE(std::regex_match(run.out().Text(), shown)) << run.out().Text();
  const base::Result<base::FileBytes> logged = base::ReadFileBytes(log, zepbc::testing::kAnyTestInput);
  EXPECT_EQ(std::string(logged->bytes.begin(), logged->bytes.end()), "before\n" + std::string(kBytes));
}

// The log is written as every file is: never a FIFO (the open would block for ever), a
// socket or a device (the port itself would echo every byte received back to the terminal).
TEST_F(MonitorLogTest, LogThatCannotBeOpenedStopsBeforeThePortIsOpened) {
  FarEnd terminal;
  ASSERT_EQ(zepbc::testing::MakeFifo(dir_ / "fifo"), "");
  const zepbc::testing::BoundSocket socket(dir_ / "socket");
  ASSERT_TRUE(socket.bound());
  struct Case {
    std::string log;
    std::string reason;
  };
  const Case cases[] = {
      {(dir_ / "missing" / "port.log").string(), "No such file or directory"},
      {(dir_ / "fifo").string(), "Not a regular file: a FIFO"},
      {(dir_ / "socket").string(), "Not a regular file: a socket"},
      {terminal.device(), "Not a regular file: a character device"},
      {dir_.string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    download::SystemSerialPort probe;
    MonitorRun run({"--port", terminal.device(), "--log", c.log}, -1);
    EXPECT_EQ(run.Wait(), kExitUsage);
    EXPECT_EQ(run.Err(), "zepbc monitor: can't open the log " + c.log + ": " + c.reason + "\n");
    EXPECT_TRUE(probe.Open(terminal.device()).ok());  // not left busy
  }
}

TEST(MonitorCommandTest, PortThatDisappearsEndsTheMonitor) {
  FarEnd terminal;
  MonitorRun run({"--port", terminal.device()}, -1);
  ASSERT_TRUE(run.Started()) << run.Err();
  terminal.Send("half a line");
  EXPECT_TRUE(run.out().WaitFor("half a line"));
  terminal.Unplug();
  EXPECT_EQ(run.Wait(), kExitProgramErrors);
  EXPECT_EQ(run.out().Text(), "half a line\n");
  EXPECT_TRUE(run.Err().ends_with("Error: The port " + terminal.device() +
                                  " stopped working (unplugged, or its other end closed).\n"))
      << run.Err();
}

// The monitor holds its port as a download does: a second program cannot take it, and it
// cannot take a port another program holds.
TEST(MonitorCommandTest, PortIsHeldExclusively) {
  FarEnd terminal;
  {
    MonitorRun run({"--port", terminal.device()}, -1);
    ASSERT_TRUE(run.Started()) << run.Err();
    download::SystemSerialPort other;
    const auto error = other.Open(terminal.device());
    ASSERT_FALSE(error.ok());
    EXPECT_EQ(error.message(), terminal.device() + " is busy: another program is using it");
    EXPECT_EQ(run.Interrupt(), kExitCancelled);
  }
  download::SystemSerialPort holder;
  ASSERT_TRUE(holder.Open(terminal.device()).ok());
  MonitorRun run({"--port", terminal.device()}, -1);
  EXPECT_EQ(run.Wait(), kExitProgramErrors);
  EXPECT_EQ(run.Err(), "Error: Can't open the COM port!\n" + terminal.device() + " is busy: another program is using it\n");
}

}  // namespace
}  // namespace zepbc::cli
