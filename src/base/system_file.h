#pragma once

// An open file as the layers above see it, the same on every system: a descriptor (on
// Windows the C runtime's, over a handle opened with the wide API) closed on scope exit, and
// the few calls on it they need. posix_file_io.cpp and win32_file_io.cpp implement them.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace zepbc::base::system {

// Closes `fd`; false when the close reported an error (a late write error).
bool CloseDescriptor(int fd);

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) CloseDescriptor(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) CloseDescriptor(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so that a failing close (a late write error) is seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return CloseDescriptor(fd);
  }

 private:
  int fd_;
};

// A regular file (a symbolic link to one counts) opened for reading, with its size; anything
// else is refused at once, without blocking and without reading.
struct OpenedFile {
  FileDescriptor file;
  std::uint64_t size = 0;
};
Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path);

// Any readable file (a pipe too) opened for reading, for input that is read as it comes.
Result<FileDescriptor> OpenForReading(const std::filesystem::path& path);

// Why a file of `size` bytes is refused where at most `limit` are read.
FileError TooLarge(std::uint64_t size, std::uint64_t limit);

// Reads what is there, up to `into.size()` bytes, retrying an interrupted read; 0 at the end.
Result<std::size_t> ReadAvailable(int fd, std::span<std::uint8_t> into);

// Moves back to the start of the file.
Status Rewind(int fd);

// A path's text as messages show it and the path a command-line text names: the bytes as
// they are on POSIX systems, UTF-8 on Windows (whose names are UTF-16).
std::string PathText(const std::filesystem::path& path);
std::filesystem::path PathFromText(std::string_view text);

}  // namespace zepbc::base::system
