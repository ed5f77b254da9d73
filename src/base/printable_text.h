#pragma once

// Paths in one-line messages: a file name may hold any byte but "/" and NUL, so a newline or
// an escape sequence in it would split a message or drive the terminal. Control characters
// are shown as C escapes (\n, \t, \x1b) and a backslash as "\\", so every message stays one
// line and says exactly which name it means.

#include <filesystem>
#include <string>
#include <string_view>

namespace zepbc::base {

std::string PrintableText(std::string_view text);
std::string PrintablePath(const std::filesystem::path& path);

}  // namespace zepbc::base
