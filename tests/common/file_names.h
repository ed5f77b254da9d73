#pragma once

// What file names the system under test allows, for the cases that only one kind has.

#include <filesystem>

namespace zepbc::testing {

// Windows names: no quote, no byte that is not UTF-8 (names are UTF-16), and symbolic links
// only with a privilege (and not at all under Wine).
inline constexpr bool kWindowsFileNames = std::filesystem::path::preferred_separator == L'\\';

}  // namespace zepbc::testing
