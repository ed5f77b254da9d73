#pragma once

// What the POSIX serial port says about a device it could not open.

#include <string>

namespace zepbc::download {

// The reason an open of `device` failed with `error` (an errno value), for the user. For a
// permission problem it names the group that owns the device and how to join it.
std::string DescribeOpenError(const std::string& device, int error);

}  // namespace zepbc::download
