#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zepbc::lsp {

// The local path of a `file:` URI ("file:///home/a/b%20c.bas" is /home/a/b c.bas), or
// nothing for another scheme, a remote host or a malformed escape.
std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri);

// The `file:` URI of an absolute path, with the characters a URI cannot hold escaped.
std::string FileUriOf(const std::filesystem::path& path);

}  // namespace zepbc::lsp
