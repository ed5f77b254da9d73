#pragma once

// One object program to many terminals at once: a worker thread per port, each with its own
// port, clock and settings-block source, so that the downloads share nothing but the
// program's bytes (read only) and the stop request. In station mode a port goes on after its
// download: it waits for the next terminal (a handshake nobody answers is waiting, not a
// failure) and downloads again, until the caller stops it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "download/clock.h"
#include "download/driver.h"
#include "download/notices.h"
#include "download/port_settings.h"
#include "download/serial_port.h"
#include "download/settings_block_source.h"

namespace zepbc::download {

// How long a station waits after a failure other than a silent terminal (a port that cannot
// be opened fails at once) before it tries again, so a broken port does not spin.
inline constexpr Milliseconds kStationPauseAfterFailure{1000};
// How often the calling thread looks at its stop request while the workers run.
inline constexpr Milliseconds kStopPollInterval{20};

// What the workers tell; called on their threads, each port's calls in order, so an
// implementation serialises what it shares.
class StationReport {
 public:
  virtual ~StationReport() = default;
  virtual void Show(std::size_t port, const Notice& notice, std::string_view detail) = 0;
  // The driver's retry question for that port; true to try again.
  virtual bool Retry(std::size_t port) = 0;
  virtual void Progress(std::size_t port, int percent) = 0;  // 0 to 100, also when the window opens
  virtual void Finished(std::size_t port, DownloadResult result) = 0;
  // Station mode: nobody answered, the port waits for the next terminal (once per wait).
  virtual void Waiting(std::size_t port) = 0;
};

struct PortTally {
  int successes = 0;
  int failures = 0;
  DownloadResult last = DownloadResult::kCancelled;  // the outcome of the port's last download
};

struct ParallelJob {
  std::span<const DownloadPortSettings> ports;
  std::span<const std::uint8_t> objectProgram;
  bool stationMode = false;
};

struct ParallelServices {
  std::function<std::unique_ptr<SerialPort>()> makePort;
  std::function<std::unique_ptr<Clock>()> makeClock;
  SettingsBlockSource& settingsBlock;  // one for every port: the workers take turns with it
  CancelCheck& cancel;  // asked on the calling thread only
  StationReport& report;
};

// Runs every port's download (or station) to its end, or until `cancel` says stop; one tally
// per port, in the order of `job.ports`.
std::vector<PortTally> RunParallelDownloads(const ParallelJob& job, const ParallelServices& services);

}  // namespace zepbc::download
