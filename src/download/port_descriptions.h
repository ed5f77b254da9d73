#pragma once

// What a serial device is, in words a user recognises: for a USB serial adapter its maker,
// product and serial number as the kernel's sysfs tree reports them, so that a user with
// several adapters knows which is which. Nothing is opened; only sysfs files are read.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zepbc::download {

struct SerialDeviceInfo {
  std::filesystem::path device;  // "/dev/ttyUSB0"
  std::string description;       // "FTDI FT232R USB UART (A50285BI)", empty when sysfs says nothing
};

// "MANUFACTURER PRODUCT (SERIAL)" of the USB device behind `deviceName` ("ttyUSB0") in the
// sysfs tty class folder, with the vendor and product ids ("0403:6001") standing in for
// missing names; empty for a device that is not on USB.
std::string DescribeSerialDevice(const std::filesystem::path& ttyClassDirectory, const std::string& deviceName);

// ListSerialDevices with each device's description.
std::vector<SerialDeviceInfo> DescribeSerialDevices(const std::filesystem::path& deviceDirectory = "/dev",
                                                    const std::filesystem::path& ttyClassDirectory = "/sys/class/tty");

// A port as the user gave it (a device path or a COM number) with the description of the
// device it names.
SerialDeviceInfo DescribePort(std::string_view port, const std::filesystem::path& ttyClassDirectory = "/sys/class/tty");

// A port field's entry for `device`: its path, then two blanks and its description when it
// has one ("/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)").
std::string PortFieldEntry(const SerialDeviceInfo& device);
// The device a port field's text names: the text up to an entry's two blanks, trimmed, so
// that a chosen entry and a typed path or COM number both work.
std::string DeviceOfPortField(std::string_view text);

}  // namespace zepbc::download
