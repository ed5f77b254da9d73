/*
 * A DownloadSetup goes in and a DownloadRun comes out: the download runs on the calling thread
 * against the simulator's pseudo-terminal while the simulator answers on its own thread.
 */
#pragma once

// Runs one whole download against a simulated terminal and keeps what both sides saw.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "download/driver.h"
#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::download::testing {

struct DownloadRun {
  DownloadResult result = DownloadResult::kFailed;
  RecordingUi ui;
  TerminalRecord terminal;
  bool portLeftOpen = false;
};

struct DownloadSetup {
  TerminalScript script;
  std::vector<std::uint8_t> program;
  DownloadPortSettings portSettings;  // its device is replaced by the simulator's
  std::deque<bool> retryAnswers;
};

// Null for `port` or `cancel` means one local to this call; a caller passes its own to read a
// RecordingPort's events afterwards, or to cancel from the script's onFrame.
inline DownloadRun RunAgainstTerminal(const DownloadSetup& setup, SettingsBlockSource& settingsBlock,
                                      SerialPort* port = nullptr, CancelSwitch* cancel = nullptr) {
  TerminalSimulator terminal(setup.script);
  DownloadRun run;
  run.ui = RecordingUi(setup.retryAnswers);
  SystemSerialPort ownPort;
  CancelSwitch ownCancel;
  SteadyClock clock;
  DownloadJob job{setup.portSettings, setup.program, settingsBlock};
  job.portSettings.device = terminal.devicePath();
  SerialPort& usedPort = port != nullptr ? *port : ownPort;
  run.result = RunDownload(job, {usedPort, run.ui, clock, cancel != nullptr ? *cancel : ownCancel});
  // Taken as RunDownload left the port, before ownPort goes out of scope.
  run.portLeftOpen = usedPort.IsOpen();
  // Joins the simulator's thread first, so the record copied next is final.
  terminal.Stop();
  run.terminal = terminal.Record();
  return run;
}

}  // namespace zepbc::download::testing
