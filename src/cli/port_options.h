#pragma once

// The option rows of the commands that open a serial port (download, monitor): the device and
// its line settings, with the values in the order of the COM Port Properties dialog's lists.

#include <optional>
#include <string_view>

#include "base/command_line.h"
#include "download/port_settings.h"
#include "platform_texts.h"

namespace zepbc::cli {

inline constexpr std::string_view kBaudValues[] = {"115200", "57600", "38400", "19200", "9600"};
inline constexpr std::string_view kDataBitsValues[] = {"7", "8"};
inline constexpr std::string_view kParityValues[] = {"none", "odd", "even"};
inline constexpr std::string_view kFlowValues[] = {"none", "hardware", "xon-xoff"};

inline constexpr base::OptionSyntax kPortOption{
    .flag = "--port",
    .valueName = "DEVICE",
    .help = kPortOptionHelp,
    .required = true,
};
inline constexpr base::OptionSyntax kBaudOption{
    .flag = "--baud", .valueName = "RATE", .help = "the baud rate (default: 115200)", .choices = kBaudValues};
inline constexpr base::OptionSyntax kDataBitsOption{
    .flag = "--data-bits", .valueName = "N", .help = "data bits (default: 8)", .choices = kDataBitsValues};
inline constexpr base::OptionSyntax kParityOption{
    .flag = "--parity", .valueName = "P", .help = "parity (default: none)", .choices = kParityValues};
inline constexpr base::OptionSyntax kFlowOption{.flag = "--flow",
                                              .valueName = "F",
                                              .help = "flow control: none, hardware (CTS) or xon-xoff (default: none)",
                                              .choices = kFlowValues};

// The port settings that --baud, --data-bits, --parity and --flow choose (each one's index
// goes to its list's field); the device is left to the command.
download::DownloadPortSettings LineChoicesOf(const base::ParsedArguments& args);

}  // namespace zepbc::cli
