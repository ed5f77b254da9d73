// WriteFileAtomically and the output checks before it.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>

#include <cstdio>

#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "base/file_io.h"
#include "base/posix_file.h"
#include "base/printable_text.h"

namespace zepbc::base {

namespace {

using posix::ErrnoError;
using posix::FileDescriptor;

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxSymbolicLinks = 40;
// A short name, so that a target name of up to 255 bytes still gets a temporary beside it.
constexpr std::string_view kTemporaryPrefix = ".zepbc-";
constexpr std::size_t kTemporaryRandomChars = 8;
// Tries before giving up on finding a free temporary name (each try is a fresh random name).
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // filtered by the umask, as every tool creates files

Status Refused(std::string reason) { return Failure{std::move(reason)}; }

// The file a symbolic link chain at `path` ends in (which need not exist yet).
Status FollowLinks(std::filesystem::path& path) {
  for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Status() : Status(ErrnoError());
    if (!S_ISLNK(info.st_mode)) return {};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return FileError{error.message()};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  errno = ELOOP;
  return ErrnoError();
}

Status CheckExistingOutput(const std::filesystem::path& path, const struct stat& info,
                           std::span<const ProtectedInput> inputs) {
  if (Status regular = posix::NotRegularFile(info); !regular.ok()) return regular;
  // The shell's redirection would refuse it too; renaming over it needs only the directory.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return ErrnoError();
  for (const ProtectedInput& input : inputs) {
    struct stat inputInfo{};
    if (::stat(input.path.c_str(), &inputInfo) != 0) continue;
    if (inputInfo.st_dev == info.st_dev && inputInfo.st_ino == info.st_ino) {
      return Refused("It is " + std::string(input.what) + " " + PrintablePath(input.path) + " itself");
    }
  }
  return {};
}

// Holds SIGXFSZ back in this thread while it lives: a write past the file-size limit then
// fails with EFBIG instead of ending the process, and the signal it raised is taken here.
// Only this thread's mask changes, so no process-wide state is touched.
class FileSizeSignalHold {
 public:
  FileSizeSignalHold() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGXFSZ) == 1;
    pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
  }
  FileSizeSignalHold(const FileSizeSignalHold&) = delete;
  FileSizeSignalHold& operator=(const FileSizeSignalHold&) = delete;
  ~FileSizeSignalHold() {
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGXFSZ) == 1) {
      const timespec noWait{0, 0};
      sigtimedwait(&signal_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t signal_{};
  sigset_t previous_{};
  bool wasPending_ = false;
};

Status WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  const FileSizeSignalHold hold;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrnoError();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::string RandomName() {
  constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, kTemporaryRandomChars> random{};
  if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
    // No entropy to be had: the clock still makes a name that O_EXCL checks.
    auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char& byte : random) {
      byte = static_cast<unsigned char>(ticks);
      ticks = ticks * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  std::string name(kTemporaryPrefix);
  for (const unsigned char byte : random) name += kAlphabet[byte % kAlphabet.size()];
  return name;
}

// A new temporary file in `directory`, created with the mode the umask leaves of 0666. Where
// the file system can, it has no name while it is written (O_TMPFILE), so that a crash in the
// middle leaves nothing behind; it gets one only once it is whole.
struct TemporaryFile {
  FileDescriptor file{-1};
  std::filesystem::path path;  // empty while the file has no name
};

Status CreateNamedTemporary(const std::filesystem::path& directory, TemporaryFile& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::filesystem::path candidate = directory / RandomName();
    FileDescriptor file(
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, kNewFileMode));
    if (file.valid()) {
      temporary.file = std::move(file);
      temporary.path = std::move(candidate);
      return {};
    }
    if (errno != EEXIST) return ErrnoError();
  }
  errno = EEXIST;
  return ErrnoError();
}

// An unnamed file in `directory`, or nothing where the file system (or the kernel) has none.
bool CreateUnnamedTemporary(const std::filesystem::path& directory, TemporaryFile& temporary) {
  FileDescriptor file(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
  if (!file.valid()) return false;
  temporary.file = std::move(file);
  temporary.path.clear();
  return true;
}

// Gives the unnamed file `name`: through /proc, which any user may, else through the
// descriptor itself, which needs a privilege. Fails with EEXIST when `name` is taken.
bool LinkUnnamed(int fd, const std::filesystem::path& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Names the written unnamed file: the target itself when nothing is there (nothing is ever
// left to clean up), else a temporary name beside it for the rename that replaces the target.
// False (errno set) when it cannot be named at all.
bool NameUnnamed(TemporaryFile& temporary, const std::filesystem::path& directory,
                 const std::filesystem::path& target, bool replacing, bool& placed) {
  placed = false;
  if (!replacing && LinkUnnamed(temporary.file.get(), target)) {
    placed = true;
    return true;
  }
  if (!replacing && errno != EEXIST) return false;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::filesystem::path candidate = directory / RandomName();
    if (LinkUnnamed(temporary.file.get(), candidate)) {
      temporary.path = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// A replaced file keeps its owner and group where the writer may set them (root rewriting a
// user's file leaves it the user's), then its mode (after the owner: chown clears set-id bits).
void KeepOwnerAndMode(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);  // a group the writer belongs to
  }
  (void)::fchmod(fd, replaced.st_mode & 07777);
}

void SyncDirectory(const std::filesystem::path& directory) {
  const FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

// Writes `bytes` (flushed to disk when durable); the file stays open.
Status WriteTemporary(TemporaryFile& temporary, std::span<const std::uint8_t> bytes, Durability durability,
                      const std::optional<struct stat>& replaced) {
  if (replaced) KeepOwnerAndMode(temporary.file.get(), *replaced);
  Status status = WriteAll(temporary.file.get(), bytes);
  if (status.ok() && durability == Durability::kDurable && ::fsync(temporary.file.get()) != 0) status = ErrnoError();
  return status;
}

Status CloseTemporary(TemporaryFile& temporary) {
  if (!temporary.file.Close()) return ErrnoError();
  return {};
}

// Puts the written temporary file in the target's place. An artefact is exchanged with the
// file it replaces, which is then removed: ext4 flushes a file's data when a rename replaces
// another (so that a crash cannot leave it empty), a wait of a millisecond or more that an
// artefact rebuilt in milliseconds does not need. With nothing to replace, or a file system
// without the exchange, the plain rename does it.
Status MoveIntoPlace(const TemporaryFile& temporary, const std::filesystem::path& target, Durability durability,
                     bool replacing) {
  if (durability == Durability::kAtomicOnly && replacing &&
      ::renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // What was exchanged is the replaced file, under the temporary name now; anything else
    // put there since it was looked at goes back.
    struct stat replaced{};
    if (::lstat(temporary.path.c_str(), &replaced) == 0 && !S_ISREG(replaced.st_mode)) {
      ::renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
      return posix::NotRegularFile(replaced);
    }
    ::unlink(temporary.path.c_str());
    return {};
  }
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) return ErrnoError();
  return {};
}

}  // namespace

Result<std::filesystem::path> CheckOutputPath(const std::filesystem::path& path,
                                              std::span<const ProtectedInput> inputs) {
  std::filesystem::path target = path;
  if (Status followed = FollowLinks(target); !followed.ok()) return followed.failure();
  struct stat info{};
  if (::stat(target.c_str(), &info) == 0) {
    if (Status fits = CheckExistingOutput(target, info, inputs); !fits.ok()) return fits.failure();
  } else if (errno != ENOENT) {
    return ErrnoError();
  }
  return target;
}

namespace {

struct WriteTarget {
  std::filesystem::path target;
  std::filesystem::path directory;
  std::optional<struct stat> replaced;
};

void RemoveNamed(const TemporaryFile& temporary) {
  if (!temporary.path.empty()) ::unlink(temporary.path.c_str());
}

// Moves the named, written temporary file over the target; looked at again just before: a
// device or FIFO put there meanwhile stays.
Status PlaceNamed(const TemporaryFile& temporary, const WriteTarget& to, Durability durability) {
  if (struct stat now{}; ::lstat(to.target.c_str(), &now) == 0) {
    if (Status regular = posix::NotRegularFile(now); !regular.ok()) return regular;
  }
  return MoveIntoPlace(temporary, to.target, durability, to.replaced.has_value());
}

// The named temporary's way: written under a temporary name, then renamed over the target.
Status WriteThroughNamed(const WriteTarget& to, std::span<const std::uint8_t> bytes, Durability durability) {
  TemporaryFile temporary;
  if (Status created = CreateNamedTemporary(to.directory, temporary); !created.ok()) return created;
  Status status = WriteTemporary(temporary, bytes, durability, to.replaced);
  if (Status closed = CloseTemporary(temporary); status.ok()) status = closed;
  if (status.ok()) status = PlaceNamed(temporary, to, durability);
  if (!status.ok()) RemoveNamed(temporary);
  return status;
}

enum class UnnamedOutcome { kDone, kFailed, kUnsupported };

// The unnamed temporary's way: written without a name, then linked in as the target (nothing
// there) or under a temporary name that the rename moves over the target at once.
UnnamedOutcome WriteThroughUnnamed(const WriteTarget& to, std::span<const std::uint8_t> bytes,
                                   Durability durability, Status& status) {
  TemporaryFile temporary;
  if (!CreateUnnamedTemporary(to.directory, temporary)) return UnnamedOutcome::kUnsupported;
  status = WriteTemporary(temporary, bytes, durability, to.replaced);
  if (!status.ok()) return UnnamedOutcome::kFailed;  // closing it drops it: nothing to remove
  bool placed = false;
  if (!NameUnnamed(temporary, to.directory, to.target, to.replaced.has_value(), placed)) {
    return UnnamedOutcome::kUnsupported;
  }
  status = CloseTemporary(temporary);
  if (status.ok() && !placed) status = PlaceNamed(temporary, to, durability);
  if (!status.ok()) {
    if (placed) ::unlink(to.target.c_str());  // a late write error: the new file is not whole
    RemoveNamed(temporary);
    return UnnamedOutcome::kFailed;
  }
  return UnnamedOutcome::kDone;
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability, std::span<const ProtectedInput> inputs) {
  const Result<std::filesystem::path> checked = CheckOutputPath(path, inputs);
  if (!checked.ok()) return checked.failure();
  WriteTarget to{*checked, checked->has_parent_path() ? checked->parent_path() : ".", std::nullopt};
  if (struct stat info{}; ::stat(to.target.c_str(), &info) == 0) to.replaced = info;

  Status status;
  const UnnamedOutcome unnamed = WriteThroughUnnamed(to, bytes, durability, status);
  if (unnamed == UnnamedOutcome::kUnsupported) status = WriteThroughNamed(to, bytes, durability);
  if (!status.ok()) return status;
  if (durability == Durability::kDurable) SyncDirectory(to.directory);
  return {};
}

}  // namespace zepbc::base
