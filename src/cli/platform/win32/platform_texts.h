#pragma once

// The help texts that name the system's serial devices, for Windows; the build picks this
// folder or platform/posix (src/cli/CMakeLists.txt).

#include <string_view>

namespace zepbc::cli {

inline constexpr std::string_view kPortOptionHelp = "a COM port: N, COMn or \\\\.\\COMn (COM3, 3 and \\\\.\\COM3 are one port)";

inline constexpr std::string_view kPortsDescription =
    "Lists the COM ports a download can use, one per line, as Windows' device list has them.\n"
    "No port is opened.";

}  // namespace zepbc::cli
