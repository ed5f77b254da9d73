// The serial ports of a POSIX system: the devices in /dev, and COM N's device.

#include <linux/serial.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "download/port_settings.h"

namespace zepbc::download {

namespace {

// Serial device names, in the order they are listed: USB adapters first, then the
// machine's own ports.
constexpr std::string_view kSerialDevicePrefixes[] = {"ttyUSB", "ttyACM", "ttyS"};

std::optional<unsigned> ParseNumber(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct DeviceOrder {
  std::size_t prefixIndex;
  unsigned number;
  std::string name;
  auto operator<=>(const DeviceOrder&) const = default;
};

std::optional<DeviceOrder> SerialDeviceOrder(const std::string& name) {
  for (std::size_t index = 0; index < std::size(kSerialDevicePrefixes); ++index) {
    const std::string_view prefix = kSerialDevicePrefixes[index];
    if (!name.starts_with(prefix)) continue;
    const std::optional<unsigned> number = ParseNumber(std::string_view(name).substr(prefix.size()));
    if (number) return DeviceOrder{index, *number, name};
  }
  return std::nullopt;
}

// The kernel keeps a node for every built-in port it could have. Its port type, the one
// TIOCGSERIAL reports, is readable in sysfs by everyone, so neither a port in use nor one the
// user may not open is touched; a device without a type (a USB adapter) has hardware.
bool HasNoUart(const std::filesystem::path& ttyClassDirectory, const std::string& name) {
  std::ifstream typeFile(ttyClassDirectory / name / "type");
  int type = -1;
  return typeFile >> type && type == PORT_UNKNOWN;
}

}  // namespace

std::string ComPortDevice(unsigned number) { return "/dev/ttyS" + std::to_string(number - 1); }

std::vector<std::filesystem::path> ListSerialDevices(const std::filesystem::path& deviceDirectory,
                                                     const std::filesystem::path& ttyClassDirectory) {
  std::vector<DeviceOrder> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(deviceDirectory, error)) {
    const std::string name = entry.path().filename().string();
    std::optional<DeviceOrder> order = SerialDeviceOrder(name);
    if (order && !HasNoUart(ttyClassDirectory, name)) found.push_back(std::move(*order));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> devices;
  for (const DeviceOrder& device : found) devices.push_back(deviceDirectory / device.name);
  return devices;
}

}  // namespace zepbc::download
