#pragma once

// Files that are not regular ones, made where a test wants them: a FIFO and a Unix socket
// (bound and kept open while its owner lives).

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace zepbc::testing {

// Empty when made; the system's reason otherwise.
inline std::string MakeFifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0644) == 0 ? std::string() : std::string(std::strerror(errno));
}

// A character device like /dev/null for a test to aim its writes at. As root a writer that
// wrongly renamed over a device would remove the system's node, so root gets a node of its
// own in `folder` (the same device numbers); other users get /dev/null, which they cannot
// replace. Nothing when root may not make device nodes here.
inline std::optional<std::filesystem::path> DeviceForWrites(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return std::filesystem::path("/dev/null");
  const std::filesystem::path node = folder / "null-device";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
  return node;
}

class BoundSocket {
 public:
  explicit BoundSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

}  // namespace zepbc::testing
