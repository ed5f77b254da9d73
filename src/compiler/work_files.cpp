#include "compiler/work_files.h"

#include <algorithm>
#include <cstring>

#include "base/file_io.h"

namespace zepbc::compiler {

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

}  // namespace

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

StreamedWorkCopy::StreamedWorkCopy(base::system::FileDescriptor file, std::uint64_t byteLimit, Conversion conversion)
    : file_(std::move(file)),
      byteLimit_(byteLimit),
      conversion_(conversion),
      chunk_(std::make_unique_for_overwrite<std::uint8_t[]>(kChunkSize)) {}

bool StreamedWorkCopy::Open() {
  chunkAt_ = chunkEnd_ = unchangedEnd_ = 0;
  fileBytes_ = 0;
  fileEnded_ = false;
  afterCr_ = false;
  finalLineBreak_ = false;
  queuedAt_ = queuedEnd_ = 0;
  readStatus_ = {};
  if (base::Status rewound = base::system::Rewind(file_.get()); !rewound.ok()) {
    readStatus_ = std::move(rewound);
    fileEnded_ = true;
  }
  return true;
}

bool StreamedWorkCopy::Refill() {
  if (fileEnded_) return false;
  const base::Result<std::size_t> got = base::system::ReadAvailable(file_.get(), std::span(chunk_.get(), kChunkSize));
  const std::size_t count = got.value_or(0);
  fileBytes_ += count;
  if (!got.ok()) {
    readStatus_ = got.failure();
  } else if (fileBytes_ > byteLimit_) {
    readStatus_ = base::system::TooLarge(fileBytes_, byteLimit_);  // it grew while it was read
  }
  if (!readStatus_.ok() || count == 0) {
    fileEnded_ = true;
    return false;
  }
  chunkAt_ = 0;
  chunkEnd_ = count;
  if (conversion_ == Conversion::kRaw) return true;
  // The LF of a CR LF that the last chunk's end cut in two; its CR LF is written already.
  if (afterCr_ && chunk_[0] == kLf) {
    chunkAt_ = 1;
    afterCr_ = false;
  }
  // Where every line break is a CR LF already (the usual file) the chunk passes unchanged.
  // A CR at its end waits for the next chunk, which tells whether it is a lone one.
  std::size_t end = chunkEnd_;
  if (end > chunkAt_ && chunk_[end - 1] == kCr) --end;
  const std::span<const std::uint8_t> rest(chunk_.get() + chunkAt_, end - chunkAt_);
  unchangedEnd_ = AddedBytes(rest) == kWorkCopyEndBytes ? end : chunkAt_;
  return true;
}

std::size_t StreamedWorkCopy::Read(std::span<std::uint8_t> into) {
  return conversion_ == Conversion::kRaw ? ReadRaw(into) : ReadConverted(into);
}

std::size_t StreamedWorkCopy::ReadRaw(std::span<std::uint8_t> into) {
  std::size_t out = 0;
  while (out < into.size() && (chunkAt_ < chunkEnd_ || Refill())) {
    const std::size_t count = std::min(into.size() - out, chunkEnd_ - chunkAt_);
    std::memcpy(into.data() + out, chunk_.get() + chunkAt_, count);
    chunkAt_ += count;
    out += count;
  }
  return out;
}

// As MakeWorkCopy: a CR LF pair, a lone LF and a lone CR each become CR LF, and a CR LF
// closes the copy. Runs between line breaks are copied whole.
std::size_t StreamedWorkCopy::ReadConverted(std::span<std::uint8_t> into) {
  std::size_t out = 0;
  while (out < into.size()) {
    if (queuedAt_ < queuedEnd_) {
      into[out++] = queued_[queuedAt_++];
      continue;
    }
    if (chunkAt_ < unchangedEnd_) {
      const std::size_t count = std::min(into.size() - out, unchangedEnd_ - chunkAt_);
      std::memcpy(into.data() + out, chunk_.get() + chunkAt_, count);
      chunkAt_ += count;
      out += count;
      afterCr_ = false;  // a CR copied last is followed by its LF, still to be copied
      continue;
    }
    if (chunkAt_ == chunkEnd_) {
      if (Refill()) continue;  // its start may pass unchanged
      if (finalLineBreak_) break;
      finalLineBreak_ = true;
      queued_ = {kCr, kLf};
      queuedAt_ = 0;
      queuedEnd_ = 2;
      continue;
    }
    const std::uint8_t byte = chunk_[chunkAt_];
    if (byte == kCr || byte == kLf) {
      ++chunkAt_;
      const bool pairsWithCr = afterCr_ && byte == kLf;
      afterCr_ = byte == kCr;
      if (pairsWithCr) continue;  // its CR LF is written already
      if (into.size() - out >= 2) {
        into[out++] = kCr;
        into[out++] = kLf;
        continue;
      }
      queued_ = {kCr, kLf};
      queuedAt_ = 0;
      queuedEnd_ = 2;
      continue;
    }
    afterCr_ = false;
    // The run ends at the next line break: looked for as an LF first, then a CR before it,
    // since a lone CR is rare.
    const std::size_t room = std::min(into.size() - out, chunkEnd_ - chunkAt_);
    const std::uint8_t* const begin = chunk_.get() + chunkAt_;
    const auto* lineFeed = static_cast<const std::uint8_t*>(std::memchr(begin, kLf, room));
    std::size_t run = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - begin) : room;
    if (const auto* cr = static_cast<const std::uint8_t*>(std::memchr(begin, kCr, run))) {
      run = static_cast<std::size_t>(cr - begin);
    }
    std::memcpy(into.data() + out, chunk_.get() + chunkAt_, run);
    chunkAt_ += run;
    out += run;
  }
  return out;
}

bool FileWorkCopy::Open() {
  file_.close();
  file_.clear();
  file_.open(path_, std::ios::binary);
  return static_cast<bool>(file_);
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
  written_ = {};
  return true;
}

void FileErrorListing::Close() {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text_.data());
  written_ = base::WriteFileAtomically(path_, std::span(bytes, text_.size()), base::Durability::kAtomicOnly);
}

namespace {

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

base::Status WriteWorkCopy(const std::filesystem::path& path, std::span<const std::uint8_t> text) {
  return base::WriteFileAtomically(path, MakeWorkCopy(text), base::Durability::kAtomicOnly);
}

}  // namespace zepbc::compiler
