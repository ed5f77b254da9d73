#pragma once

// Where the installed examples and templates are: beside the executable's prefix
// (PREFIX/bin/zepbc-ide finds PREFIX/share/zepbc/examples), or beside the executable itself
// (the Windows packages), else, for a program run from its build folder, the source tree it
// was built from.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zepbc::templates {

// `kind` is "examples" or "templates". Empty when no such folder exists.
std::optional<std::filesystem::path> FindDataFolder(const std::filesystem::path& executableDirectory,
                                                    std::string_view kind);

}  // namespace zepbc::templates
