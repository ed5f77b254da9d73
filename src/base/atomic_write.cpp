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

// A new temporary file in `directory`, created with the mode the umask leaves of 0666.
struct TemporaryFile {
  FileDescriptor file{-1};
  std::filesystem::path path;
};

Status CreateTemporary(const std::filesystem::path& directory, TemporaryFile& temporary) {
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

Status WriteTemporary(TemporaryFile& temporary, std::span<const std::uint8_t> bytes, Durability durability,
                      const std::optional<struct stat>& replaced) {
  if (replaced) KeepOwnerAndMode(temporary.file.get(), *replaced);
  Status status = WriteAll(temporary.file.get(), bytes);
  if (status.ok() && durability == Durability::kDurable && ::fsync(temporary.file.get()) != 0) status = ErrnoError();
  if (!temporary.file.Close() && status.ok()) status = ErrnoError();
  return status;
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

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability, std::span<const ProtectedInput> inputs) {
  const Result<std::filesystem::path> checked = CheckOutputPath(path, inputs);
  if (!checked.ok()) return checked.failure();
  const std::filesystem::path& target = *checked;
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::optional<struct stat> replaced;
  if (struct stat info{}; ::stat(target.c_str(), &info) == 0) replaced = info;

  TemporaryFile temporary;
  if (Status created = CreateTemporary(directory, temporary); !created.ok()) return created;
  Status status = WriteTemporary(temporary, bytes, durability, replaced);
  // Looked at again just before the rename: a device or FIFO put there meanwhile stays.
  if (status.ok()) {
    if (struct stat now{}; ::lstat(target.c_str(), &now) == 0) status = posix::NotRegularFile(now);
  }
  if (status.ok()) status = MoveIntoPlace(temporary, target, durability, replaced.has_value());
  if (!status.ok()) {
    ::unlink(temporary.path.c_str());
    return status;
  }
  if (durability == Durability::kDurable) SyncDirectory(directory);
  return {};
}

}  // namespace zepbc::base
