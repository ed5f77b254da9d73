#pragma once

// What the file functions of this layer share: a descriptor closed on scope exit, the
// system's words for the current errno, and what a non-regular file is called.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "base/file_io.h"

namespace zepbc::base::posix {

FileError ErrnoError();

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so that a failing close (a late write error) is seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Why a file of this type is neither read nor replaced; ok for a regular file.
Status NotRegularFile(const struct stat& info);

// A regular file (a symbolic link to one counts) opened for reading, with its size; anything
// else is refused at once, without blocking and without reading.
struct OpenedFile {
  FileDescriptor file;
  std::uint64_t size = 0;
};
Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path);

// Why a file of `size` bytes is refused where at most `limit` are read.
FileError TooLarge(std::uint64_t size, std::uint64_t limit);

// Reads what is there, up to `into.size()` bytes, retrying an interrupted read; 0 at the end.
Result<std::size_t> ReadAvailable(int fd, std::span<std::uint8_t> into);

}  // namespace zepbc::base::posix
