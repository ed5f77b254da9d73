/*
 * Pairs serial ports with their sysfs descriptions and converts such a pair to and from the text
 * of a port field. PortFieldEntry joins path and description with two blanks, the mark at which
 * DeviceOfPortField cuts the path off again.
 */
#include "download/port_descriptions.h"

#include "download/port_settings.h"

namespace zepbc::download {

namespace fs = std::filesystem;

std::vector<SerialDeviceInfo> DescribeSerialDevices(const fs::path& deviceDirectory, const fs::path& ttyClassDirectory) {
  std::vector<SerialDeviceInfo> devices;
  for (const fs::path& device : ListSerialDevices(deviceDirectory, ttyClassDirectory)) {
    devices.push_back({device, DescribeSerialDevice(ttyClassDirectory, device.filename().string())});
  }
  return devices;
}

SerialDeviceInfo DescribePort(std::string_view port, const fs::path& ttyClassDirectory) {
  // The lookup uses the resolved device's file name, so on POSIX systems "1" is described as
  // ttyS0, while the result keeps the port as given.
  const fs::path device = DeviceOfPort(port);
  return {fs::path(port), DescribeSerialDevice(ttyClassDirectory, device.filename().string())};
}

std::string PortFieldEntry(const SerialDeviceInfo& device) {
  std::string entry = device.device.string();
  if (!device.description.empty()) entry += "  " + device.description;
  return entry;
}

std::string DeviceOfPortField(std::string_view text) {
  text = text.substr(0, text.find("  "));
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first);
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

}  // namespace zepbc::download
