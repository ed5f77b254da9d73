/*
 * Prepares a directory for one user alone and takes file locks without waiting. A directory that
 * exists is judged by type and owner before its mode is touched; a missing one is created, and
 * judged the same way if another process made it first.
 */
#include "base/private_directory.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "base/posix_file.h"

namespace zepbc::base {

namespace {

constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kOwnerOnlyFile = 0600;

Status CheckExisting(const std::filesystem::path& path, const struct stat& info) {
  // Needs info from lstat, and has to come before the chmod, which would follow the link.
  if (S_ISLNK(info.st_mode)) return FileError{"It is a symbolic link, not a directory"};
  if (!S_ISDIR(info.st_mode)) return FileError{"Not a directory"};
  if (info.st_uid != ::geteuid()) return FileError{"It belongs to another user"};
  // The mask takes in the set-id and sticky bits: 0755 and 02700 both become 0700.
  if ((info.st_mode & 07777) != kOwnerOnly && ::chmod(path.c_str(), kOwnerOnly) != 0) return posix::ErrnoError();
  return {};
}

}  // namespace

Status UsePrivateDirectory(const std::filesystem::path& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) == 0) return CheckExisting(path, info);
  if (errno != ENOENT) return posix::ErrnoError();
  if (path.has_parent_path()) {
    std::error_code error;
    // Parents get the mode the umask leaves; only the last directory is made owner-only.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return FileError{error.message()};
  }
  if (::mkdir(path.c_str(), kOwnerOnly) == 0) return {};
  if (errno != EEXIST) return posix::ErrnoError();
  // Made by someone else meanwhile: judged as any existing one.
  if (::lstat(path.c_str(), &info) != 0) return posix::ErrnoError();
  return CheckExisting(path, info);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // Otherwise the destructor of `other` would close the descriptor and release the lock.
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::optional<FileLock>> FileLock::TryLock(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, kOwnerOnlyFile);
  if (fd < 0) return posix::ErrnoError();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Both read errno before the close, which may change it.
    const bool heldElsewhere = errno == EWOULDBLOCK;
    const FileError error = posix::ErrnoError();
    ::close(fd);
    if (heldElsewhere) return std::optional<FileLock>();
    return error;
  }
  return std::optional(FileLock(fd));
}

}  // namespace zepbc::base
