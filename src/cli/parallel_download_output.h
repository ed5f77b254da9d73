#pragma once

// zepbc download to several ports at once, or in station mode: the command line's side of
// the parallel downloads (what is printed, the stop signals, the exit status).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/command.h"
#include "download/port_settings.h"
#include "download/settings_block_source.h"

namespace zepbc::cli {

struct ManyPortsJob {
  download::DownloadPortSettings line;  // the line settings every port uses
  std::span<const std::string> devices;
  int retries = 0;  // per port and download
  bool stationMode = false;
  bool stopOnInputEnd = false;  // the end of stdin stops every port as Ctrl+C does
  std::span<const std::uint8_t> objectProgram;
};

// Runs the downloads, prints each port's messages on stderr (one line each, the device first;
// progress on one status line when stderr is a terminal), then the summary table on stdout.
// 0 when every port succeeded, 1 when any failed, 128 + the signal after Ctrl+C (130),
// SIGTERM or SIGHUP (station mode ends so) and 130 when stdin ended with stopOnInputEnd, 2 for
// a damaged object program.
int DownloadToPorts(const ManyPortsJob& job, download::SettingsBlockSource& settingsBlock, CommandIo& io);

}  // namespace zepbc::cli
