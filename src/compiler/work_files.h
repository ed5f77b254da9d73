#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"

namespace zepbc::compiler {

// Where a pass reads the program text from: the IDE keeps it in its work file, the command
// line in memory. Both hand out the same bytes.
class WorkCopySource {
 public:
  virtual ~WorkCopySource() = default;
  // Opens the work copy for one pass; false when it cannot be opened (the pass then sees
  // an empty program).
  virtual bool Open() = 0;
  virtual std::uint64_t Size() const = 0;
  // Reads the next bytes into `into`; returns how many were read.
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
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t Read(std::span<std::uint8_t> into) override;
  void Close() override {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

class FileWorkCopy final : public WorkCopySource {
 public:
  explicit FileWorkCopy(std::filesystem::path path) : path_(std::move(path)) {}
  bool Open() override;
  std::uint64_t Size() const override { return size_; }
  std::size_t Read(std::span<std::uint8_t> into) override;
  void Close() override;

 private:
  std::filesystem::path path_;
  std::ifstream file_;
  std::uint64_t size_ = 0;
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
  // Why the last Close could not write the listing; nothing when it was written.
  const std::optional<base::FileError>& writeError() const { return writeError_; }

 private:
  std::filesystem::path path_;
  std::string text_;
  std::optional<base::FileError> writeError_;
};

// The work copy as the editor streams it out: every line break (CR LF, a lone LF or a lone
// CR) becomes CR LF, and one CR LF is appended.
std::vector<std::uint8_t> MakeWorkCopy(std::span<const std::uint8_t> text);
// The final CR LF.
inline constexpr std::size_t kWorkCopyEndBytes = 2;
// The same, made in the file's own buffer when its capacity allows (a file with CR LF line
// breaks needs kWorkCopyEndBytes more): a big program is not held twice.
std::vector<std::uint8_t> MakeWorkCopy(std::vector<std::uint8_t>&& text);

// Writes the work copy of the editor's `text` to `path` (the IDE's "_korvan_.tmp"); the
// reason when it cannot be written, and then nothing may be compiled: what is on disk is
// not the editor's text.
std::optional<base::FileError> WriteWorkCopy(const std::filesystem::path& path, std::span<const std::uint8_t> text);

}  // namespace zepbc::compiler
