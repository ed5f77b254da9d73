/*
 * Checks on a POSIX system that UsePrivateDirectory yields a directory of mode 0700 or refuses
 * without touching what is there, and that FileLock shuts out a second holder. Tests work in a
 * fresh temporary folder that the fixture makes before and removes after them. Modes are read back
 * from the file system, so the checks see the effect on disk and not just the returned status.
 */
#include "base/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include "common/child_process.h"

namespace zepbc::base {
namespace {

namespace fs = std::filesystem;

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zepbc-private-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and the finished
    // name is only known after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // lstat does not follow a link, so a link would show its own mode. The mask 07777 drops the file
  // type bits and keeps the permissions with the set-id and sticky bits.
  static mode_t ModeOf(const fs::path& path) {
    struct stat info{};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  fs::path dir_;
};

TEST_F(PrivateDirectoryTest, AMissingDirectoryIsCreatedOwnerOnlyAndAnOwnOneNarrowed) {
  const fs::path created = dir_ / "share" / "zepbc" / "data";
  EXPECT_TRUE(UsePrivateDirectory(created).ok());
  EXPECT_EQ(ModeOf(created), 0700u);

  const fs::path open = dir_ / "open";
  // The chmod after this fixes the starting mode at 0755 whatever the umask is, so 0700 afterwards
  // can only come from the call under test.
  fs::create_directory(open);
  ::chmod(open.c_str(), 0755);
  EXPECT_TRUE(UsePrivateDirectory(open).ok());
  EXPECT_EQ(ModeOf(open), 0700u);
}

TEST_F(PrivateDirectoryTest, ALinkAFileOrAnotherUsersDirectoryIsRefusedUnchanged) {
  const fs::path target = dir_ / "elsewhere";
  fs::create_directory(target);
  ::chmod(target.c_str(), 0755);
  fs::create_symlink(target, dir_ / "link");
  std::ofstream(dir_ / "file") << "x";
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir_ / "link", "It is a symbolic link, not a directory"},
      {dir_ / "file", "Not a directory"},
  };
  for (const Case& c : cases) {
    const auto error = UsePrivateDirectory(c.path);
    ASSERT_FALSE(error.ok()) << c.path;
    EXPECT_EQ(error.message(), c.reason);
  }
  EXPECT_EQ(ModeOf(target), 0755u);  // the link's target is left as it was
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(PrivateDirectoryTest, AnotherUsersDirectoryIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a directory to another user";
  const fs::path theirs = dir_ / "theirs";
  fs::create_directory(theirs);
  ::chmod(theirs.c_str(), 0755);
  ASSERT_EQ(::chown(theirs.c_str(), zepbc::testing::kUnprivilegedUser, zepbc::testing::kUnprivilegedGroup), 0);
  // Root may change the mode of a directory it does not own, so the refusal has to come from
  // comparing owners and not from a failed chmod.
  const auto error = UsePrivateDirectory(theirs);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.message(), "It belongs to another user");
  EXPECT_EQ(ModeOf(theirs), 0755u);
}

// Whether an attempt got the lock (and did not fail).
bool Locked(const Result<std::optional<FileLock>>& attempt) { return attempt.ok() && attempt->has_value(); }

TEST_F(PrivateDirectoryTest, ALockIsHeldUntilReleasedOrItsProcessEnds) {
  const fs::path path = dir_ / "session.lock";
  {
    // The lock lives as long as this object, so the block's end releases it. The second attempt
    // runs in the same process and is still turned away, with an ok result holding an empty
    // optional.
    const Result<std::optional<FileLock>> first = FileLock::TryLock(path);
    ASSERT_TRUE(Locked(first));
    const Result<std::optional<FileLock>> second = FileLock::TryLock(path);
    ASSERT_TRUE(second.ok()) << "held elsewhere is no failure";
    EXPECT_FALSE(second->has_value());
  }
  EXPECT_TRUE(Locked(FileLock::TryLock(path)));
  EXPECT_EQ(ModeOf(path), 0600u);

  // A process that ends without letting go (as a killed IDE) leaves the lock free.
  const zepbc::testing::ChildOutcome killed = zepbc::testing::RunInChild([&] {
    const Result<std::optional<FileLock>> held = FileLock::TryLock(path);
    // Either return would be a normal exit, which the check on killed.exited rejects; only death
    // by the signal passes.
    if (!Locked(held)) return 1;
    ::raise(SIGKILL);
    return 2;
  });
  EXPECT_FALSE(killed.exited);
  EXPECT_TRUE(Locked(FileLock::TryLock(path)));

  // The parent folder does not exist, and TryLock reports that as a failure, unlike a lock held
  // elsewhere.
  const Result<std::optional<FileLock>> missing = FileLock::TryLock(dir_ / "gone" / "session.lock");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "No such file or directory");
}

}  // namespace
}  // namespace zepbc::base
