#include "download/parallel_download.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace zepbc::download {

namespace {

// The workers' stop request: set by the calling thread, read by every worker.
class StopFlag final : public CancelCheck {
 public:
  explicit StopFlag(const std::atomic<bool>& stop) : stop_(stop) {}
  bool IsCancelled() override { return stop_.load(std::memory_order_relaxed); }

 private:
  const std::atomic<bool>& stop_;
};

// One port's download window: forwards to the report with the port's number and notes
// whether the terminal stayed silent.
class PortUi final : public DownloadUi {
 public:
  PortUi(StationReport& report, std::size_t port, bool stationMode)
      : report_(report), port_(port), stationMode_(stationMode) {}

  void Show(const Notice& notice, std::string_view detail) override {
    silent_ = notice.text == kTerminalNotReady.text;
    // A station waits for terminals: a silent one is reported as waiting, not as an error.
    if (stationMode_ && silent_) return;
    report_.Show(port_, notice, detail);
  }
  bool Ask(const Notice&) override { return !(stationMode_ && silent_) && report_.Retry(port_); }
  // Every port waits for its terminal at once; a station waits for terminals all along, so
  // the wait is not reported until a whole handshake round went unanswered.
  void AwaitTerminal() override {}
  void OpenProgress() override { report_.Progress(port_, 0); }
  void SetProgress(int percent) override { report_.Progress(port_, percent); }
  void CloseProgress() override {}

  // Whether the last download's terminal never answered; cleared for the next one.
  bool TakeSilent() { return std::exchange(silent_, false); }

 private:
  StationReport& report_;
  std::size_t port_;
  bool stationMode_;
  bool silent_ = false;
};

// The shared settings-block source as one worker sees it: the workers take turns with it.
class LockedSettingsBlock final : public SettingsBlockSource {
 public:
  LockedSettingsBlock(SettingsBlockSource& source, std::mutex& turns) : source_(source), turns_(turns) {}
  SettingsBlockResult Obtain() override {
    const std::lock_guard lock(turns_);
    return source_.Obtain();
  }

 private:
  SettingsBlockSource& source_;
  std::mutex& turns_;
};

// Waits `duration` on `clock` in steps, ending early when stopped.
void PauseUnlessStopped(Clock& clock, CancelCheck& stop, Milliseconds duration) {
  constexpr Milliseconds kStep{100};
  for (Milliseconds waited{0}; waited < duration && !stop.IsCancelled(); waited += kStep) clock.Sleep(kStep);
}

struct WorkerInput {
  const ParallelJob& job;
  const ParallelServices& services;
  std::size_t port;
  const std::atomic<bool>& stop;
  std::mutex& settingsTurns;
};

PortTally RunPort(const WorkerInput& input) {
  const std::unique_ptr<SerialPort> port = input.services.makePort();
  const std::unique_ptr<Clock> clock = input.services.makeClock();
  LockedSettingsBlock settingsBlock(input.services.settingsBlock, input.settingsTurns);
  StopFlag stop(input.stop);
  PortUi ui(input.services.report, input.port, input.job.stationMode);
  const DownloadJob job{input.job.ports[input.port], input.job.objectProgram, settingsBlock};
  PortTally tally;
  bool waiting = false;
  do {
    const DownloadResult result = RunDownload(job, {*port, ui, *clock, stop});
    if (result == DownloadResult::kCancelled) break;
    const bool silent = ui.TakeSilent() && result == DownloadResult::kFailed;
    if (input.job.stationMode && silent) {
      if (!waiting) input.services.report.Waiting(input.port);
      waiting = true;
      continue;
    }
    waiting = false;
    tally.last = result;
    ++(result == DownloadResult::kSucceeded ? tally.successes : tally.failures);
    input.services.report.Finished(input.port, result);
    // A damaged program fails every port at once and for good.
    if (result == DownloadResult::kDamagedProgram) break;
    if (result == DownloadResult::kFailed && input.job.stationMode) {
      PauseUnlessStopped(*clock, stop, kStationPauseAfterFailure);
    }
  } while (input.job.stationMode && !stop.IsCancelled());
  return tally;
}

}  // namespace

std::vector<PortTally> RunParallelDownloads(const ParallelJob& job, const ParallelServices& services) {
  std::vector<PortTally> tallies(job.ports.size());
  std::atomic<bool> stop{false};
  std::mutex settingsTurns;
  std::mutex mutex;
  std::condition_variable ended;
  std::size_t running = job.ports.size();
  std::vector<std::thread> workers;
  workers.reserve(job.ports.size());
  for (std::size_t port = 0; port < job.ports.size(); ++port) {
    workers.emplace_back([&, port] {
      tallies[port] = RunPort({job, services, port, stop, settingsTurns});
      const std::lock_guard lock(mutex);
      --running;
      ended.notify_one();
    });
  }
  // The stop request is asked here only, so a check that is not thread-safe (a signal check,
  // an event loop's) needs no care; the workers see its answer through the flag.
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      if (ended.wait_for(lock, kStopPollInterval, [&] { return running == 0; })) break;
      lock.unlock();
      const bool cancelled = services.cancel.IsCancelled();
      lock.lock();
      if (cancelled) stop.store(true, std::memory_order_relaxed);
    }
  }
  for (std::thread& worker : workers) worker.join();
  return tallies;
}

}  // namespace zepbc::download
