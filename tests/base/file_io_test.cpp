/*
 * Checks reading and writing of whole files against the real file system: what is refused and for
 * which reason, how an existing file is replaced, and which mode and owner the result has. The
 * TempDir tests work in a fresh folder, and many of them list it afterwards to show that no
 * temporary file stayed. Steps that change the state of the process, such as the umask, the user
 * or the mounts, run in a child, which reports through its exit status: 0 for success and another
 * number for the step that failed. Some tests need root and skip themselves without it. A last
 * test covers the little-endian helpers.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "common/child_process.h"
#include "common/file_size_limit.h"
#include "common/special_files.h"

namespace zepbc::base {
namespace {

namespace fs = std::filesystem;
using zepbc::testing::RunInChild;

// At most 1 MiB, and anything longer is refused instead of cut, so a read cannot pass with a part
// of a file.
constexpr InputLimit kLarge{1 << 20, InputLimit::Beyond::kRefuse};

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t value) { return std::vector<std::uint8_t>(count, value); }

// Gives each test a folder of its own, which goes away with everything in it when the test ends.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a string it may write to; the finished name
    // is in the same string afterwards.
    std::string pattern = (fs::temp_directory_path() / "zepbc-base-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all deletes a symbolic link itself and does not follow it, so links made by a test
  // cannot lead the cleanup elsewhere.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Make(const std::string& name, std::size_t size, std::uint8_t value = 0x41) {
    const fs::path path = dir_ / name;
    const std::vector<std::uint8_t> bytes(size, value);
    // The stream is a temporary and is closed at the end of this statement, so the bytes are in
    // the file before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Every entry of the folder but the ones named: a temporary file left behind shows here.
  std::vector<std::string> Others(std::initializer_list<std::string> expected) const {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // A name that is expected but absent is no error, so callers may list files that exist in
      // some runs and not in others.
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
    }
    return others;
  }

  fs::path MakeFifo(const std::string& name) {
    const fs::path path = dir_ / name;
    // The helper returns the reason for a failure as text; empty means the FIFO was made.
    EXPECT_EQ(zepbc::testing::MakeFifo(path), "");
    return path;
  }

  // A listening Unix socket's file; the socket stays open until the test ends.
  fs::path MakeSocket(const std::string& name) {
    const fs::path path = dir_ / name;
    // emplace_back returns the new element, so the socket is checked right where it is stored.
    EXPECT_TRUE(sockets_.emplace_back(std::make_unique<zepbc::testing::BoundSocket>(path))->bound());
    return path;
  }

  fs::path dir_;
  // Keeps the sockets open beyond the helper's return; they are closed when the fixture object is
  // destroyed, after TearDown.
  std::vector<std::unique_ptr<zepbc::testing::BoundSocket>> sockets_;
};

// Asks about the entry itself without following a link, so a link that was replaced by a regular
// file can be told from one that was written through. A failure shows in the returned type instead
// of an exception.
fs::file_type TypeOf(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

TEST(WithExtension, ReplacesOrAppendsOnTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // A dot in a folder name does not count as an extension, so "dir.v2/prog" gets one appended.
  // With several dots, the part after the last one is replaced.
  const Case cases[] = {
      {"prog.bas", "prog.zep"},
      {"PROG.BAS", "PROG.zep"},
      {"prog", "prog.zep"},
      {"dir.v2/prog", "dir.v2/prog.zep"},
      {"dir.v2/prog.old.bas", "dir.v2/prog.old.zep"},
      {"/abs/x.y/z.bas", "/abs/x.y/z.zep"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithExtension(c.path, ".zep"), fs::path(c.expected)) << c.path;
}

// --- Reading -------------------------------------------------------------------------------

TEST_F(TempDir, OnlyRegularFilesAreReadAndNothingElseBlocksOrIsRead) {
  const fs::path regular = Make("prog.bas", 10);
  const fs::path fifo = MakeFifo("prog.fifo");  // opening it to read would wait for a writer
  const fs::path socket = MakeSocket("prog.sock");
  fs::create_symlink(regular, dir_ / "link.bas");
  fs::create_symlink(fifo, dir_ / "link.fifo");
  struct Case {
    fs::path path;
    const char* reason;  // empty: read
  };
  // A link is judged by what it leads to: the one to a regular file is read, the one to the FIFO
  // is refused. /dev/zero would never come to an end if it were read, and a path below a regular
  // file fails because that file is not a folder.
  const Case cases[] = {
      {regular, ""},
      {dir_ / "link.bas", ""},
      {dir_, "Is a directory"},
      {fifo, "Not a regular file: a FIFO"},
      {dir_ / "link.fifo", "Not a regular file: a FIFO"},
      {socket, "Not a regular file: a socket"},
      {"/dev/null", "Not a regular file: a character device"},
      {"/dev/zero", "Not a regular file: a character device"},
      {dir_ / "missing.bas", "No such file or directory"},
      {regular / "below", "Not a directory"},
  };
  for (const Case& c : cases) {
    const Result<FileBytes> read = ReadFileBytes(c.path, kLarge);
    if (std::string(c.reason).empty()) {
      ASSERT_TRUE(read.ok()) << c.path << ": " << read.message();
      EXPECT_EQ(read->bytes, Bytes(10, 0x41)) << c.path;
    } else {
      ASSERT_FALSE(read.ok()) << c.path;
      // The exact text is compared, since the reason is what the user gets to see.
      EXPECT_EQ(read.message(), c.reason) << c.path;
    }
  }
}

TEST_F(TempDir, SizeLimitsRefuseOrReadOnlyTheFirstBytes) {
  struct Case {
    std::size_t fileSize;
    InputLimit limit;
    std::size_t bytesRead;  // 0 with a refusal
    const char* reason;
  };
  constexpr auto kRefuse = InputLimit::Beyond::kRefuse;
  constexpr auto kPrefix = InputLimit::Beyond::kReadPrefix;
  // The limit itself is still allowed: 100 of 100 bytes pass and 101 are refused. An empty file is
  // a success with no bytes, so the reason, not the byte count, tells a refusal. With a prefix
  // limit a longer file is cut and a shorter one read whole.
  const Case cases[] = {
      {100, {100, kRefuse}, 100, ""},
      {101, {100, kRefuse}, 0, "File too large: 101 bytes, at most 100"},
      {0, {100, kRefuse}, 0, ""},
      {300000, {256, kPrefix}, 256, ""},
      {255, {256, kPrefix}, 255, ""},
      {200000, {200000, kRefuse}, 200000, ""},  // across several reads
  };
  for (const Case& c : cases) {
    // The size is part of the name, and the sizes differ, so no case meets the file of another.
    const fs::path file = Make("f" + std::to_string(c.fileSize), c.fileSize, 0x5A);
    const Result<FileBytes> read = ReadFileBytes(file, c.limit);
    EXPECT_EQ(read.ok(), std::string(c.reason).empty()) << c.fileSize;
    EXPECT_EQ(read.ok() ? "" : read.message(), c.reason) << c.fileSize;
    EXPECT_EQ(read.ok() ? read->bytes : std::vector<std::uint8_t>{}, Bytes(c.bytesRead, 0x5A)) << c.fileSize;
    if (read.ok()) {
      // The size reported is that of the whole file even when a prefix was read: 300000 here with
      // 256 bytes returned.
      EXPECT_EQ(read->fileSize, c.fileSize);
    }
  }
}

// A program is read into one buffer of its size (plus the room asked for): the read that
// finds the end must not grow it, which held a big file twice and twice its size at once.
TEST_F(TempDir, AWholeFileIsReadIntoOneBufferOfItsSizeAndTheRoomAskedFor) {
  constexpr std::size_t kSize = 300000;  // several reads
  const fs::path file = Make("program", kSize, 0x5A);
  // Spare room shows in the capacity and not in the size, so the bytes compare equal with and
  // without it.
  for (const std::size_t spare : {std::size_t{0}, std::size_t{2}}) {
    const Result<FileBytes> read = ReadFileBytes(file, {kSize * 4, InputLimit::Beyond::kRefuse, spare});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->bytes, Bytes(kSize, 0x5A));
    EXPECT_GE(read->bytes.capacity(), kSize + spare);
    // The 4096 leave some slack for rounding, yet are far below what growth would give: doubling
    // would end at about 600000.
    EXPECT_LT(read->bytes.capacity(), kSize + 4096) << "the buffer grew after the last read";
  }
}

// --- Writing -------------------------------------------------------------------------------

TEST_F(TempDir, AtomicWriteCreatesAndReplacesWithExactBytesInBothDurabilities) {
  // Both modes must give the same visible result.
  for (const Durability durability : {Durability::kDurable, Durability::kAtomicOnly}) {
    const fs::path file = dir_ / "a.ini";
    ASSERT_TRUE(WriteFileAtomically(file, Bytes(102, 0x11), durability).ok());
    // The first write makes the file, this one replaces it with longer content.
    ASSERT_TRUE(WriteFileAtomically(file, Bytes(256, 0x22), durability).ok());
    EXPECT_EQ(ReadFileBytes(file, kLarge)->bytes, Bytes(256, 0x22));
    EXPECT_EQ(Others({"a.ini"}), std::vector<std::string>{});
    // Without this the second round would find a file and never test creation.
    fs::remove(file);
  }
}

TEST_F(TempDir, WriteInterruptedHalfwayLeavesTheOldFileIntact) {
  const fs::path file = dir_ / "a.ini";
  ASSERT_TRUE(WriteFileAtomically(file, Bytes(102, 0x33), Durability::kDurable).ok());

  // The limit object ends with the lambda, so the checks below run without it. 150 lies between
  // the 102 old bytes and the 256 new ones, so the write starts and fails on the way.
  const auto error = [&] {
    const testing::FileSizeLimit limit(150);
    return WriteFileAtomically(file, Bytes(256, 0x44), Durability::kDurable);
  }();

  ASSERT_FALSE(error.ok());
  EXPECT_EQ(ReadFileBytes(file, kLarge)->bytes, Bytes(102, 0x33));
  EXPECT_EQ(Others({"a.ini"}), std::vector<std::string>{});
}

// A writer that dies while it writes (kill -9, a crash, a power cut) leaves no temporary file
// in the user's folder: the file has no name until it is whole. The writer is killed once the
// parent sees it holding a file open in the folder, which is while it writes.
TEST_F(TempDir, AWriterKilledWhileItWritesLeavesNoTemporaryFile) {
  constexpr int kKills = 12;  // each one lands in a write; enough to show a file left at once
  // 32 MiB keeps a write busy long enough for the parent to notice it.
  constexpr std::size_t kBigWrite = 32 << 20;
  const fs::path target = dir_ / "big.bas";
  const std::vector<std::uint8_t> old = Bytes(1000, 0x31);
  const std::vector<std::uint8_t> fresh = Bytes(kBigWrite, 0x32);
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    // Even rounds begin with an old file; odd ones begin without a target, since the end of each
    // round removes it.
    const bool replacing = kill % 2 == 0;  // also a new file, which is linked in as the target
    if (replacing) {
      ASSERT_TRUE(WriteFileAtomically(target, old, Durability::kDurable).ok());
    }
    // The child never leaves its endless loop, so it cannot run on into the rest of the test
    // program; the kill below ends it.
    const pid_t child = ::fork();
    if (child == 0) {
      for (int write = 0;; ++write) {
        (void)WriteFileAtomically(target, fresh, write % 2 == 0 ? Durability::kAtomicOnly : Durability::kDurable);
      }
    }
    ASSERT_GT(child, 0);
    // On Linux each entry here is a link to a file that the process holds open.
    const fs::path descriptors = "/proc/" + std::to_string(child) + "/fd";
    bool writing = false;
    // The number of looks is bounded, so a writer that never shows up fails the test instead of
    // hanging it.
    for (int look = 0; look < 20000 && !writing; ++look) {
      // Descriptors come and go while the folder is listed, so an error is expected at times and
      // must not throw.
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(descriptors, error)) {
        const fs::path open = fs::read_symlink(entry.path(), error);
        // An open file in the test folder that is not the target must be the one being written. A
        // file without a name still shows a path in its folder here.
        writing = writing || (!error && open.parent_path() == dir_ && open != target);
      }
    }
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone, so that nothing in the folder changes while it is
    // checked.
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the writer was not caught in the act, the kill proved nothing, so that counts as a
    // failure too.
    EXPECT_TRUE(writing) << "the writer was never seen writing";
    EXPECT_EQ(Others({"big.bas"}), std::vector<std::string>{});
    if (fs::exists(target)) {
      const std::vector<std::uint8_t> now = ReadFileBytes(target, kLarge)->bytes;
      EXPECT_TRUE(now == old || now == fresh) << "a half-written file of " << now.size() << " bytes";
    }
    fs::remove(target);
  }
}

// With the default action of SIGXFSZ, a write past the file-size limit would end the
// process; the writer holds the signal back, so the write fails with its reason instead.
TEST_F(TempDir, FileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
  const fs::path file = Make("a.zep", 64, 0x10);
  const zepbc::testing::ChildOutcome outcome = RunInChild([&] {
    ::signal(SIGXFSZ, SIG_DFL);
    // Reads the present limits first, so that lowering the soft one leaves the hard one as it was.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    // 4096 bytes against a limit of 100: the write has to fail partway.
    const auto error = WriteFileAtomically(file, Bytes(4096, 0x20), Durability::kAtomicOnly);
    if (error.ok()) return 11;
    if (error.message() != "File too large") return 12;
    // The signal was taken, not left pending to strike later.
    sigset_t pending;
    // A blocked signal that was raised waits here; it would end the process as soon as it was let
    // through.
    sigpending(&pending);
    return sigismember(&pending, SIGXFSZ) == 1 ? 13 : 0;
  });
  // When the child did not exit by itself, the status is the number of the signal that ended it.
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.status;
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(ReadFileBytes(file, kLarge)->bytes, Bytes(64, 0x10));
  EXPECT_EQ(Others({"a.zep"}), std::vector<std::string>{});
}

TEST_F(TempDir, WriteIntoMissingDirectoryFailsWithReason) {
  // The missing folder is reported and not created.
  const auto error = WriteFileAtomically(dir_ / "missing" / "a.zep", Bytes(1, 1), Durability::kAtomicOnly);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.message(), "No such file or directory");
}

TEST_F(TempDir, NamesOfUpTo255BytesAreWritten) {
  for (const std::size_t length : {200u, 248u, 255u}) {
    // Four characters go to ".zep", so the whole name has the given length. 255 bytes is the usual
    // limit for a name on Linux, so a temporary name made by adding to the target's would be too
    // long.
    const fs::path file = dir_ / (std::string(length - 4, 'n') + ".zep");
    const auto error = WriteFileAtomically(file, Bytes(10, 0x61), Durability::kAtomicOnly);
    EXPECT_TRUE(error.ok()) << length << ": " << error.message();
    EXPECT_EQ(ReadFileBytes(file, kLarge)->bytes, Bytes(10, 0x61)) << length;
    fs::remove(file);
  }
}

TEST_F(TempDir, AnythingButARegularFileAtTheOutputIsRefusedAndKept) {
  fs::create_directory(dir_ / "folder");
  const fs::path fifo = MakeFifo("out.fifo");
  const fs::path socket = MakeSocket("out.sock");
  fs::create_symlink(fifo, dir_ / "to-fifo");
  struct Case {
    // The reason is not enough: the entry must also still be what it was, since a rename would put
    // a regular file in its place. For the link to the FIFO, that means it is still a link.
    fs::path path;
    const char* reason;
    fs::file_type typeAfter;
  };
  std::vector<Case> cases = {
      {dir_ / "folder", "Is a directory", fs::file_type::directory},
      {fifo, "Not a regular file: a FIFO", fs::file_type::fifo},
      {socket, "Not a regular file: a socket", fs::file_type::socket},
      {dir_ / "to-fifo", "Not a regular file: a FIFO", fs::file_type::symlink},
  };
  // As root a rename over /dev/null would remove the system's device node: a node of our own.
  const std::optional<fs::path> device = zepbc::testing::DeviceForWrites(dir_);
  // The device is optional, so this case joins the others when the helper could provide one.
  if (device) cases.push_back({*device, "Not a regular file: a character device", fs::file_type::character});
  for (const Case& c : cases) {
    const auto error = WriteFileAtomically(c.path, Bytes(8, 0x31), Durability::kAtomicOnly);
    ASSERT_FALSE(error.ok()) << c.path;
    EXPECT_EQ(error.message(), c.reason) << c.path;
    EXPECT_EQ(TypeOf(c.path), c.typeAfter) << c.path;
    // The check that writes nothing must refuse the same paths as the write.
    EXPECT_FALSE(CheckOutputPath(c.path).ok()) << c.path;
  }
  // "null-device" is listed in case the device node was made; the listing does not mind if it is
  // absent.
  EXPECT_EQ(Others({"folder", "out.fifo", "out.sock", "to-fifo", "null-device"}), std::vector<std::string>{});
}

TEST_F(TempDir, SymbolicLinksAreWrittenThroughAndStay) {
  fs::create_directory(dir_ / "real");
  const fs::path target = Make("real/prog.bas", 5, 0x01);
  fs::create_symlink("real/prog.bas", dir_ / "relative.bas");   // relative to the link's folder
  fs::create_symlink(dir_ / "relative.bas", dir_ / "chain.bas");  // a link to a link
  fs::create_symlink("real/new.bas", dir_ / "dangling.bas");    // its file is made
  struct Case {
    fs::path link;
    fs::path written;
  };
  const Case cases[] = {
      {dir_ / "relative.bas", target},
      {dir_ / "chain.bas", target},
      {dir_ / "dangling.bas", dir_ / "real" / "new.bas"},
  };
  std::uint8_t value = 0x10;
  // Two of the links lead to the same file, so each round writes another value; bytes left from
  // the round before would not pass.
  for (const Case& c : cases) {
    ++value;
    // The check returns the file that would be written, with all links followed, also when that
    // file does not exist yet.
    EXPECT_EQ(CheckOutputPath(c.link).value(), c.written.lexically_normal()) << c.link;
    ASSERT_TRUE(WriteFileAtomically(c.link, Bytes(7, value), Durability::kDurable).ok()) << c.link;
    EXPECT_EQ(TypeOf(c.link), fs::file_type::symlink) << c.link;
    EXPECT_EQ(ReadFileBytes(c.written, kLarge)->bytes, Bytes(7, value)) << c.link;
  }
  EXPECT_EQ(Others({"real", "relative.bas", "chain.bas", "dangling.bas"}), std::vector<std::string>{});
  // Exactly prog.bas and new.bas. The target's folder needs its own check, because the listing
  // above does not look into it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 2);

  // Each link leads to the other, so following them never reaches a file; the write must give up
  // with the system's reason.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  const auto loop = WriteFileAtomically(dir_ / "loop-a", Bytes(1, 1), Durability::kAtomicOnly);
  ASSERT_FALSE(loop.ok());
  EXPECT_EQ(loop.message(), "Too many levels of symbolic links");
}

TEST_F(TempDir, AnOutputThatIsAnInputUnderAnyNameIsRefused) {
  const fs::path program = Make("p.bas", 20, 0x50);
  const fs::path settings = Make("p.ini", 102, 0x07);
  // A hard link is another name of the same file with a path of its own, so comparing paths, even
  // resolved ones, would not find it.
  fs::create_hard_link(settings, dir_ / "hard.zep");
  fs::create_symlink("p.bas", dir_ / "soft.zep");
  // The label becomes part of the message, so the user learns which input was about to be
  // overwritten.
  const ProtectedInput inputs[] = {{program, "the program"}, {settings, "the settings file"}};
  struct Case {
    fs::path output;
    std::string reason;
  };
  const Case cases[] = {
      {program, "It is the program " + program.string() + " itself"},
      {dir_ / "." / "p.ini", "It is the settings file " + settings.string() + " itself"},
      {dir_ / "hard.zep", "It is the settings file " + settings.string() + " itself"},
      {dir_ / "soft.zep", "It is the program " + program.string() + " itself"},
  };
  for (const Case& c : cases) {
    const auto error = WriteFileAtomically(c.output, Bytes(3, 0), Durability::kAtomicOnly, inputs);
    ASSERT_FALSE(error.ok()) << c.output;
    EXPECT_EQ(error.message(), c.reason);
  }
  EXPECT_EQ(ReadFileBytes(program, kLarge)->bytes, Bytes(20, 0x50));
  EXPECT_EQ(ReadFileBytes(settings, kLarge)->bytes, Bytes(102, 0x07));
  // With the same inputs, an output that is none of them is accepted.
  EXPECT_TRUE(WriteFileAtomically(dir_ / "p.zep", Bytes(3, 0), Durability::kAtomicOnly, inputs).ok());
}

// The umask is the process's, so each case runs in a child of its own.
TEST_F(TempDir, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  struct Case {
    mode_t umask;
    std::optional<mode_t> existing;  // the mode of the file replaced, if any
    mode_t expected;
  };
  // A new file gets 0666 without the bits of the umask: 022 gives 0644, 077 gives 0600 and 002
  // gives 0664. A replaced file keeps its mode whatever the umask, as in 077 with 0664, including
  // execute bits as in 0755.
  const Case cases[] = {
      {022, std::nullopt, 0644},
      {077, std::nullopt, 0600},
      {002, std::nullopt, 0664},
      {077, 0664, 0664},
      {0, 0640, 0640},
      {022, 0755, 0755},
  };
  int index = 0;
  for (const Case& c : cases) {
    const fs::path file = dir_ / ("m" + std::to_string(index++));
    // The mode is set with chmod, because the one Make leaves depends on the umask of the test
    // run.
    if (c.existing) {
      Make(file.filename().string(), 4);
      ::chmod(file.c_str(), *c.existing);
    }
    const zepbc::testing::ChildOutcome outcome = RunInChild([&] {
      ::umask(c.umask);
      return WriteFileAtomically(file, Bytes(9, 0x39), Durability::kAtomicOnly).ok() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.status == 0) << file;
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // 07777 keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << "umask " << c.umask;
  }
}

// Root replacing a user's file leaves it the user's.
TEST_F(TempDir, AReplacedFileKeepsItsOwnerWhereTheWriterMaySetIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path file = Make("users.bas", 4);
  // The file is handed to another user first; a new file made by root would belong to root, so the
  // owner must have been carried over.
  ASSERT_EQ(::chown(file.c_str(), zepbc::testing::kUnprivilegedUser, zepbc::testing::kUnprivilegedGroup), 0);
  ASSERT_TRUE(WriteFileAtomically(file, Bytes(6, 0x36), Durability::kDurable).ok());
  struct stat info{};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, zepbc::testing::kUnprivilegedUser);
  EXPECT_EQ(info.st_gid, zepbc::testing::kUnprivilegedGroup);
}

// A write-protected file is replaced only by a user who could write it: as that user
// (nobody, in a child when the test runs as root) a 0444 file is refused and kept.
TEST_F(TempDir, AWriteProtectedFileIsReplacedOnlyByAUserWhoCouldWriteIt) {
  ::chmod(dir_.c_str(), 0777);
  // mkdtemp makes the folder for its owner alone. With it open to everyone, the file's own mode
  // decides, not access to the folder.
  const fs::path readOnly = Make("locked.bas", 4, 0x4C);
  const fs::path writable = Make("open.bas", 4, 0x4F);
  ::chmod(readOnly.c_str(), 0444);
  const auto outcomeFor = [&](const fs::path& file) {
    return RunInChild([&] {
      // The group goes first, because after giving up root the process may no longer change it.
      // Status 20 marks a failed switch, so it is not mistaken for a refusal.
      if (::geteuid() == 0 && (::setgid(zepbc::testing::kUnprivilegedGroup) != 0 ||
                               ::setuid(zepbc::testing::kUnprivilegedUser) != 0)) {
        return 20;
      }
      const auto error = WriteFileAtomically(file, Bytes(2, 0x32), Durability::kDurable);
      if (error.ok()) return 0;
      // 1 is the refusal the test looks for and 21 a failure for another reason, so a wrong cause
      // cannot pass.
      return error.message() == "Permission denied" ? 1 : 21;
    });
  };
  // As root, both files are given to the user the child becomes. The locked one is then refused
  // even to its owner, because 0444 lets nobody write.
  if (::geteuid() == 0) {
    ::chown(readOnly.c_str(), zepbc::testing::kUnprivilegedUser, zepbc::testing::kUnprivilegedGroup);
    ::chown(writable.c_str(), zepbc::testing::kUnprivilegedUser, zepbc::testing::kUnprivilegedGroup);
  }
  EXPECT_EQ(outcomeFor(readOnly).status, 1);
  EXPECT_EQ(ReadFileBytes(readOnly, kLarge)->bytes, Bytes(4, 0x4C));
  EXPECT_EQ(outcomeFor(writable).status, 0);
  EXPECT_EQ(ReadFileBytes(writable, kLarge)->bytes, Bytes(2, 0x32));
  // Root may write any file, as the shell's redirection lets it.
  if (::geteuid() == 0) {
    EXPECT_TRUE(WriteFileAtomically(readOnly, Bytes(3, 0x33), Durability::kDurable).ok());
    EXPECT_EQ(ReadFileBytes(readOnly, kLarge)->bytes, Bytes(3, 0x33));
  }
  EXPECT_EQ(Others({"locked.bas", "open.bas"}), std::vector<std::string>{});
}

// A tmpfs of a few KiB, mounted in a private mount namespace of a child: the mount ends with
// the child, so none can be left behind whatever happens.
TEST_F(TempDir, AFullFileSystemKeepsTheOldFileAndLeavesNoTemporary) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path mountPoint = dir_ / "small";
  fs::create_directory(mountPoint);
  const zepbc::testing::ChildOutcome outcome = RunInChild([&] {
    // The status 77 stands for a machine that does not allow the setup and becomes a skip below;
    // 30 to 33 are real failures.
    if (::unshare(CLONE_NEWNS) != 0) return 77;
    // Mounts can be shared between namespaces. Making the whole tree private first keeps the tmpfs
    // from appearing outside the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k,nr_inodes=16") != 0) return 77;
    const fs::path file = mountPoint / "prog.bas";
    // 4 KiB fit into the 16 KiB file system; the 64 KiB of the next write cannot, whether or not
    // the old file is counted.
    if (!WriteFileAtomically(file, Bytes(4096, 0x47), Durability::kDurable).ok()) return 30;
    const auto error = WriteFileAtomically(file, Bytes(64 * 1024, 0x48), Durability::kDurable);
    if (error.ok() || error.message() != "No space left on device") return 31;
    if (ReadFileBytes(file, kLarge)->bytes != Bytes(4096, 0x47)) return 32;
    // Counted inside the child, since the parent does not see this mount. One entry means the old
    // file alone.
    const auto entries = std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator());
    return entries == 1 ? 0 : 33;
  });
  if (outcome.exited && outcome.status == 77) GTEST_SKIP() << "this machine does not let a test mount a tmpfs";
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(fs::is_empty(mountPoint));  // the mount went with the child
}

TEST_F(TempDir, ReadingAMissingFileSaysWhy) {
  const Result<FileBytes> read = ReadFileBytes(dir_ / "nothing.bas", kLarge);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.message(), "No such file or directory");
}

TEST(ByteIo, LittleEndianRoundTripAndBounds) {
  std::uint8_t buffer[6] = {};
  WriteU16(buffer, 0, 0xABCD);
  WriteU32(buffer, 2, 0x01020304);
  // The lowest byte comes first: 0xABCD is stored as CD AB, and 0x01020304 fills bytes 2 to 5 as
  // 04 03 02 01.
  EXPECT_EQ(buffer[0], 0xCD);
  EXPECT_EQ(buffer[1], 0xAB);
  EXPECT_EQ(buffer[2], 0x04);
  EXPECT_EQ(buffer[5], 0x01);
  EXPECT_EQ(ReadU16(buffer, 0), 0xABCD);
  EXPECT_EQ(ReadU32(buffer, 2), 0x01020304u);
  // The arguments are size, offset and length. 2 + 4 ends exactly at 6 and fits, 3 + 4 does not.
  // An offset past the end is refused even for zero bytes. With the largest length, 2 + length
  // would wrap around to 1 and seem to fit, so the check must not rely on that sum.
  EXPECT_TRUE(FitsIn(6, 2, 4));
  EXPECT_FALSE(FitsIn(6, 3, 4));
  EXPECT_FALSE(FitsIn(6, 7, 0));
  EXPECT_FALSE(FitsIn(6, 2, static_cast<std::size_t>(-1)));
}

}  // namespace
}  // namespace zepbc::base
