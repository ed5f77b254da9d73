#include "base/descriptor_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace zepbc::base {

namespace {

// At most this much a call: the count is an unsigned int where the C library is Windows'.
constexpr std::size_t kMostPerWrite = std::size_t{1} << 30;

}  // namespace

int WriteToDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<unsigned>(std::min(bytes.size(), kMostPerWrite));
    const ssize_t written = ::write(fd, bytes.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace zepbc::base
