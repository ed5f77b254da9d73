#include "cli/text_input.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace zepbc::cli {

bool TextInput::Fill() {
  if (fd_ < 0) return false;
  constexpr std::size_t kChunk = 4096;
  std::array<char, kChunk> chunk;
  for (;;) {
    const ssize_t count = ::read(fd_, chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      fd_ = -1;  // the end, or an input that cannot be read: nothing more will come
      return false;
    }
    pending_.erase(0, start_);
    start_ = 0;
    pending_.append(chunk.data(), static_cast<std::size_t>(count));
    return true;
  }
}

bool TextInput::ReadLine(std::string& line) {
  std::size_t searched = start_;
  for (;;) {
    const std::size_t end = pending_.find('\n', searched);
    if (end != std::string::npos) {
      line.assign(pending_, start_, end - start_);
      start_ = end + 1;
      return true;
    }
    searched = pending_.size() - start_;  // Fill moves what is left to the front
    if (!Fill()) break;
  }
  if (start_ == pending_.size()) return false;
  line.assign(pending_, start_);
  start_ = pending_.size();
  return true;
}

std::string TextInput::ReadAll() {
  while (Fill()) {
  }
  std::string all = pending_.substr(start_);
  pending_.clear();
  start_ = 0;
  return all;
}

}  // namespace zepbc::cli
