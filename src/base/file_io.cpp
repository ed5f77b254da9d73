#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zepbc::base {

namespace {

FileError ErrnoError() { return FileError{std::strerror(errno)}; }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a failing close (a late write error) is seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

ReadResult ReadFileBytes(const std::filesystem::path& path) {
  ReadResult result;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    result.error = ErrnoError();
    return result;
  }
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR) continue;
      result.error = ErrnoError();
      result.bytes.clear();
      return result;
    }
    if (count == 0) break;
    result.bytes.insert(result.bytes.end(), chunk, chunk + count);
  }
  return result;
}

std::optional<FileError> WriteFileAtomically(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
  FileDescriptor file(::mkstemp(pattern.data()));
  if (file.get() < 0) return ErrnoError();
  const std::string temporary = pattern;

  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat existing{};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  bool ok = ::fchmod(file.get(), mode) == 0 || errno == EPERM;
  ok = ok && WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
  std::optional<FileError> error;
  if (!ok) error = ErrnoError();
  if (!file.Close() && !error) error = ErrnoError();
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = ErrnoError();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  // Make the rename itself durable.
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return std::nullopt;
}

std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path result = path;
  // std::filesystem treats a leading dot as part of the stem (".bashrc" has no extension),
  // and only ever looks at the file-name part, which is the rule we want.
  result.replace_extension(std::filesystem::path(std::string(extension)));
  return result;
}

}  // namespace zepbc::base
