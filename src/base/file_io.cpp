// What the file functions share on every system.

#include "base/file_io.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/system_file.h"

namespace zepbc::base {

namespace system {

FileError TooLarge(std::uint64_t size, std::uint64_t limit) {
  return FileError{"File too large: " + std::to_string(size) + " bytes, at most " + std::to_string(limit)};
}

}  // namespace system

namespace {

using system::FileDescriptor;
using system::TooLarge;

// Reads at most `count` bytes; fewer when the file ends first.
Status ReadUpTo(int fd, std::uint64_t count, std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kChunk = 65536;
  // Looks for bytes beyond a full buffer before growing it: growing it for the read that
  // only finds the end held a big file twice, and twice its size, for a moment.
  constexpr std::size_t kProbe = 512;
  while (bytes.size() < count) {
    const std::size_t before = bytes.size();
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, count - before));
    const bool full = bytes.capacity() == before;
    std::array<std::uint8_t, kProbe> probe{};
    std::uint8_t* into = probe.data();
    std::size_t size = std::min(want, kProbe);
    if (!full) {
      size = std::min(want, bytes.capacity() - before);
      bytes.resize(before + size);
      into = bytes.data() + before;
    }
    const Result<std::size_t> got = system::ReadAvailable(fd, std::span(into, size));
    if (!full) bytes.resize(before + got.value_or(0));
    if (!got.ok()) return got.failure();
    if (*got == 0) break;
    if (full) bytes.insert(bytes.end(), probe.begin(), probe.begin() + static_cast<std::ptrdiff_t>(*got));
  }
  return {};
}

}  // namespace

Result<FileBytes> ReadFileBytes(const std::filesystem::path& path, InputLimit limit) {
  Result<system::OpenedFile> opened = system::OpenRegularFile(path);
  if (!opened.ok()) return opened.failure();
  const FileDescriptor file = std::move(opened->file);

  FileBytes result;
  result.fileSize = opened->size;
  const bool refuse = limit.beyond == InputLimit::Beyond::kRefuse;
  if (refuse && result.fileSize > limit.maxBytes) return TooLarge(result.fileSize, limit.maxBytes);
  result.bytes.reserve(static_cast<std::size_t>(std::min(result.fileSize, limit.maxBytes)) + limit.spareBytes);
  // One byte more than allowed shows a file that grew while it was read.
  const std::uint64_t readLimit = refuse ? limit.maxBytes + 1 : limit.maxBytes;
  if (Status read = ReadUpTo(file.get(), readLimit, result.bytes); !read.ok()) return read.failure();
  if (refuse && result.bytes.size() > limit.maxBytes) return TooLarge(result.bytes.size(), limit.maxBytes);
  return result;
}

std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path result = path;
  // std::filesystem treats a leading dot as part of the stem (".bashrc" has no extension),
  // and only ever looks at the file-name part, which is the rule we want.
  result.replace_extension(std::filesystem::path(std::string(extension)));
  return result;
}

}  // namespace zepbc::base
