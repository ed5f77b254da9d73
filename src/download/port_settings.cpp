#include "download/port_settings.h"

#include <linux/serial.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zepbc::download {

namespace {

constexpr std::uint32_t kFallbackLineRate = 38400;

// Serial device names, in the order they are listed: USB adapters first, then the
// machine's own ports.
constexpr std::string_view kSerialDevicePrefixes[] = {"ttyUSB", "ttyACM", "ttyS"};

constexpr int kFlowHardware = 1;
constexpr int kFlowXonXoff = 2;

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

std::uint32_t LineBaudRate(int baudIndex) {
  if (baudIndex < 0 || baudIndex >= static_cast<int>(std::size(kDownloadRates))) return kFallbackLineRate;
  return kDownloadRates[baudIndex].baudRate;
}

LineSettings LineSettingsFor(const DownloadPortSettings& settings) {
  LineSettings line;
  line.baudRate = LineBaudRate(settings.baudIndex);
  line.dataBits = settings.dataBitsIndex == 0 ? 7 : 8;
  line.parity = settings.parityIndex == 1 ? Parity::kOdd : settings.parityIndex == 2 ? Parity::kEven : Parity::kNone;
  line.ctsOutputFlow = settings.flowControlIndex == kFlowHardware;
  line.xonXoffOutput = settings.flowControlIndex == kFlowXonXoff;
  return line;
}

base::Result<std::string> DevicePathForPort(std::string_view port) {
  const base::Failure noDevice{std::string(kNoComPortZero)};
  if (port.empty()) return noDevice;  // an empty port field is COM port 0
  const std::optional<unsigned> number = ParseNumber(port);
  if (!number) return std::string(port);
  if (*number == 0) return noDevice;
  return "/dev/ttyS" + std::to_string(*number - 1);
}

std::string DeviceOfPort(std::string_view port) { return DevicePathForPort(port).value_or(std::string(port)); }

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
