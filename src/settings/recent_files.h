#pragma once

// The IDE's list of recently used program files, newest first.

#include <cstddef>
#include <string>
#include <vector>

namespace zepbc::settings {

// As many as the File menu lists.
inline constexpr std::size_t kRecentFileCount = 8;

// `list` with `path` moved (or added) to the front; a path is listed once, and the oldest
// beyond kRecentFileCount are dropped.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);

}  // namespace zepbc::settings
