#pragma once

// Directories that hold one user's files (the IDE's data directory and its work folders), and
// the lock an instance holds on its work folder.

#include <filesystem>
#include <optional>

#include "base/file_io.h"

namespace zepbc::base {

// Makes `path` usable as a private directory: created (with its parents) owner-only when
// missing; when it exists it must be a real directory (not a symbolic link) owned by this
// user, and its permissions are then narrowed to owner-only. Otherwise nothing is changed and
// the reason is returned.
Status UsePrivateDirectory(const std::filesystem::path& path);

// An exclusive lock on a file, held while this object lives. The system releases it when the
// process ends in any way, so a lock that can be taken means its former holder is gone.
class FileLock {
 public:
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Creates `path` (owner-only) when missing and takes its lock without waiting: the lock,
  // or none when another process holds it; a failure when the file cannot be created or
  // locked.
  static Result<std::optional<FileLock>> TryLock(const std::filesystem::path& path);

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zepbc::base
