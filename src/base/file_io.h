#pragma once

// Every file the tools read or write goes through here.
//
// Reading: only a regular file is read (a FIFO would block for ever, a device could be
// endless), and never more than the caller's limit for that kind of input.
//
// Writing: WriteFileAtomically writes a temporary file beside the target and renames it over
// the target, so a crash, a full disk or a file-size limit never leaves an empty or
// half-written file where a good one was, and no temporary file is left behind. Before it
// writes it checks the output path: only a regular file (or nothing) is replaced; a symbolic
// link is written through to the file it points to; a file the user could not write is not
// replaced; a file that is one of the command's inputs is not replaced.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zepbc::base {

// A file failure's message is the system's words, e.g. "No such file or directory"; callers
// put their own words in front of it.
using FileError = Failure;

// How much of an input is read.
struct InputLimit {
  enum class Beyond {
    kRefuse,      // a larger file is an error: the whole file matters
    kReadPrefix,  // only the first `maxBytes` count: the rest is never read
  };
  std::uint64_t maxBytes = 0;
  Beyond beyond = Beyond::kRefuse;
  // Room kept behind the bytes for a caller that appends to them in place (the work copy's
  // final CR LF), so that a big file is never copied to grow by a few bytes.
  std::size_t spareBytes = 0;
};

// The bytes of a file read.
struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::uint64_t fileSize = 0;  // the file's size as found (also when only a prefix was read)
};

// Reads `path` when it is a regular file (a symbolic link to one counts) within `limit`.
// Anything else fails at once, without blocking and without reading.
Result<FileBytes> ReadFileBytes(const std::filesystem::path& path, InputLimit limit);

// How hard a write tries to survive a power cut.
enum class Durability {
  kDurable,     // user data (program text, settings files, the IDE state file): the file and
                // its directory are flushed to disk before the write counts as done
  kAtomicOnly,  // artefacts rebuilt in milliseconds (object programs, work files): renamed
                // into place atomically, a reader sees the old file or the whole new one,
                // but nothing is forced to disk
};

// An input of a command that its outputs must never replace.
struct ProtectedInput {
  std::filesystem::path path;
  std::string_view what;  // "the program", "the settings file": for the message
};

// The file a write to `path` replaces: `path` itself, or the file a symbolic link at `path`
// points to (followed through every link); or why nothing may be written there: an existing
// directory, device, FIFO or socket; a file the user may not write ("Permission denied");
// the same file (also under another name) as one of `inputs`.
Result<std::filesystem::path> CheckOutputPath(const std::filesystem::path& path,
                                              std::span<const ProtectedInput> inputs = {});

// Checks `path` as CheckOutputPath does, then replaces the file it names atomically with
// `bytes`. A new file gets mode 0666 filtered by the umask; a replaced one keeps its mode and,
// where the writer may set them, its owner and group. On failure the target is untouched, no
// temporary file is left and the reason is returned.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability, std::span<const ProtectedInput> inputs = {});

// `path` with the extension of its file-name part replaced by `extension` (".ini", ".zep"),
// or appended when the file name has none; a "." in a directory name never counts.
std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension);

}  // namespace zepbc::base
