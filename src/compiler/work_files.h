#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/system_file.h"

namespace zepbc::compiler {

// Where a pass reads the program text from: the IDE keeps it in its work file, the command
// line in memory. Both hand out the same bytes.
class WorkCopySource {
 public:
  virtual ~WorkCopySource() = default;
  // Opens the work copy for one pass; false when it cannot be opened (the pass then sees
  // an empty program).
  virtual bool Open() = 0;
  // Reads the next bytes into `into`; returns how many were read, which is all of them
  // unless the work copy ends first.
  virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
  virtual void Close() = 0;
};

// Where the error listing goes: a work file for the IDE, memory (then stderr) for the
// command line.
class ErrorListingSink {
 public:
  virtual ~ErrorListingSink() = default;
  // Starts an empty listing, replacing the previous one; false when it cannot be created.
  virtual bool Create() = 0;
  virtual void Append(std::string_view text) = 0;
  virtual void Close() = 0;
};

class MemoryWorkCopy final : public WorkCopySource {
 public:
  explicit MemoryWorkCopy(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool Open() override;
  std::size_t Read(std::span<std::uint8_t> into) override;
  void Close() override {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// The work copy of a program file made while the file is read, a chunk at a time, so that a
// long program is never held in memory whole (every page of a file image is faulted in and
// cleared before it is filled, which costs more than the compile of its lines). Each pass
// reads it once, in order. With kRaw the file's bytes pass unchanged. A read that fails ends
// the work copy where it failed; readStatus() then says why, and the pass must not count.
class StreamedWorkCopy final : public WorkCopySource {
 public:
  enum class Conversion : bool { kWorkCopy, kRaw };
  StreamedWorkCopy(base::system::FileDescriptor file, std::uint64_t byteLimit, Conversion conversion);
  bool Open() override;
  std::size_t Read(std::span<std::uint8_t> into) override;
  void Close() override {}
  const base::Status& readStatus() const { return readStatus_; }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;
  // False at the file's end or when the read failed.
  bool Refill();
  std::size_t ReadRaw(std::span<std::uint8_t> into);
  std::size_t ReadConverted(std::span<std::uint8_t> into);

  base::system::FileDescriptor file_;
  std::uint64_t byteLimit_;
  Conversion conversion_;
  // Not cleared first: a small program's chunk touches only the pages its bytes fill.
  std::unique_ptr<std::uint8_t[]> chunk_;
  std::size_t chunkAt_ = 0;
  std::size_t chunkEnd_ = 0;
  std::size_t unchangedEnd_ = 0;  // the chunk's bytes before it pass unchanged
  std::uint64_t fileBytes_ = 0;  // read from the file in this pass
  bool fileEnded_ = false;
  bool afterCr_ = false;         // the last byte taken was a CR: an LF right behind it is its pair
  bool finalLineBreak_ = false;  // the closing CR LF has been queued
  // A line break's bytes that the caller's span had no room for.
  std::array<std::uint8_t, 2> queued_{};
  std::size_t queuedAt_ = 0;
  std::size_t queuedEnd_ = 0;
  base::Status readStatus_;
};

class FileWorkCopy final : public WorkCopySource {
 public:
  explicit FileWorkCopy(std::filesystem::path path) : path_(std::move(path)) {}
  bool Open() override;
  std::size_t Read(std::span<std::uint8_t> into) override;
  void Close() override;

 private:
  std::filesystem::path path_;
  std::ifstream file_;
};

class MemoryErrorListing final : public ErrorListingSink {
 public:
  bool Create() override;
  void Append(std::string_view text) override { text_ += text; }
  void Close() override {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The listing is gathered in memory and written whole at Close, through the one atomic
// writer, so a listing that cannot be written is known with its reason.
class FileErrorListing final : public ErrorListingSink {
 public:
  explicit FileErrorListing(std::filesystem::path path) : path_(std::move(path)) {}
  bool Create() override;
  void Append(std::string_view text) override { text_ += text; }
  void Close() override;
  const std::filesystem::path& path() const { return path_; }
  // Ok when the last Close wrote the listing, else why it could not.
  const base::Status& written() const { return written_; }

 private:
  std::filesystem::path path_;
  std::string text_;
  base::Status written_;
};

// The work copy as the editor streams it out: every line break (CR LF, a lone LF or a lone
// CR) becomes CR LF, and one CR LF is appended.
std::vector<std::uint8_t> MakeWorkCopy(std::span<const std::uint8_t> text);
// The final CR LF.
inline constexpr std::size_t kWorkCopyEndBytes = 2;

// A program file of the command line and the debugger: far beyond any program a terminal can
// hold (1000 parsing lines) and well above the million-line programs the benchmarks compile,
// yet small enough that an endless or mistaken input ends at once instead of filling the
// memory.
inline constexpr base::InputLimit kProgramFileInput{64 * 1024 * 1024, base::InputLimit::Beyond::kRefuse,
                                                    kWorkCopyEndBytes};
// The same, made in the file's own buffer when its capacity allows (a file with CR LF line
// breaks needs kWorkCopyEndBytes more): a big program is not held twice.
std::vector<std::uint8_t> MakeWorkCopy(std::vector<std::uint8_t>&& text);

// Writes the work copy of the editor's `text` to `path` (the IDE's "_korvan_.tmp"); the
// reason when it cannot be written, and then nothing may be compiled: what is on disk is
// not the editor's text.
base::Status WriteWorkCopy(const std::filesystem::path& path, std::span<const std::uint8_t> text);

}  // namespace zepbc::compiler
