#pragma once

// Standard output as the commands write it: a buffered stream on a file descriptor that
// keeps the system's reason of the first failed write, so that output lost to a full disk or
// a closed descriptor is an error with its cause, never a silent exit 0.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "base/status.h"

namespace zepbc::cli {

class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The reason of the first write that failed; nothing while every write succeeded.
  const std::optional<std::string>& failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  bool Drain();
  bool WriteAll(const char* data, std::size_t size);

  static constexpr std::size_t kBufferSize = 8192;
  int fd_;
  std::array<char, kBufferSize> buffer_{};
  std::optional<std::string> failure_;
};

class DescriptorStream final : public std::ostream {
 public:
  explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
  const std::optional<std::string>& failure() const { return buffer_.failure(); }

 private:
  DescriptorBuffer buffer_;
};

// Whether all of `out` was written; when not, the reason its DescriptorBuffer kept, or a
// general one for other streams.
base::Status OutputWritten(std::ostream& out);

}  // namespace zepbc::cli
