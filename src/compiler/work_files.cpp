#include "compiler/work_files.h"

#include <algorithm>

#include "base/file_io.h"

namespace zepbc::compiler {

bool MemoryWorkCopy::Open() {
  position_ = 0;
  return true;
}

std::size_t MemoryWorkCopy::Read(std::span<std::uint8_t> into) {
  const std::size_t count = std::min(into.size(), bytes_.size() - position_);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, into.begin());
  position_ += count;
  return count;
}

bool FileWorkCopy::Open() {
  file_.close();
  file_.clear();
  file_.open(path_, std::ios::binary);
  if (!file_) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(path_, error);
  size_ = error ? 0 : size;
  return true;
}

std::size_t FileWorkCopy::Read(std::span<std::uint8_t> into) {
  file_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
  return static_cast<std::size_t>(file_.gcount());
}

void FileWorkCopy::Close() { file_.close(); }

bool MemoryErrorListing::Create() {
  text_.clear();
  return true;
}

bool FileErrorListing::Create() {
  text_.clear();
  writeError_.reset();
  return true;
}

void FileErrorListing::Close() {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
  writeError_ = base::WriteFileAtomically(path_, std::span(bytes, text_.size()), base::Durability::kAtomicOnly);
}

std::vector<std::uint8_t> MakeWorkCopy(std::span<const std::uint8_t> text) {
  std::vector<std::uint8_t> copy;
  copy.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t byte = text[i];
    if (byte == '\r' || byte == '\n') {
      copy.push_back('\r');
      copy.push_back('\n');
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      copy.push_back(byte);
    }
  }
  copy.push_back('\r');
  copy.push_back('\n');
  return copy;
}

std::optional<base::FileError> WriteWorkCopy(const std::filesystem::path& path, std::span<const std::uint8_t> text) {
  return base::WriteFileAtomically(path, MakeWorkCopy(text), base::Durability::kAtomicOnly);
}

}  // namespace zepbc::compiler
