// The input stream on Windows: a reader thread blocks in the C runtime's read and hands the
// bytes over; a wait is a wait on a condition. The thread shares its state with the stream
// and outlives it (a blocked read cannot be called back), ending with the process.

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "base/input_stream.h"

namespace zepbc::base {

struct InputStream::Reader {
  std::mutex mutex;
  std::condition_variable arrived;
  std::condition_variable taken;
  std::string pending;  // read, not yet handed over
  bool ended = false;
};

namespace {

constexpr unsigned kReadChunk = 64 * 1024;
// What the thread reads ahead at most: an endless pipe read only as far as it is asked for
// never fills the memory.
constexpr std::size_t kMaxReadAhead = 16 * kReadChunk;

template <typename Reader>
void ReadUntilEnd(int fd, Reader& reader) {
  std::array<char, kReadChunk> chunk;
  for (;;) {
    {
      std::unique_lock lock(reader.mutex);
      reader.taken.wait(lock, [&] { return reader.pending.size() < kMaxReadAhead; });
    }
    const int count = ::_read(fd, chunk.data(), kReadChunk);
    const std::lock_guard lock(reader.mutex);
    if (count <= 0) {
      reader.ended = true;
      reader.arrived.notify_all();
      return;
    }
    reader.pending.append(chunk.data(), static_cast<std::size_t>(count));
    reader.arrived.notify_all();
  }
}

}  // namespace

InputKind KindOfInput(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return InputKind::kStream;  // it fails to read: it has ended
  DWORD mode = 0;
  if (::GetConsoleMode(handle, &mode)) return InputKind::kTerminal;
  if (::GetFileType(handle) != FILE_TYPE_CHAR) return InputKind::kStream;  // a file or a pipe
  // NUL is how scripts say "no input": it ends at once. A COM port answers for its line.
  DCB line{};
  line.DCBlength = sizeof(line);
  return ::GetCommState(handle, &line) ? InputKind::kDevice : InputKind::kStream;
}

InputStream::InputStream(int fd) : fd_(fd) {}

InputStream::~InputStream() = default;

InputStream::Got InputStream::Read(std::span<char> into, std::optional<std::chrono::milliseconds> wait) {
  if (ended_ || fd_ < 0) return {State::kEnded};
  if (!reader_) {
    // Started at the first read, so that a stream never read is never touched.
    reader_ = std::make_shared<Reader>();
    std::thread([fd = fd_, reader = reader_] { ReadUntilEnd(fd, *reader); }).detach();
  }
  std::unique_lock lock(reader_->mutex);
  const auto ready = [&] { return !reader_->pending.empty() || reader_->ended; };
  if (wait) {
    reader_->arrived.wait_for(lock, *wait, ready);
  } else {
    reader_->arrived.wait(lock, ready);
  }
  if (!reader_->pending.empty()) {
    const std::size_t count = std::min(into.size(), reader_->pending.size());
    std::memcpy(into.data(), reader_->pending.data(), count);
    reader_->pending.erase(0, count);
    reader_->taken.notify_all();
    return {State::kData, count};
  }
  if (!reader_->ended) return {};
  ended_ = true;
  return {State::kEnded};
}

}  // namespace zepbc::base
