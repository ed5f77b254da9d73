#include "cli/text_input.h"

#include <array>
#include <chrono>

namespace zepbc::cli {

bool TextInput::Fill(download::CancelCheck* cancel) {
  if (!stream_) return false;
  // How often a wait for typed input looks whether it should end.
  constexpr std::chrono::milliseconds kCancelLook{50};
  constexpr std::size_t kChunk = 4096;
  std::array<char, kChunk> chunk;
  for (;;) {
    const base::InputStream::Got got = stream_->Read(chunk, cancel != nullptr ? std::optional(kCancelLook) : std::nullopt);
    if (got.state == base::InputStream::State::kData) {
      pending_.erase(0, start_);
      start_ = 0;
      pending_.append(chunk.data(), got.count);
      return true;
    }
    if (got.state == base::InputStream::State::kEnded) {
      stream_.reset();  // the end, or an input that cannot be read: nothing more will come
      return false;
    }
    if (cancel != nullptr && cancel->IsCancelled()) return false;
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

bool TextInput::SkipAndCheckEnd() {
  pending_.clear();
  start_ = 0;
  if (!stream_) return true;
  // A few reads per look at most: a writer faster than the reader cannot hold the caller here.
  constexpr int kReadsPerLook = 16;
  std::array<char, 4096> chunk;
  for (int reads = 0; reads < kReadsPerLook; ++reads) {
    const base::InputStream::Got got = stream_->Read(chunk, std::chrono::milliseconds(0));
    if (got.state == base::InputStream::State::kNothingYet) return false;
    if (got.state == base::InputStream::State::kEnded) {
      stream_.reset();
      return true;
    }
  }
  return false;
}

InputSource TextInput::Source() const { return stream_ ? base::KindOfInput(fd_) : InputSource::kStream; }

}  // namespace zepbc::cli
