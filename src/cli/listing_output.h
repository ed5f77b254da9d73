#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "compiler/diagnostics.h"

namespace zepbc::cli {

// How program errors are printed: the listing as the IDE shows it ("Line   12 : ..."), or
// "FILE:LINE: error: MESSAGE" for editors and build tools that jump to the line.
enum class DiagnosticsFormat { kListing, kGcc };

struct DiagnosticsFormatName {
  std::string_view name;
  DiagnosticsFormat format;
};

inline constexpr DiagnosticsFormatName kDiagnosticsFormats[] = {
    {"listing", DiagnosticsFormat::kListing},
    {"gcc", DiagnosticsFormat::kGcc},
};

std::optional<DiagnosticsFormat> DiagnosticsFormatByName(std::string_view name);

// Prints a pass's errors, one line each ended by "\n" (the listing file's CR LF is for the
// IDE; a terminal wants plain line ends).
void PrintDiagnostics(const compiler::Diagnostics& diagnostics, const std::filesystem::path& file,
                      DiagnosticsFormat format, std::ostream& out);

}  // namespace zepbc::cli
