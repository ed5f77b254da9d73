// The file checks every command shares, one table per mechanism: what each command writes
// (never anything but a regular file, never its own inputs, through links, not over a
// write-protected file), what each command reads (only regular files, within their size
// limit, never blocking), output lost on stdout, out of memory, and paths in messages.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/program_options.h"
#include "cli/support/command_runner.h"
#include "codegen/object_file.h"
#include "common/child_process.h"
#include "common/special_files.h"

namespace zepbc::cli {
namespace {

namespace fs = std::filesystem;
using testing::CommandRun;
using testing::Zepbc;

constexpr const char* kProgram = "A% = 1\r\nPRINT A%\r\n";

CommandRun RunArgs(const std::vector<std::string>& args) {
  return Zepbc(std::vector<std::string_view>(args.begin(), args.end()));
}

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::file_type TypeOf(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

class FileChecksTest : public testing::ScratchFolderTest {
 protected:
  fs::path Fifo(const std::string& name) {
    const fs::path path = dir_ / name;
    EXPECT_EQ(zepbc::testing::MakeFifo(path), "");
    return path;
  }

  // A listening Unix socket's file; the socket stays open until the test ends.
  fs::path Socket(const std::string& name) {
    const fs::path path = dir_ / name;
    EXPECT_TRUE(sockets_.emplace_back(std::make_unique<zepbc::testing::BoundSocket>(path))->bound());
    return path;
  }

  // A sparse file: as large as asked, without taking the space.
  fs::path Sparse(const std::string& name, std::uint64_t size) {
    const fs::path path = Write(name, "");
    fs::resize_file(path, size);
    return path;
  }

  std::vector<std::unique_ptr<zepbc::testing::BoundSocket>> sockets_;
};

// --- Outputs -------------------------------------------------------------------------------

// A command that writes one file, and the message it refuses one with.
struct Writer {
  const char* name;
  const char* outputName;  // where the command writes in the scratch folder
  std::function<std::vector<std::string>(const fs::path& folder, const fs::path& output)> args;
  const char* refusal;     // the message before the path
};

const Writer kWriters[] = {
    {"compile", "out.zep",
     [](const fs::path& folder, const fs::path&) { return std::vector<std::string>{"compile", (folder / "out.bas").string()}; },
     "zepbc compile: Can't create the object program "},
    {"compile -o", "other.zep",
     [](const fs::path& folder, const fs::path& output) {
       return std::vector<std::string>{"compile", "-o", output.string(), (folder / "out.bas").string()};
     },
     "zepbc compile: Can't create the object program "},
    {"settings init", "out.ini",
     [](const fs::path&, const fs::path& output) { return std::vector<std::string>{"settings", "init", output.string()}; },
     "zepbc settings: Can't create the file "},
};

// What stands at the output path before the command runs.
struct OutputCase {
  const char* name;
  std::function<void(const fs::path& output)> make;
  const char* reason;  // empty: the command succeeds
  fs::file_type typeAfter;
};

TEST_F(FileChecksTest, EveryWritingCommandRefusesWhatIsNoRegularFileAndWritesThroughLinks) {
  const OutputCase cases[] = {
      {"FIFO", [this](const fs::path& out) { Fifo(out.filename().string()); },
       "Not a regular file: a FIFO", fs::file_type::fifo},
      {"directory", [](const fs::path& out) { fs::create_directory(out); }, "Is a directory",
       fs::file_type::directory},
      {"socket", [this](const fs::path& out) { Socket(out.filename().string()); },
       "Not a regular file: a socket", fs::file_type::socket},
      {"link to a file", [this](const fs::path& out) {
         fs::create_directory(dir_ / "real");
         Write("real/target", "old");
         fs::create_symlink("real/target", out);
       },
       "", fs::file_type::symlink},
      {"nothing", [](const fs::path&) {}, "", fs::file_type::regular},
  };
  // As root, a rename over /dev/null removed the system's device node; the test aims at a
  // node of its own (see DeviceForWrites), through a link, and leaves the row out where root
  // may not make one.
  const OutputCase deviceCase{"link to a device",
                              [this](const fs::path& out) {
                                const std::optional<fs::path> device = zepbc::testing::DeviceForWrites(dir_);
                                if (device) fs::create_symlink(*device, out);
                              },
                              "Not a regular file: a character device", fs::file_type::symlink};
  std::vector<OutputCase> rows(std::begin(cases), std::end(cases));
  if (zepbc::testing::DeviceForWrites(dir_)) rows.push_back(deviceCase);
  for (const Writer& writer : kWriters) {
    for (const OutputCase& c : rows) {
      SCOPED_TRACE(std::string(writer.name) + " over " + c.name);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      Write("out.bas", kProgram);
      const fs::path output = dir_ / writer.outputName;
      c.make(output);
      const CommandRun run = RunArgs(writer.args(dir_, output));
      EXPECT_EQ(TypeOf(output), c.typeAfter);
      if (std::string(c.reason).empty()) {
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_GT(fs::file_size(output), 80u);  // through the link: its target holds the new file
        continue;
      }
      EXPECT_EQ(run.status, kExitUsage);
      EXPECT_EQ(run.err, writer.refusal + output.string() + ": " + c.reason + "\n");
    }
  }
  EXPECT_EQ(TypeOf("/dev/null"), fs::file_type::character);
}

// `-o /dev/null` as such: refused before anything is written (as root the rename used to
// remove the device node). Run only where replacing it is impossible anyway: as another user.
TEST_F(FileChecksTest, AnOutputOnTheSystemsNullDeviceIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "as root a faulty writer could replace /dev/null; the device table covers it";
  const std::string program = Write("p.bas", kProgram);
  const CommandRun run = RunArgs({"compile", "-o", "/dev/null", program});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.err, "zepbc compile: Can't create the object program /dev/null: Not a regular file: a character device\n");
}

TEST_F(FileChecksTest, NoCommandReplacesItsOwnInputs) {
  const std::string program = Write("p.bas", kProgram);
  const std::string settings = (dir_ / "p.ini").string();
  ASSERT_EQ(RunArgs({"settings", "init", settings}).status, kExitOk);
  const std::string settingsBytes = Contents(settings);
  fs::create_hard_link(settings, dir_ / "alias.zep");
  fs::create_symlink("p.bas", dir_ / "soft.zep");
  const std::string named = Write("named.zep", kProgram);  // a program whose object would be itself
  const std::string bas = "It is the program " + program + " itself";
  const std::string ini = "It is the settings file " + settings + " itself";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string refusal = "zepbc compile: Can't create the object program ";
  const Case cases[] = {
      {{"compile", "-o", program, program}, refusal + program + ": " + bas + "\n"},
      {{"compile", "-o", settings, program}, refusal + settings + ": " + ini + "\n"},
      {{"compile", "-o", (dir_ / "alias.zep").string(), program}, refusal + (dir_ / "alias.zep").string() + ": " + ini + "\n"},
      {{"compile", "-o", (dir_ / "soft.zep").string(), program}, refusal + (dir_ / "soft.zep").string() + ": " + bas + "\n"},
      {{"compile", named}, refusal + named + ": It is the program " + named + " itself\n"},
      {{"settings", "init", program},
       "zepbc settings init: the settings file must be named *.ini (Usage: zepbc settings init [OPTIONS] FILE.ini; "
       "see 'zepbc settings init --help')\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunArgs(c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.args[2];
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Contents(program), kProgram);
  EXPECT_EQ(Contents(settings), settingsBytes);
  EXPECT_EQ(Contents(named), kProgram);
  // Any case of .ini is a settings file name.
  EXPECT_EQ(RunArgs({"settings", "init", (dir_ / "NEW.INI").string()}).status, kExitOk);
}

// A write-protected file is refused as the shell's redirection would refuse it: as a user who
// could not write it (nobody, in a child, when the test runs as root).
TEST_F(FileChecksTest, AWriteProtectedOutputIsRefusedUnlessTheUserCouldWriteIt) {
  ::chmod(dir_.c_str(), 0777);
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::string program = Write("out.bas", kProgram);
    const fs::path output = dir_ / writer.outputName;
    Write(writer.outputName, "kept");
    ::chmod(output.c_str(), 0444);
    ::chmod(program.c_str(), 0644);
    if (::geteuid() == 0) ::chown(output.c_str(), zepbc::testing::kUnprivilegedUser, zepbc::testing::kUnprivilegedGroup);
    const zepbc::testing::ChildOutcome outcome = zepbc::testing::RunInChild([&] {
      if (::geteuid() == 0 && (::setgid(zepbc::testing::kUnprivilegedGroup) != 0 ||
                               ::setuid(zepbc::testing::kUnprivilegedUser) != 0)) {
        return 99;
      }
      const CommandRun run = RunArgs(writer.args(dir_, output));
      const bool saysWhy = run.err == writer.refusal + output.string() + ": Permission denied\n";
      return saysWhy ? run.status : 98;
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(Contents(output), "kept");
    fs::remove(output);
  }
}

// A file-size limit with the default SIGXFSZ action would end the command; the write fails
// with its reason instead and no temporary file is left.
TEST_F(FileChecksTest, AFileSizeLimitFailsTheWriteWithItsReason) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("out.bas", kProgram);
    const fs::path output = dir_ / writer.outputName;
    const zepbc::testing::ChildOutcome outcome = zepbc::testing::RunInChild([&] {
      ::signal(SIGXFSZ, SIG_DFL);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 50;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
      const CommandRun run = RunArgs(writer.args(dir_, output));
      return run.err == writer.refusal + output.string() + ": File too large\n" ? run.status : 98;
    });
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.status;
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // out.bas only
  }
}

// --- Inputs --------------------------------------------------------------------------------

// Every command that reads a file, given `input` as that file.
struct Reader {
  const char* name;
  std::function<std::vector<std::string>(const fs::path& input)> args;
};

const Reader kReaders[] = {
    {"check", [](const fs::path& in) { return std::vector<std::string>{"check", in.string()}; }},
    {"compile", [](const fs::path& in) { return std::vector<std::string>{"compile", in.string()}; }},
    {"dump", [](const fs::path& in) { return std::vector<std::string>{"dump", in.string()}; }},
    {"settings show", [](const fs::path& in) { return std::vector<std::string>{"settings", "show", in.string()}; }},
    // The port does not exist: an input check that let the file through would fail later, with
    // another message.
    {"download", [](const fs::path& in) {
       return std::vector<std::string>{"download", "--port", "/dev/zepbc-none", in.string()};
     }},
};

TEST_F(FileChecksTest, EveryReadingCommandRefusesWhatIsNoRegularFileAtOnce) {
  struct Case {
    const char* name;
    std::function<fs::path(const std::string& extension)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [this](const std::string& ext) { return Fifo("in" + ext); },
       "Not a regular file: a FIFO"},
      {"directory", [this](const std::string& ext) {
         fs::create_directory(dir_ / ("in" + ext));
         return dir_ / ("in" + ext);
       },
       "Is a directory"},
      {"socket", [this](const std::string& ext) { return Socket("in" + ext); },
       "Not a regular file: a socket"},
      {"endless device", [this](const std::string& ext) {
         fs::create_symlink("/dev/zero", dir_ / ("in" + ext));
         return dir_ / ("in" + ext);
       },
       "Not a regular file: a character device"},
  };
  const std::pair<const char*, const char*> extensions[] = {
      {"check", ".bas"}, {"compile", ".bas"}, {"dump", ".zep"}, {"settings show", ".ini"}, {"download", ".zep"}};
  for (const Reader& reader : kReaders) {
    const auto found = std::find_if(std::begin(extensions), std::end(extensions),
                                    [&](const auto& row) { return std::string(row.first) == reader.name; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + " reading a " + c.name);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      const fs::path input = c.make(found->second);
      const CommandRun run = RunArgs(reader.args(input));
      EXPECT_EQ(run.status, kExitUsage) << run.err;
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("COM port"), std::string::npos) << run.err;  // stopped before the port
    }
  }
  // Also the download of a BASIC program, which reads it through the Open rules.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  const CommandRun basic = RunArgs(kReaders[4].args(Fifo("in.bas")));
  EXPECT_EQ(basic.status, kExitUsage);
  EXPECT_EQ(basic.err, "Error: Can't open the file!\n" + (dir_ / "in.bas").string() + ": Not a regular file: a FIFO\n");
}

// The settings file beside a program is read without blocking too, by every command that
// takes the program's target from it.
TEST_F(FileChecksTest, ASettingsFileBesideTheProgramThatIsNoRegularFileIsRefused) {
  for (const Reader& reader : kReaders) {
    if (std::string(reader.name) != "check" && std::string(reader.name) != "compile" &&
        std::string(reader.name) != "download") {
      continue;
    }
    SCOPED_TRACE(reader.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path program = Write("p.bas", kProgram);
    const fs::path settings = Fifo("p.ini");
    const CommandRun run = RunArgs(reader.args(program));
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("Can't open the settings file " + settings.string() + ": Not a regular file: a FIFO"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "p.zep"));
  }
}

TEST_F(FileChecksTest, InputsBeyondTheirLimitAreRefusedBeforeTheyAreRead) {
  const std::uint64_t programLimit = kProgramFileInput.maxBytes;
  const std::uint64_t objectLimit = codegen::kObjectProgramInput.maxBytes;
  struct Case {
    const Reader& reader;
    const char* name;
    std::uint64_t size;
  };
  const Case cases[] = {
      {kReaders[0], "in.bas", programLimit + 1},
      {kReaders[1], "in.bas", programLimit + 1},
      {kReaders[2], "in.zep", objectLimit + 1},
      {kReaders[4], "in.zep", objectLimit + 1},
      {kReaders[4], "in.bas", programLimit + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reader.name) + " " + c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path input = Sparse(c.name, c.size);
    const CommandRun run = RunArgs(c.reader.args(input));
    EXPECT_EQ(run.status, kExitUsage);
    const std::string reason =
        "File too large: " + std::to_string(c.size) + " bytes, at most " + std::to_string(c.size - 1);
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
  }
  // A settings file is judged by its size: a huge one is read for its first bytes only.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  ASSERT_EQ(RunArgs({"settings", "init", "--target", "cedar", (dir_ / "big.ini").string()}).status, kExitOk);
  fs::resize_file(dir_ / "big.ini", std::uint64_t{1} << 31);
  const CommandRun show = RunArgs({"settings", "show", (dir_ / "big.ini").string()});
  EXPECT_EQ(show.status, kExitOk) << show.err;
  EXPECT_NE(show.out.find("(2147483648 bytes, Cedar layout)"), std::string::npos) << show.out;
}

// --- Standard output, memory and messages ---------------------------------------------------

// Output lost on a full disk or a closed descriptor is exit 2 with the reason, not exit 0.
TEST_F(FileChecksTest, OutputThatCannotBeWrittenIsAnError) {
  const std::string program = Write("p.bas", kProgram);
  ASSERT_EQ(RunArgs({"compile", program}).status, kExitOk);
  ASSERT_EQ(RunArgs({"settings", "init", (dir_ / "p.ini").string()}).status, kExitOk);
  const std::vector<std::vector<std::string>> commands = {
      {"check", program},
      {"dump", (dir_ / "p.zep").string()},
      {"settings", "show", (dir_ / "p.ini").string()},
      {"--help"},
      {"--version"},
  };
  struct Sink {
    const char* name;
    int fd;
    const char* reason;
  };
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  int closed[2];
  ASSERT_EQ(::pipe(closed), 0);
  ::close(closed[0]);
  ::close(closed[1]);  // a descriptor that is no longer open
  const Sink sinks[] = {{"full disk", full, "No space left on device"}, {"closed", closed[1], "Bad file descriptor"}};
  for (const Sink& sink : sinks) {
    for (const std::vector<std::string>& args : commands) {
      SCOPED_TRACE(std::string(sink.name) + ": " + args[0]);
      TextOutput out(sink.fd);
      std::string errText;
      TextOutput err(errText);
      CommandIo io{out, err};
      const std::vector<std::string_view> views(args.begin(), args.end());
      EXPECT_EQ(RunMain(views, io), kExitUsage);
      std::string prefix = args[0].starts_with("--") ? "zepbc" : "zepbc " + args[0];
      if (args[0] == "settings") prefix += " " + args[1];
      EXPECT_EQ(errText, prefix + ": can't write the output: " + sink.reason + "\n");
    }
  }
  ::close(full);
}

// The real executable, started by the test: stdout closed, and running out of memory.
class ZepbcProcessTest : public FileChecksTest {
 protected:
  struct Outcome {
    int status = -1;
    std::string err;
  };

  // Runs build/bin/zepbc with `args`; stdout closed when asked, an address-space limit when given.
  Outcome RunZepbcProcess(const std::vector<std::string>& args, bool closeStdout, rlim_t addressSpace = 0) {
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    const std::string tool = std::string(ZEPBC_BINARY_DIR) + "/bin/zepbc";
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(errPipe[1], STDERR_FILENO);
      if (closeStdout) ::close(STDOUT_FILENO);
      if (addressSpace != 0) {
        const rlimit limit{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
      }
      std::vector<char*> argv{const_cast<char*>(tool.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(tool.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(errPipe[1]);
    Outcome outcome;
    char buffer[512];
    for (ssize_t count; (count = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) {
      outcome.err.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
  }
};

TEST_F(ZepbcProcessTest, AClosedStdoutIsAnErrorOfTheCommand) {
  const std::string program = Write("p.bas", kProgram);
  const Outcome closed = RunZepbcProcess({"check", program}, true);
  EXPECT_EQ(closed.status, kExitUsage);
  EXPECT_EQ(closed.err, "zepbc check: can't write the output: Bad file descriptor\n");
}

#if defined(__SANITIZE_ADDRESS__)
#define ZEPBC_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEPBC_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

TEST_F(ZepbcProcessTest, RunningOutOfMemoryIsOneLineAndExitTwo) {
#ifdef ZEPBC_UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets";
#endif
  // A program just under the limit. Its check reads it a chunk at a time and fits in 48 MiB
  // of address space; its compile keeps what pass 1 read for pass 2, which does not.
  const fs::path program = dir_ / "big.bas";
  {
    std::ofstream out(program, std::ios::binary);
    const std::string line = "PRINT 1\r\n";
    for (std::uint64_t written = 0; written + line.size() <= kProgramFileInput.maxBytes; written += line.size()) {
      out << line;
    }
  }
  const Outcome check = RunZepbcProcess({"check", program.string()}, false, rlim_t{48} << 20);
  EXPECT_EQ(check.status, kExitLimits);
  EXPECT_EQ(check.err, "");
  const Outcome outcome =
      RunZepbcProcess({"compile", "-o", (dir_ / "big.zep").string(), program.string()}, false, rlim_t{48} << 20);
  EXPECT_EQ(outcome.status, kExitUsage);
  EXPECT_EQ(outcome.err, "zepbc compile: out of memory\n");
}

TEST_F(FileChecksTest, ControlCharactersInPathsAreShownEscapedOnOneLine) {
  const fs::path odd = dir_ / "two\nlines\x1b[0m";
  const std::string shown = dir_.string() + "/two\\nlines\\x1b[0m";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"check", odd.string() + ".bas"}, "zepbc check: cannot read " + shown + ".bas: No such file or directory\n"},
      {{"dump", odd.string() + ".zep"}, "zepbc dump: can't read " + shown + ".zep: No such file or directory\n"},
      {{"settings", "show", odd.string() + ".ini"},
       "zepbc settings: Can't open the settings file " + shown + ".ini: No such file or directory\n"},
      {{"compile", "-o", (odd / "x.zep").string(), Write("p.bas", kProgram)},
       "zepbc compile: Can't create the object program " + shown + "/x.zep: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunArgs(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, c.err);
  }
  // Arguments quoted in usage errors, and names after "--" that look like options.
  const CommandRun option = RunArgs({"download", "--port", "/dev/null", "--bad\noption", "x.zep"});
  EXPECT_EQ(option.status, kExitUsage);
  EXPECT_EQ(Lines(option.err), 1u) << option.err;
  EXPECT_NE(option.err.find("'--bad\\noption'"), std::string::npos) << option.err;
  EXPECT_NE(option.err.find("see 'zepbc download --help'"), std::string::npos) << option.err;
  EXPECT_EQ(Lines(RunArgs({"frob\nnicate"}).err), 1u);
  const CommandRun dashed = RunArgs({"dump", "--", "-n\n.zep"});
  EXPECT_EQ(dashed.err, "zepbc dump: can't read -n\\n.zep: No such file or directory\n");

  // The gcc form names the file as well.
  const std::string bad = Write("tab\tname.bas", "PRINT 1 2\r\n");
  const CommandRun gcc = RunArgs({"compile", "--diagnostics=gcc", bad});
  EXPECT_EQ(gcc.status, kExitProgramErrors);
  EXPECT_EQ(gcc.err, dir_.string() + "/tab\\tname.bas:1: error: Syntax error.\n");
  EXPECT_EQ(Lines(gcc.err), 1u);
}

}  // namespace
}  // namespace zepbc::cli
