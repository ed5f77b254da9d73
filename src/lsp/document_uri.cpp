#include "lsp/document_uri.h"

#include <algorithm>
#include <cctype>

#include "base/system_file.h"

namespace zepbc::lsp {

namespace {

constexpr std::string_view kFileScheme = "file://";

std::optional<int> HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

// Windows paths: backslashes and drive letters, which a URI writes as "/C:/folder".
constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == L'\\';

// Characters kept as they are in a path component of a URI.
bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri) {
  if (uri.size() < kFileScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kFileScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kFileScheme[i]) return std::nullopt;
  }
  std::string_view rest = uri.substr(kFileScheme.size());
  // Only local files: an empty authority or "localhost".
  constexpr std::string_view kLocalHost = "localhost";
  if (rest.starts_with(kLocalHost)) rest.remove_prefix(kLocalHost.size());
  if (!rest.starts_with('/')) return std::nullopt;
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path.push_back(rest[i]);
      continue;
    }
    const std::optional<int> high = i + 1 < rest.size() ? HexValue(rest[i + 1]) : std::nullopt;
    const std::optional<int> low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : std::nullopt;
    if (!high || !low) return std::nullopt;
    const char decoded = static_cast<char>(*high * 16 + *low);
    if (decoded == '\0') return std::nullopt;  // no path holds a NUL
    path.push_back(decoded);
    i += 2;
  }
  // A URI names a drive's folder as "/C:/folder"; the drive comes first in the path.
  if (kBackslashSeparates && path.size() >= 3 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  return base::system::PathFromText(path);
}

std::string FileUriOf(const std::filesystem::path& path) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string uri(kFileScheme);
  std::string text = base::system::PathText(path);
  if (kBackslashSeparates) {
    std::ranges::replace(text, '\\', '/');
    if (!text.starts_with('/')) text.insert(0, 1, '/');  // a drive: "/C:/folder"
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHexDigits[byte >> 4]);
      uri.push_back(kHexDigits[byte & 0x0F]);
    }
  }
  return uri;
}

}  // namespace zepbc::lsp
