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

namespace {

constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';

// Bytes the work copy adds: one for every lone CR or lone LF, two for the final CR LF.
std::size_t AddedBytes(std::span<const std::uint8_t> text) {
  const std::size_t size = text.size();
  if (size == 0) return kWorkCopyEndBytes;
  // Every pair of neighbours at once, without branches, so that the compiler vectorises it:
  // an LF without a CR before it, a CR without an LF after it.
  std::size_t lone = 0;
  for (std::size_t i = 1; i < size; ++i) {
    const bool previousCr = text[i - 1] == kCr;
    const bool lineFeed = text[i] == kLf;
    lone += static_cast<std::size_t>(lineFeed & !previousCr) + static_cast<std::size_t>(previousCr & !lineFeed);
  }
  lone += static_cast<std::size_t>(text[0] == kLf) + static_cast<std::size_t>(text[size - 1] == kCr);
  return kWorkCopyEndBytes + lone;
}

// The work copy of `text` in a buffer of its exact size, front to back: each run of bytes
// between line breaks is copied whole.
std::vector<std::uint8_t> CopiedWorkCopy(std::span<const std::uint8_t> text, std::size_t added) {
  std::vector<std::uint8_t> copy;
  copy.reserve(text.size() + added);
  const std::size_t size = text.size();
  std::size_t from = 0;
  while (from < size) {
    std::size_t end = from;
    while (end < size && text[end] != kCr && text[end] != kLf) ++end;
    copy.insert(copy.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
                text.begin() + static_cast<std::ptrdiff_t>(end));
    if (end == size) break;
    copy.push_back(kCr);
    copy.push_back(kLf);
    from = end + (text[end] == kCr && end + 1 < size && text[end + 1] == kLf ? 2 : 1);
  }
  copy.push_back(kCr);
  copy.push_back(kLf);
  return copy;
}

}  // namespace

std::vector<std::uint8_t> MakeWorkCopy(std::vector<std::uint8_t>&& text) {
  const std::size_t size = text.size();
  const std::size_t added = AddedBytes(text);
  // Growing the buffer would hold the file and twice its size at once; an exact copy holds
  // the file and its copy.
  if (text.capacity() < size + added) return CopiedWorkCopy(text, added);
  text.resize(size + added);
  if (added == kWorkCopyEndBytes) {  // every line break is already CR LF: the usual file
    text[size] = kCr;
    text[size + 1] = kLf;
    return std::move(text);
  }
  // From the end backwards, so that every byte is read before it is overwritten. A CR met
  // here is a lone one: the CR of a pair is taken with its LF.
  std::size_t to = size + added;
  text[--to] = kLf;
  text[--to] = kCr;
  for (std::size_t from = size; from-- > 0;) {
    if (to == from + 1) break;  // no line break to widen is left: the rest is in place
    const std::uint8_t byte = text[from];
    if (byte == kLf || byte == kCr) {
      if (byte == kLf && from > 0 && text[from - 1] == kCr) --from;
      text[--to] = kLf;
      text[--to] = kCr;
    } else {
      text[--to] = byte;
    }
  }
  return std::move(text);
}

std::vector<std::uint8_t> MakeWorkCopy(std::span<const std::uint8_t> text) {
  return CopiedWorkCopy(text, AddedBytes(text));
}

std::optional<base::FileError> WriteWorkCopy(const std::filesystem::path& path, std::span<const std::uint8_t> text) {
  return base::WriteFileAtomically(path, MakeWorkCopy(text), base::Durability::kAtomicOnly);
}

}  // namespace zepbc::compiler
