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

// The About box's lines below the version: who holds the copyright and under which terms, as
// the package's copyright file states them.
inline constexpr std::string_view kCopyrightText = "Copyright \xA9 2026 Tamsel BASIC Compiler developers";
inline constexpr std::string_view kLicenceText =
    "Licence: proprietary. All rights reserved; it may be installed and used as distributed.";

}  // namespace zepbc::ide
