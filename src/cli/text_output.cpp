#include "cli/text_output.h"

#include <cstring>
#include <string_view>

#include "base/descriptor_output.h"

namespace zepbc::cli {

bool TextOutput::WriteAll(const char* data, std::size_t size) {
  if (failure_) return false;  // once lost, later output would only leave gaps
  if (const int error = base::WriteToDescriptor(fd_, std::string_view(data, size)); error != 0) {
    failure_ = std::strerror(error);
    return false;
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
