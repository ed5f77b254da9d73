#include "cli/descriptor_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zepbc::cli {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

DescriptorBuffer::~DescriptorBuffer() { Drain(); }

bool DescriptorBuffer::WriteAll(const char* data, std::size_t size) {
  if (failure_) return false;  // once lost, later output would only leave gaps
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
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

bool DescriptorBuffer::Drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // The pointers are reset before the write, so bytes whose write fails are dropped, not retried.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return pending == 0 || WriteAll(buffer_.data(), pending);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  // With 8000 of the 8192 bytes pending, a 200-byte text does not fit: the 8000 go out first to
  // keep the order, then the text is written directly.
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  if (!Drain() || !WriteAll(text, size)) return 0;
  return count;
}

base::Status OutputWritten(std::ostream& out) {
  out.flush();
  if (const auto* stream = dynamic_cast<const DescriptorStream*>(&out); stream && stream->failure()) {
    return base::Failure{*stream->failure()};
  }
  if (!out) return base::Failure{"Input/output error"};
  return {};
}

}  // namespace zepbc::cli
