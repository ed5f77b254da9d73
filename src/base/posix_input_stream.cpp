/*
 * Sorts a descriptor by the kind of input behind it, and reads from it with an optional time
 * limit. An end or a lasting error sets ended_, after which reads report the end without touching
 * the descriptor.
 */
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/input_stream.h"

namespace zepbc::base {

InputKind KindOfInput(int fd) {
  if (::isatty(fd) == 1) return InputKind::kTerminal;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return InputKind::kStream;  // it fails to read: it has ended
  if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode)) return InputKind::kStream;
  // The null device is how scripts and services say "no input": it ends at once.
  struct stat null {};
  // Compared by device number, so the null device is known under another name too.
  const bool isNull = ::stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev;
  return isNull ? InputKind::kStream : InputKind::kDevice;
}

struct InputStream::Reader {};

InputStream::InputStream(int fd) : fd_(fd) {}

InputStream::~InputStream() = default;

InputStream::Got InputStream::Read(std::span<char> into, std::optional<std::chrono::milliseconds> wait) {
  if (ended_ || fd_ < 0) return {State::kEnded};
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, wait ? static_cast<int>(wait->count()) : -1);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return {};
  // A failed poll is treated as a failed read. `into` must not be empty: a read of 0 bytes would
  // pass for the end.
  const ssize_t count = ready < 0 ? -1 : ::read(fd_, into.data(), into.size());
  if (count > 0) return {State::kData, static_cast<std::size_t>(count)};
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return {};
  ended_ = true;
  return {State::kEnded};
}

}  // namespace zepbc::base
