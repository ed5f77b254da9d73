#include "monitor/receive_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_io.h"
#include "base/posix_file.h"

namespace zepbc::monitor {

ReceiveLog::~ReceiveLog() { Close(); }

base::Status ReceiveLog::Open(const std::filesystem::path& path) {
  Close();
  // The rules of every file written: a FIFO would block the open for ever, and a device
  // (the port itself) would send every byte received back out.
  const base::Result<std::filesystem::path> target = base::CheckOutputPath(path);
  if (!target.ok()) return target.failure();
  // O_APPEND: every write lands at the end, also when another program appends too.
  // O_NONBLOCK: a FIFO put there since the check fails the open instead of blocking it.
  const int fd = ::open(target->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return base::posix::ErrnoError();
  struct stat info{};
  const base::Status regular = ::fstat(fd, &info) == 0 ? base::posix::NotRegularFile(info) : base::posix::ErrnoError();
  if (!regular.ok()) {
    ::close(fd);
    return regular;
  }
  fd_ = fd;
  return {};
}

base::Status ReceiveLog::Append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return base::Failure{std::strerror(written < 0 ? errno : ENOSPC)};
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

void ReceiveLog::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace zepbc::monitor
