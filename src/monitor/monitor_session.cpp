/*
 * Keeps a port and a formatter together: Connect starts both, and Poll passes each chunk read
 * through the formatter. Ending a connection or changing the view finishes the formatter and
 * returns its closing text for the caller to show. ReleaseFor closes the port but keeps settings
 * and view, from which Reclaim connects again.
 */
#include "monitor/monitor_session.h"

#include <vector>

#include "monitor/typed_lines.h"

namespace zepbc::monitor {

PortStatus MonitorSession::Connect(const download::DownloadPortSettings& settings, ViewOptions view) {
  // This also clears released_, so connecting anew while the port is given up turns a later
  // Reclaim into a no-op.
  Disconnect();
  if (PortStatus opened = OpenMonitorPort(*port_, settings); !opened.ok()) return opened;
  // Stored only once the port is open: a failed attempt leaves the previous settings, device and
  // view.
  settings_ = settings;
  device_ = download::DeviceOfPort(settings.device);
  view_ = view;
  formatter_.emplace(view);
  return {};
}

std::string MonitorSession::Disconnect() {
  released_ = false;
  std::string text = formatter_ ? formatter_->Finish() : std::string();
  port_->Close();
  return text;
}

Received MonitorSession::Poll(const TimeOfDay& now) {
  Received received;
  if (!port_->IsOpen() || !formatter_) return received;
  std::vector<std::uint8_t> buffer(kReceiveChunk);
  // A continuous stream is taken a chunk a poll: the window stays responsive and catches up
  // at the next poll.
  const download::ReadResult read = port_->Read(buffer, download::Milliseconds{0});
  if (read.failed) {
    received.shown = Disconnect();
    received.portGone = true;
    return received;
  }
  buffer.resize(read.count);
  received.shown = formatter_->Feed(buffer, now);
  received.bytes = std::move(buffer);
  return received;
}

bool MonitorSession::Send(std::string_view line, LineEnd end) {
  return port_->IsOpen() && port_->Write(OutgoingLine(line, end));
}

std::string MonitorSession::SetView(ViewOptions view) {
  // An unchanged view keeps the formatter, and with it a line still in progress.
  if (view.view == view_.view && view.timestamps == view_.timestamps) return {};
  std::string text = formatter_ ? formatter_->Finish() : std::string();
  view_ = view;
  formatter_.emplace(view);
  return text;
}

bool MonitorSession::ReleaseFor(std::string_view device) {
  if (!port_->IsOpen() || download::DeviceOfPort(device) != device_) return false;
  port_->Close();
  released_ = true;
  return true;
}

PortStatus MonitorSession::Reclaim() {
  if (!released_) return {};
  released_ = false;
  return Connect(settings_, view_);
}

}  // namespace zepbc::monitor
