#include "cli/text_input.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zepbc::cli {

bool TextInput::WaitReadable(download::CancelCheck& cancel) const {
  // How often a wait for typed input looks whether it should end.
  constexpr int kCancelLookMilliseconds = 50;
  pollfd entry{fd_, POLLIN, 0};
  while (!cancel.IsCancelled()) {
    const int ready = ::poll(&entry, 1, kCancelLookMilliseconds);
    if (ready != 0 && !(ready < 0 && errno == EINTR)) return true;  // readable, ended or failed: read() tells
  }
  return false;
}

bool TextInput::Fill(download::CancelCheck* cancel) {
  if (fd_ < 0) return false;
  if (cancel != nullptr && !WaitReadable(*cancel)) return false;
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

bool TextInput::ReadLine(std::string& line) { return ReadLine(line, nullptr); }

bool TextInput::ReadLine(std::string& line, download::CancelCheck& cancel) { return ReadLine(line, &cancel); }

bool TextInput::ReadLine(std::string& line, download::CancelCheck* cancel) {
  std::size_t searched = start_;
  for (;;) {
    const std::size_t end = pending_.find('\n', searched);
    if (end != std::string::npos) {
      line.assign(pending_, start_, end - start_);
      start_ = end + 1;
      return true;
    }
    searched = pending_.size() - start_;  // Fill moves what is left to the front
    if (!Fill(cancel)) break;
  }
  if (cancel != nullptr && cancel->IsCancelled()) return false;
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

std::optional<std::string> TextInput::ReadAll(std::uint64_t maxBytes) {
  while (pending_.size() - start_ <= maxBytes && Fill()) {
  }
  if (pending_.size() - start_ > maxBytes) return std::nullopt;
  return ReadAll();
}

InputSource TextInput::Source() const {
  if (fd_ < 0) return InputSource::kStream;
  if (::isatty(fd_) == 1) return InputSource::kTerminal;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return InputSource::kStream;  // it fails to read: it has ended
  if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode)) return InputSource::kStream;
  // The null device is how scripts and services say "no input": it ends at once.
  struct stat null {};
  const bool isNull = ::stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev;
  return isNull ? InputSource::kStream : InputSource::kDevice;
}

}  // namespace zepbc::cli
