/*
 * Finds the name of a group id by scanning the text of /etc/group line by line. A file that cannot
 * be opened leaves the text empty, so the search finds nothing and GroupName falls back to the
 * number.
 */
#include "download/posix_group_file.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace zepbc::download {

namespace {

constexpr const char* kGroupFile = "/etc/group";
// Far beyond any local group file; a larger one is read only this far.
constexpr std::size_t kMaxGroupFileBytes = 4 << 20;

// The `index`th ':'-separated field of `line`, or nothing when the line has fewer.
std::optional<std::string_view> Field(std::string_view line, int index) {
  // Each pass drops one field and its colon: for "tty:x:5:" and index 2, two passes leave "5:",
  // which the return cuts to "5".
  for (int i = 0; i < index; ++i) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    line.remove_prefix(colon + 1);
  }
  return line.substr(0, line.find(':'));
}

std::optional<gid_t> ParseId(std::string_view text) {
  gid_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return id;
}

}  // namespace

std::optional<std::string> GroupNameInText(std::string_view groupFile, gid_t gid) {
  while (!groupFile.empty()) {
    const std::size_t end = groupFile.find('\n');
    const std::string_view line = groupFile.substr(0, end);
    // A last line without a newline gives npos, and npos + 1 wraps to 0: nothing would be removed
    // and the loop would not end.
    groupFile.remove_prefix(end == std::string_view::npos ? groupFile.size() : end + 1);
    const std::optional<std::string_view> name = Field(line, 0);
    const std::optional<std::string_view> id = Field(line, 2);
    if (!name || name->empty() || !id) continue;
    if (ParseId(*id) == gid) return std::string(*name);
  }
  return std::nullopt;
}

std::string GroupName(gid_t gid) {
  std::ifstream file(kGroupFile, std::ios::binary);
  std::string text;
  if (file) {
    text.resize(kMaxGroupFileBytes);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes really read, dropping the zero bytes that resize filled in.
    text.resize(static_cast<std::size_t>(file.gcount()));
  }
  return GroupNameInText(text, gid).value_or(std::to_string(gid));
}

}  // namespace zepbc::download
