#pragma once

// The download driver: checks the object program, opens and configures the port (through
// the IR transceiver when asked), runs attempts until one succeeds or the user gives up,
// and closes the port. Where the object program and the settings block come from, and how
// messages, progress and questions reach the user, is the caller's business: the command
// line prints them and answers the retry question from --retries; the IDE shows the COM Port
// Properties dialog first, then message boxes and a progress window, and can let its windows
// repaint from its CancelCheck.

#include <cstdint>
#include <span>

#include "download/clock.h"
#include "download/notices.h"
#include "download/port_settings.h"
#include "download/serial_port.h"
#include "download/settings_block_source.h"

namespace zepbc::download {

enum class DownloadResult {
  kSucceeded,
  kFailed,            // the port, the line or the terminal failed, and no retry was wanted
  kDamagedProgram,    // nothing was sent
  kCancelled,         // stopped by the user; the port was purged and closed
};

struct DownloadJob {
  DownloadPortSettings portSettings;  // its `device` names the port to open
  std::span<const std::uint8_t> objectProgram;
  SettingsBlockSource& settingsBlock;
};

// What a download runs on.
struct DownloadServices {
  SerialPort& port;
  DownloadUi& ui;
  Clock& clock;
  CancelCheck& cancel;
};

DownloadResult RunDownload(const DownloadJob& job, const DownloadServices& services);

}  // namespace zepbc::download
