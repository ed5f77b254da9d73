// The same program to N simulated terminals at once: with one worker per port the wall time
// stays about that of a single download, and each download's CPU time (measured on its
// worker thread) stays that of a single one.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "download/parallel_download.h"
#include "download/system_serial_port.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::download {
namespace {

// 250 parsing lines (16 line blocks) and 16 KiB of code: 284 frames.
constexpr std::uint16_t kLineBlocks = 16;
constexpr std::uint16_t kCodeBlocks = 256;

std::int64_t ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A port that adds the CPU time of the thread that used it, from its making to its end: the
// worker makes its port first and drops it last, so this is the whole download's.
class CpuMeteredPort final : public SerialPort {
 public:
  explicit CpuMeteredPort(std::atomic<std::int64_t>& total) : total_(total), start_(ThreadCpuNanoseconds()) {}
  ~CpuMeteredPort() override {
    port_.Close();
    total_ += ThreadCpuNanoseconds() - start_;
  }
  base::Status Open(const std::string& device) override { return port_.Open(device); }
  bool IsOpen() const override { return port_.IsOpen(); }
  base::Status Apply(const LineSettings& settings) override { return port_.Apply(settings); }
  void SetTimeouts(const WriteTimeouts& timeouts) override { port_.SetTimeouts(timeouts); }
  bool Write(std::span<const std::uint8_t> bytes) override { return port_.Write(bytes); }
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override { return port_.Read(into, wait); }
  void PurgeInput() override { port_.PurgeInput(); }
  void Close() override { port_.Close(); }

 private:
  SystemSerialPort port_;
  std::atomic<std::int64_t>& total_;
  std::int64_t start_;
};

class SilentReport final : public StationReport {
 public:
  void Show(std::size_t, const Notice&, std::string_view) override {}
  bool Retry(std::size_t) override { return false; }
  void Progress(std::size_t, int) override {}
  void Finished(std::size_t, DownloadResult) override {}
  void Waiting(std::size_t) override {}
};

class NeverCancel final : public CancelCheck {
 public:
  bool IsCancelled() override { return false; }
};

// state.range(0) terminals, each taking 1 ms to answer a frame, as a slow terminal does.
void BM_ParallelDownloads(benchmark::State& state) {
  const auto terminalCount = static_cast<std::size_t>(state.range(0));
  testing::TerminalScript script;
  script.replyDelay = std::chrono::milliseconds(1);
  script.recordFrames = false;
  std::vector<std::unique_ptr<testing::TerminalSimulator>> terminals;
  std::vector<DownloadPortSettings> ports;
  for (std::size_t i = 0; i < terminalCount; ++i) {
    terminals.push_back(std::make_unique<testing::TerminalSimulator>(script));
    ports.emplace_back().device = terminals.back()->devicePath();
  }
  const std::vector<std::uint8_t> program = testing::MakeObjectProgram(kLineBlocks, kCodeBlocks);
  BuiltSettingsBlock settingsBlock(testing::MakeSettingsBlock(7, 100));
  std::atomic<std::int64_t> cpuNanoseconds{0};
  SilentReport report;
  NeverCancel never;
  const ParallelServices services{
      .makePort = [&] { return std::make_unique<CpuMeteredPort>(cpuNanoseconds); },
      .makeClock = [] { return std::make_unique<SteadyClock>(); },
      .settingsBlock = settingsBlock,
      .cancel = never,
      .report = report,
  };
  std::int64_t downloads = 0;
  for (auto _ : state) {
    const std::vector<PortTally> tallies = RunParallelDownloads({ports, program, false}, services);
    for (const PortTally& tally : tallies) {
      if (tally.successes != 1) state.SkipWithError("a download failed");
    }
    downloads += static_cast<std::int64_t>(tallies.size());
  }
  state.counters["cpu_ms_per_download"] =
      downloads > 0 ? static_cast<double>(cpuNanoseconds.load()) / 1e6 / static_cast<double>(downloads) : 0;
  state.counters["downloads"] = static_cast<double>(downloads);
}

// A few seconds a run: three runs each.
BENCHMARK(BM_ParallelDownloads)->Arg(1)->Arg(10)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zepbc::download
