/*
 * Turns a device field and its settings into an open port with its line set, or into the notice
 * and reason of the step that failed.
 */
#include "monitor/monitor_port.h"

namespace zepbc::monitor {

PortStatus OpenMonitorPort(download::SerialPort& port, const download::DownloadPortSettings& settings) {
  const base::Result<std::string> device = download::DevicePathForPort(settings.device);
  if (!device.ok()) return PortFailure{download::kCantOpenPort, device.message()};
  if (const base::Status opened = port.Open(*device); !opened.ok()) {
    return PortFailure{download::kCantOpenPort, opened.message()};
  }
  if (const base::Status applied = port.Apply(download::LineSettingsFor(settings)); !applied.ok()) {
    // The port is open by now, so it is closed before the failure is returned and the device is
    // not left held.
    port.Close();
    return PortFailure{download::kCantSetLine, applied.message()};
  }
  return {};
}

std::string PortGoneMessage(const std::string& device) {
  return "The port " + device + " stopped working (unplugged, or its other end closed).";
}

}  // namespace zepbc::monitor
