// The file functions of this layer on POSIX systems.

#include "base/file_io.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/posix_file.h"

namespace zepbc::base {

namespace posix {

FileError ErrnoError() { return FileError{std::strerror(errno)}; }

namespace {

struct FileTypeName {
  mode_t type;
  std::string_view reason;
};

// What a file that is not a regular one is called when it is refused.
constexpr std::array<FileTypeName, 5> kNonRegularTypes = {{
    {S_IFDIR, "Is a directory"},
    {S_IFIFO, "Not a regular file: a FIFO"},
    {S_IFCHR, "Not a regular file: a character device"},
    {S_IFBLK, "Not a regular file: a block device"},
    {S_IFSOCK, "Not a regular file: a socket"},
}};

}  // namespace

Status NotRegularFile(const struct stat& info) {
  const mode_t type = info.st_mode & S_IFMT;
  if (type == S_IFREG) return {};
  for (const FileTypeName& name : kNonRegularTypes) {
    if (name.type == type) return FileError{std::string(name.reason)};
  }
  return FileError{"Not a regular file"};
}

}  // namespace posix

namespace system {

Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path) {
  // The type is checked before the open too: opening a FIFO or a terminal device can block
  // or change the line.
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return posix::ErrnoError();
  if (Status regular = posix::NotRegularFile(info); !regular.ok()) return regular.failure();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.valid()) return posix::ErrnoError();
  // The name may have been given to another file between the two looks.
  if (::fstat(file.get(), &info) != 0) return posix::ErrnoError();
  if (Status regular = posix::NotRegularFile(info); !regular.ok()) return regular.failure();
  return OpenedFile{std::move(file), static_cast<std::uint64_t>(info.st_size)};
}

Result<std::size_t> ReadAvailable(int fd, std::span<std::uint8_t> into) {
  for (;;) {
    const ssize_t got = ::read(fd, into.data(), into.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return posix::ErrnoError();
  }
}


Result<FileDescriptor> OpenForReading(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return posix::ErrnoError();
  return file;
}

Status Rewind(int fd) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return posix::ErrnoError();
  return {};
}

bool CloseDescriptor(int fd) { return ::close(fd) == 0; }

std::string PathText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path PathFromText(std::string_view text) { return std::filesystem::path(text); }

}  // namespace system

}  // namespace zepbc::base
