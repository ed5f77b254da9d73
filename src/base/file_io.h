#pragma once

// Reading whole files and replacing them atomically. Every file the tools write (program
// text, settings files, the IDE state file, object programs) goes through WriteFileAtomically,
// so a crash or a full disk never leaves an empty or half-written file where a good one was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zepbc::base {

struct FileError {
  std::string reason;  // the system's words, e.g. "No such file or directory"
};

// The file's bytes, or the reason it could not be read.
struct ReadResult {
  std::vector<std::uint8_t> bytes;
  std::optional<FileError> error;
  bool ok() const { return !error.has_value(); }
};

ReadResult ReadFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a temporary file in the same directory, flushes it to disk and renames it
// over `path`. On failure the temporary file is removed, `path` is untouched and the reason
// is returned.
std::optional<FileError> WriteFileAtomically(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes);

// `path` with the extension of its file-name part replaced by `extension` (".ini", ".zep"),
// or appended when the file name has none; a "." in a directory name never counts.
std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension);

}  // namespace zepbc::base
