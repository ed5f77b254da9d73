/*
 * Turns a device setting into an open, configured port in three steps (find the path, open it, set
 * the line) and reports the first step that fails.
 */
#include "monitor/monitor_port.h"

namespace zepbc::monitor {

std::optional<PortFailure> OpenMonitorPort(download::SerialPort& port, const download::DownloadPortSettings& settings) {
  const std::optional<std::string> device = download::DevicePathForPort(settings.device);
  if (!device) return PortFailure{download::kCantOpenPort, "No such device: COM port 0"};
  if (const auto error = port.Open(*device)) return PortFailure{download::kCantOpenPort, error->reason};
  if (const auto error = port.Apply(download::LineSettingsFor(settings))) {
    // A failed call leaves the port closed, so IsOpen stays a true test of being connected.
    port.Close();
    return PortFailure{download::kCantSetLine, error->reason};
  }
  return std::nullopt;
}

std::string PortGoneMessage(const std::string& device) {
  return "The port " + device + " stopped working (unplugged, or its other end closed).";
}

}  // namespace zepbc::monitor
