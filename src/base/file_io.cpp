// What the file functions share on every system.

#include "base/file_io.h"

#include <string>

#include "base/system_file.h"

namespace zepbc::base {

namespace system {

FileError TooLarge(std::uint64_t size, std::uint64_t limit) {
  return FileError{"File too large: " + std::to_string(size) + " bytes, at most " + std::to_string(limit)};
}

}  // namespace system

std::filesystem::path WithExtension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path result = path;
  // std::filesystem treats a leading dot as part of the stem (".bashrc" has no extension),
  // and only ever looks at the file-name part, which is the rule we want.
  result.replace_extension(std::filesystem::path(std::string(extension)));
  return result;
}

}  // namespace zepbc::base
