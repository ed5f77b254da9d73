#pragma once

#include <string>
#include <string_view>

namespace zepbc {

// The version of both executables, as the build stamps it (the project version).
std::string_view Version();

// The product both executables belong to, as their version lines and the IDE name it.
inline constexpr std::string_view kProductName = "Tamsel BASIC Compiler";

// What `EXECUTABLE --version` prints: "EXECUTABLE (Tamsel BASIC Compiler) X.Y.Z" and a line
// on what it is, each ended by "\n".
std::string VersionText(std::string_view executable);

}  // namespace zepbc
