#include "cli/text_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zepbc::cli {

namespace {

// At most this much a call: the count is an unsigned int where the C library is Windows'.
constexpr std::size_t kMostPerWrite = std::size_t{1} << 30;

}  // namespace

bool TextOutput::WriteAll(const char* data, std::size_t size) {
  if (failure_) return false;  // once lost, later output would only leave gaps
  while (size > 0) {
    const auto chunk = static_cast<unsigned>(std::min(size, kMostPerWrite));
    const ssize_t written = ::write(fd_, data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      failure_ = std::strerror(errno);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool TextOutput::Flush() {
  const std::size_t pending = used_;
  used_ = 0;
  if (pending > 0) WriteAll(buffer_.data(), pending);
  return !failure_;
}

void TextOutput::Put(const char* data, std::size_t size) {
  if (size == 0) return;  // an empty view may have no data at all
  if (text_ != nullptr) {
    text_->append(data, size);
    return;
  }
  if (size <= buffer_.size() - used_) {
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
  } else if (Flush()) {
    WriteAll(data, size);  // more than the buffer holds goes out as it is
  }
  if (buffering_ == Buffering::kLines && std::memchr(data, '\n', size) != nullptr) Flush();
}

}  // namespace zepbc::cli
