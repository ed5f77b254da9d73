#pragma once

// The help texts that name the system's serial devices, for POSIX systems; the build picks
// this folder or platform/win32 (src/cli/CMakeLists.txt).

#include <string_view>

namespace zepbc::cli {

inline constexpr std::string_view kPortOptionHelp = "a device path, or a COM port number N (COM N is /dev/ttyS(N-1))";

inline constexpr std::string_view kPortsDescription =
    "Lists the serial ports a download can use, one per line: /dev/ttyUSB*, /dev/ttyACM* and\n"
    "the built-in /dev/ttyS* ports that have a UART behind them. A USB adapter's line also\n"
    "names its maker and product, and its serial number in parentheses, as the system reports\n"
    "them (/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)). No device is opened.";

}  // namespace zepbc::cli
