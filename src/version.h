#pragma once

#include <string_view>

namespace zepbc {

// The version of the tools, as the build stamps it.
std::string_view Version();

}  // namespace zepbc
