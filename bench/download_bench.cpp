// Downloads of a large object program to a simulated terminal: how many frames a second the
// driver moves when the terminal answers at once, and how little CPU it burns while it waits
// for a terminal that takes a few milliseconds per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "download/driver.h"
#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::download {
namespace {

// 1000 parsing lines (63 line blocks) and 64 KiB of code.
constexpr std::uint16_t kLineBlocks = 63;
constexpr std::uint16_t kCodeBlocks = 1024;
constexpr int kFramesPerDownload = 4 + kLineBlocks + (kLineBlocks + 1) / 2 + kCodeBlocks;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void DownloadLargeProgram(benchmark::State& state, int replyDelayMs, bool checksum) {
  testing::TerminalScript script;
  script.replyDelay = std::chrono::milliseconds(replyDelayMs);
  script.checksumMode = checksum;
  script.recordFrames = false;
  testing::TerminalSimulator terminal(script);
  const std::vector<std::uint8_t> program = testing::MakeObjectProgram(kLineBlocks, kCodeBlocks);
  BuiltSettingsBlock settingsBlock(testing::MakeSettingsBlock(7, 100));
  SteadyClock clock;
  testing::CancelSwitch cancel;
  DownloadPortSettings portSettings;
  portSettings.device = terminal.devicePath();

  double cpuSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    testing::RecordingUi ui;
    SystemSerialPort port;
    const double cpuStart = ThreadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const DownloadResult result = RunDownload({portSettings, program, settingsBlock}, {port, ui, clock, cancel});
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    if (result != DownloadResult::kSucceeded) {
      state.SkipWithError("the download failed");
      break;
    }
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(kFramesPerDownload), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["cpu_per_wall"] = wallSeconds > 0 ? cpuSeconds / wallSeconds : 0;
}

void BM_DownloadToPromptTerminal(benchmark::State& state) { DownloadLargeProgram(state, 0, false); }
void BM_DownloadToPromptTerminalChecksum(benchmark::State& state) { DownloadLargeProgram(state, 0, true); }
void BM_DownloadToSlowTerminal(benchmark::State& state) { DownloadLargeProgram(state, 3, false); }

BENCHMARK(BM_DownloadToPromptTerminal)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadToPromptTerminalChecksum)->UseRealTime()->Unit(benchmark::kMillisecond);
// Each frame waits 3 ms for its answer: a download takes a few seconds, so run it twice only.
BENCHMARK(BM_DownloadToSlowTerminal)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zepbc::download
