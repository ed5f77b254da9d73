#pragma once

// Names the IDE shows: the frame's caption and the caption of its message boxes.

#include <string_view>

namespace zepbc::ide {

inline constexpr std::string_view kProductName = "Tamsel BASIC Compiler";
inline constexpr std::string_view kApplicationTitle = "Tamsel BASIC Compiler - v6.00a";
inline constexpr std::string_view kAboutTitle = "About Tamsel BASIC Compiler";
inline constexpr std::string_view kAboutText = "Tamsel BASIC Compiler (Ver 6.00a)";

}  // namespace zepbc::ide
