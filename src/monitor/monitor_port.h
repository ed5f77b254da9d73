#pragma once

// Opening the port a monitor watches: the same device field and line settings as a
// download, and the same messages when the port cannot be used.

#include <string>

#include "base/status.h"
#include "download/notices.h"
#include "download/port_settings.h"
#include "download/serial_port.h"

namespace zepbc::monitor {

// How long a monitor waits in one read before it looks at its input and its stop request
// again: short enough that a typed line goes out without a noticeable delay.
inline constexpr download::Milliseconds kReceiveWait{50};

// The largest piece read at once; a fast stream is shown in pieces of this size.
inline constexpr std::size_t kReceiveChunk = 4096;

// Which notice to show, and the system's reason as its second line.
struct PortFailure {
  download::Notice notice;
  std::string detail;  // the system's reason
};
using PortStatus = base::BasicStatus<PortFailure>;

// Opens the device of `settings` exclusively and sets its line (by cable: the IR transceiver
// choice plays no part in watching a port). Ok when the port is ready.
PortStatus OpenMonitorPort(download::SerialPort& port, const download::DownloadPortSettings& settings);

// The words for a port that stopped working while it was watched.
std::string PortGoneMessage(const std::string& device);

}  // namespace zepbc::monitor
