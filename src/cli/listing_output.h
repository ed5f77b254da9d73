#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/text_output.h"
#include "compiler/diagnostics.h"

namespace zepbc::cli {

// How program errors are printed: the listing as the IDE shows it ("Line   12 : ..."),
// "FILE:LINE: error: MESSAGE" for editors and build tools that jump to the line, or one
// JSON array of records for tools that read them.
enum class DiagnosticsFormat : std::size_t { kListing = 0, kGcc = 1, kJson = 2 };

// The names --diagnostics takes, in the order of the formats.
inline constexpr std::string_view kDiagnosticsFormatNames[] = {"listing", "gcc", "json"};

// Prints a pass's errors, one line each ended by "\n" (the listing file's CR LF is for the
// IDE; a terminal wants plain line ends); as JSON, one array on one line:
//   [{"file":"p.bas","line":3,"column":7,"endColumn":9,"severity":"error","message":"..."}]
// with 1-based byte columns (endColumn one past the last), present when the compiler knows
// the token it stopped at.
void PrintDiagnostics(const compiler::Diagnostics& diagnostics, const std::filesystem::path& file,
                      DiagnosticsFormat format, TextOutput& out);

}  // namespace zepbc::cli
