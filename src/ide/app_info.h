#pragma once

// Names the IDE shows: the frame's caption and the caption of its message boxes.

#include <string>
#include <string_view>

#include "version.h"

namespace zepbc::ide {

inline constexpr std::string_view kProductName = zepbc::kProductName;
// The caption keeps its fixed product text, whatever the build's version.
inline constexpr std::string_view kApplicationTitle = "Tamsel BASIC Compiler - v6.00a";
inline constexpr std::string_view kAboutTitle = "About Tamsel BASIC Compiler";

// "Tamsel BASIC Compiler (Ver X.Y.Z)": the About box names the version of the build, the same
// that both executables' --version print.
inline std::string AboutText() { return std::string(kProductName) + " (Ver " + std::string(zepbc::Version()) + ")"; }

}  // namespace zepbc::ide
