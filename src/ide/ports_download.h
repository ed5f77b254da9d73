#pragma once

// A download from the IDE to several terminals at once: the core's parallel download on a
// thread of its own while the GUI thread turns its event loop, so the windows repaint and the
// one Cancel is seen. The workers' reports reach the rows on the GUI thread as queued calls;
// a retry question waits in its port's row for Yes or No while the other ports go on, and
// Cancel answers every waiting question for the user.

#include <cstdint>
#include <span>

#include "download/port_descriptions.h"
#include "download/port_rows.h"
#include "download/port_settings.h"
#include "settings/settings_block.h"

namespace zepbc::ide {

struct PortsDownloadJob {
  const download::DownloadPortSettings& line;  // every port's line settings; its device is not used
  std::span<const download::SerialDeviceInfo> ports;
  std::span<const std::uint8_t> objectProgram;
  const settings::SettingsBlock& block;  // the same block to every terminal
};

// Runs every port's download to its end (or Cancel) in the progress window; the rows as
// they ended.
download::PortRows RunPortsDownload(const PortsDownloadJob& job);

}  // namespace zepbc::ide
