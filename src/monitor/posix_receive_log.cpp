#include "monitor/receive_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zepbc::monitor {

ReceiveLog::~ReceiveLog() { Close(); }

base::Status ReceiveLog::Open(const std::filesystem::path& path) {
  Close();
  // O_APPEND: every write lands at the end, also when another program appends too.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return base::Failure{std::strerror(errno)};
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
