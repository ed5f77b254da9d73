// zepbc run against data files and input that would make it lose or rewrite the user's data,
// or read without end: each case with its message, its exit status and the file as it was.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "cli/command.h"
#include "common/child_process.h"
#include "common/temp_folder.h"

namespace zepbc::cli {
namespace {

namespace fs = std::filesystem;

// Appends a record, then shows how many the file holds.
constexpr const char* kSaveProgram = "SAVE_TRANSACTION(\"new\")\nPRINT TRANSACTION_COUNT\n";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RunFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: two runs of the suite at once (two builds) never share one.
    root_ = zepbc::testing::MakeTempFolder("zepbc-run-files-");
    fs::create_directories(folder());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path folder() const { return root_ / "sim"; }
  fs::path Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path Program(const std::string& text) { return Write(root_ / "p.bas", text); }

  int Run(std::vector<std::string> args, TextInput& in) {
    std::vector<std::string_view> views{"run"};
    for (const std::string& arg : args) views.push_back(arg);
    out_.clear();
    err_.clear();
    TextOutput out(out_), err(err_);
    CommandIo io{out, err, false, &in, false};
    return RunMain(views, io);
  }
  int Run(std::vector<std::string> args) {
    TextInput in(std::string_view(""));
    return Run(std::move(args), in);
  }

  fs::path root_;
  std::string out_, err_;
};

// A data file the run must refuse: the case prepares TRANS1.TXT (or what it points to) and
// names the file whose bytes must stay as they were.
struct DataFileCase {
  const char* name;
  std::function<fs::path(const fs::path& root, const fs::path& folder)> prepare;  // the file to keep
  const char* message;  // in the one line on stderr
};

TEST_F(RunFilesTest, DataFilesThatCannotBeLoadedAreRefusedAndLeftAsTheyWere) {
  const DataFileCase cases[] = {
      {"beyond the size limit",
       [](const fs::path&, const fs::path& folder) {
         const fs::path file = folder / "TRANS1.TXT";
         std::ofstream(file, std::ios::binary) << "kept\n";
         fs::resize_file(file, 64 * 1024 * 1024 + 1);  // sparse: no disk space taken
         return file;
       },
       "File too large: 67108865 bytes, at most 67108864"},
      {"a FIFO",
       [](const fs::path&, const fs::path& folder) {
         const fs::path file = folder / "TRANS1.TXT";
         ::mkfifo(file.c_str(), 0600);
         return file;
       },
       "Not a regular file: a FIFO"},
      {"a link out of the folder",
       [](const fs::path& root, const fs::path& folder) {
         const fs::path outside = root / "system.conf";
         std::ofstream(outside, std::ios::binary) << "precious\n";
         fs::create_symlink("../system.conf", folder / "TRANS1.TXT");
         return outside;
       },
       "is a link that leaves the simulation folder"},
      {"a dangling link out of the folder",
       [](const fs::path& root, const fs::path& folder) {
         fs::create_symlink(root / "new.conf", folder / "TRANS1.TXT");
         return root / "new.conf";
       },
       "is a link that leaves the simulation folder"},
      {"more records than a file holds",
       [](const fs::path&, const fs::path& folder) {
         const fs::path file = folder / "TRANS1.TXT";
         std::ofstream(file, std::ios::binary) << std::string(65'536, '\n');
         return file;
       },
       "holds more than 65535 records"},
  };
  for (const DataFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    fs::remove_all(root_ / "system.conf");
    fs::create_directories(folder());
    const fs::path kept = c.prepare(root_, folder());
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(kept, error));
    const fs::file_type type = fs::symlink_status(kept, error).type();
    const std::uintmax_t size = type == fs::file_type::regular ? fs::file_size(kept) : 0;
    const std::string head = type == fs::file_type::regular ? Read(kept).substr(0, 16) : "";

    EXPECT_EQ(Run({"--folder", folder().string(), Program(kSaveProgram).string()}), kExitUsage);
    EXPECT_EQ(out_, "");
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(err_.rfind("zepbc run: ", 0), 0u) << err_;
    EXPECT_EQ(fs::exists(fs::symlink_status(kept, error)), existed);
    EXPECT_EQ(fs::symlink_status(kept, error).type(), type);
    if (type == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(kept), size);
      EXPECT_EQ(Read(kept).substr(0, 16), head);
    }
  }
}

// The bounds themselves are no fault: a full file loads, and a link that stays in the folder
// is written through.
TEST_F(RunFilesTest, AFullFileAndALinkInsideTheFolderAreUsed) {
  Write(folder() / "TRANS1.TXT", std::string(65'535, '\n'));
  EXPECT_EQ(Run({"--folder", folder().string(), Program("PRINT TRANSACTION_COUNT\n").string()}), 0) << err_;
  EXPECT_EQ(out_, "65535\n");

  fs::remove(folder() / "TRANS1.TXT");
  fs::create_directories(folder() / "kept");
  Write(folder() / "kept" / "one.txt", "old\n");
  fs::create_symlink("kept/one.txt", folder() / "TRANS1.TXT");
  EXPECT_EQ(Run({"--folder", folder().string(), Program(kSaveProgram).string()}), 0) << err_;
  EXPECT_EQ(out_, "2\n");
  EXPECT_EQ(Read(folder() / "kept" / "one.txt"), "old\nnew\n");
  EXPECT_TRUE(fs::is_symlink(folder() / "TRANS1.TXT"));
}

// A write that fails is reported, never an exit 0. The folder is read-only to the user who
// runs (root is made another user first, in a child, as root could write anyway).
TEST_F(RunFilesTest, AFileThatCannotBeWrittenIsAFailure) {
  Write(folder() / "TRANS1.TXT", "old\n");
  const fs::path program = Program(kSaveProgram);
  ::chmod(root_.c_str(), 0755);
  ::chmod(program.c_str(), 0644);
  ::chmod((folder() / "TRANS1.TXT").c_str(), 0644);
  ::chmod(folder().c_str(), 0555);
  const zepbc::testing::ChildOutcome outcome = zepbc::testing::RunInChild([&] {
    if (::geteuid() == 0 && (::setgid(zepbc::testing::kUnprivilegedGroup) != 0 ||
                             ::setuid(zepbc::testing::kUnprivilegedUser) != 0)) {
      return 99;
    }
    const int status = Run({"--folder", folder().string(), program.string()});
    const bool saysWhy = out_ == "2\n" &&
        err_.rfind("zepbc run: Can't write the data file " + (folder() / "TRANS1.TXT").string() + ": ", 0) == 0;
    return saysWhy ? status : 98;
  });
  ::chmod(folder().c_str(), 0755);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, kExitUsage);
  EXPECT_EQ(Read(folder() / "TRANS1.TXT"), "old\n");
}

TEST_F(RunFilesTest, InputThatNeverEndsIsRefused) {
  const fs::path program = Program("INPUT A$\nPRINT A$\n");
  EXPECT_EQ(Run({"--input", "/dev/zero", program.string()}), kExitUsage);
  EXPECT_EQ(err_, "zepbc run: the input /dev/zero is a device, not a file, a pipe or a terminal\n");
  // The null device is the usual "no input" and ends at once.
  EXPECT_EQ(Run({"--input", "/dev/null", program.string()}), 5);
  EXPECT_EQ(err_, "The program waits for input at line 1\n");

  // An endless pipe is read up to the limit, then refused before the program runs.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    const std::string chunk(65536, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
  });
  int status = 0;
  {
    TextInput in(fds[0]);
    const struct sigaction ignore{};
    struct sigaction previous{};
    struct sigaction noPipeSignal = ignore;
    noPipeSignal.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &noPipeSignal, &previous);
    status = Run({program.string()}, in);
    ::close(fds[0]);
    writer.join();
    ::sigaction(SIGPIPE, &previous, nullptr);
  }
  EXPECT_EQ(status, kExitUsage);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "zepbc run: the input stdin is larger than 67108864 bytes\n");
}

// A stop signal during a run: what was printed reaches stdout, the records saved are in the
// file, and the run ends with 128 + the signal's number.
TEST_F(RunFilesTest, AStopSignalKeepsTheTranscriptAndTheFiles) {
  const fs::path program =
      Program("SAVE_TRANSACTION(\"one\")\nPRINT \"before\"\nWAIT(60000)\nPRINT \"after\"\n");
  for (const auto& [stopSignal, exitStatus] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(stopSignal);
    fs::remove(folder() / "TRANS1.TXT");
    const fs::path transcript = root_ / "out.txt";
    const int outFd = ::open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(outFd, 0);
    const pid_t child = ::fork();
    if (child == 0) {
      TextOutput out(outFd), err(STDERR_FILENO, TextOutput::Buffering::kLines);
      TextInput in(std::string_view(""));
      CommandIo io{out, err, false, &in, false};
      const std::string folderText = folder().string(), programText = program.string();
      const std::string_view args[] = {"run", "--folder", folderText, programText};
      const int status = RunMain(args, io);
      out.Flush();
      ::_exit(status);
    }
    ::close(outFd);
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Read(transcript) != "before\n" && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto sent = std::chrono::steady_clock::now();
    ::kill(child, stopSignal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), exitStatus);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));  // not the whole WAIT
    EXPECT_EQ(Read(transcript), "before\n");
    EXPECT_EQ(Read(folder() / "TRANS1.TXT"), "one\n");
  }
}

// Ctrl+C typed at the terminal while the program waits at INPUT: the terminal's interrupt
// reaches zepbc, which ends with 130 keeping what was printed and saved, instead of waiting on.
TEST_F(RunFilesTest, CtrlCAtTheTerminalStopsARunWaitingForInput) {
  const fs::path program = Program("SAVE_TRANSACTION(\"one\")\nPRINT \"before\"\nINPUT A$\nPRINT \"after\"\n");
  const std::string zepbc = std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc";
  const std::string folderText = folder().string(), programText = program.string();
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(zepbc.c_str(), zepbc.c_str(), "run", "--folder", folderText.c_str(), programText.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // What the terminal shows, read until `text` appears or the time is up.
  std::string shown;
  const auto showUntil = [&](std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      char bytes[256];
      const ssize_t count = ::read(master, bytes, sizeof bytes);
      if (count <= 0) break;
      shown.append(bytes, static_cast<std::size_t>(count));
    }
    return shown.find(text) != std::string::npos;
  };
  ASSERT_TRUE(showUntil("before")) << shown;
  // Inside INPUT's wait: a line typed now would be its answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  termios modes{};
  ASSERT_EQ(::tcgetattr(master, &modes), 0);
  const char interrupt = static_cast<char>(modes.c_cc[VINTR]);
  ASSERT_EQ(::write(master, &interrupt, 1), 1);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  pid_t ended = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  showUntil("\n\n");  // whatever is left to show
  ::close(master);
  ASSERT_EQ(ended, child) << "still waiting after Ctrl+C; the terminal showed: " << shown;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130) << shown;
  EXPECT_EQ(shown.find("after"), std::string::npos) << shown;
  EXPECT_EQ(Read(folder() / "TRANS1.TXT"), "one\n");
}

}  // namespace
}  // namespace zepbc::cli
