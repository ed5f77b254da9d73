/*
 * Every earlier occurrence of the path is erased before the insert, so reopening a file never
 * duplicates it.
 */
#include "settings/recent_files.h"

#include <algorithm>

namespace zepbc::settings {

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
  std::erase(list, path);
  list.insert(list.begin(), path);
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
  return list;
}

}  // namespace zepbc::settings
