#pragma once

// A monitor's hold on its port, for a window that polls it from a timer: connect with the
// download's port settings, take what has arrived (shown as text, and appended to a log when
// one is open), send typed lines, and give the port up for a download to the same device and
// take it back afterwards.

#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/port_settings.h"
#include "download/serial_port.h"
#include "monitor/line_end.h"
#include "monitor/monitor_port.h"
#include "monitor/received_format.h"

namespace zepbc::monitor {

struct Received {
  std::string shown;      // the text for what arrived, possibly empty
  std::vector<std::uint8_t> bytes;  // what arrived, as it came
  bool portGone = false;  // the port stopped working; the session is disconnected
};

class MonitorSession {
 public:
  explicit MonitorSession(std::unique_ptr<download::SerialPort> port) : port_(std::move(port)) {}

  // Opens the port of `settings`; ok when connected.
  PortStatus Connect(const download::DownloadPortSettings& settings, ViewOptions view);
  // Closes the port; the text of an unfinished line is ended.
  std::string Disconnect();
  bool IsConnected() const { return port_->IsOpen(); }
  // The device path of the port held, or of the one given up for a download.
  const std::string& device() const { return device_; }

  // Takes what has arrived without waiting.
  Received Poll(const TimeOfDay& now);
  // Sends `line` and its line end; false when the port did not take it.
  bool Send(std::string_view line, LineEnd end);
  // The view for what arrives from now on; the text that ends the line shown so far.
  std::string SetView(ViewOptions view);

  // A download wants `device`: when it is the one held, the port is closed and true is
  // returned, and Reclaim opens it again with the same settings afterwards.
  bool ReleaseFor(std::string_view device);
  bool IsReleased() const { return released_; }
  PortStatus Reclaim();

 private:
  std::unique_ptr<download::SerialPort> port_;
  download::DownloadPortSettings settings_;
  std::string device_;
  std::optional<ReceivedFormatter> formatter_;
  ViewOptions view_;
  bool released_ = false;
};

}  // namespace zepbc::monitor
