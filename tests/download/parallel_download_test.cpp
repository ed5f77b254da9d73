#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/parallel_download.h"
#include "download/system_serial_port.h"
#include "download/protocol.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::download {
namespace {

using testing::MakeObjectProgram;
using testing::MakeSettingsBytes;
using testing::ProgramReceived;
using testing::TerminalRecord;
using testing::TerminalScript;
using testing::TerminalSimulator;

// Time running twenty times as fast as the wall clock, so a silent terminal's handshake
// round (three unanswered requests) takes a fraction of a second instead of six.
class FastClock final : public Clock {
 public:
  static constexpr int kSpeed = 20;
  // The real time since origin_ is multiplied by kSpeed while Sleep divides by it, so the two
  // agree: a 2 s wait passes in 100 ms, and a round of three such waits in about 0.3 s. Changing
  // one without the other would make waits end too early or too late.
  TimePoint Now() override { return origin_ + (std::chrono::steady_clock::now() - origin_) * kSpeed; }
  void Sleep(Milliseconds duration) override { std::this_thread::sleep_for(duration / kSpeed); }

 private:
  TimePoint origin_ = std::chrono::steady_clock::now();
};

struct Event {
  std::size_t port;
  std::string what;
};

// Everything the workers report, in the order it arrived.
class RecordingReport final : public StationReport {
 public:
  void Show(std::size_t port, const Notice& notice, std::string_view) override { Add(port, std::string(notice.text)); }
  // Declining the retry makes a failed port end after one attempt, and the recorded "retry?"
  // proves that the question was put.
  bool Retry(std::size_t port) override {
    Add(port, "retry?");
    return false;
  }
  void Progress(std::size_t, int) override {}
  void Finished(std::size_t port, DownloadResult result) override {
    // A result other than success is recorded as "failed". The stop request test expects "Download
    // cancelled." and nothing after it, so a cancelled port must not be reported here.
    Add(port, result == DownloadResult::kSucceeded ? "succeeded" : "failed");
  }
  void Waiting(std::size_t port) override { Add(port, "waiting"); }

  // Workers interleave freely, so the order of events between ports means nothing; filtering by
  // port leaves the order within one port, which the tests can compare. The texts are copied under
  // the lock, so the result stays valid while other events arrive.
  std::vector<std::string> Of(std::size_t port) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const Event& event : events_) {
      if (event.port == port) texts.push_back(event.what);
    }
    return texts;
  }

 private:
  void Add(std::size_t port, std::string what) {
    const std::lock_guard lock(mutex_);
    events_.push_back({port, std::move(what)});
  }
  // Guards events_, which the workers append to at the same time.
  std::mutex mutex_;
  std::vector<Event> events_;
};

// A stop request the test switches from any thread.
class StopWhen final : public CancelCheck {
 public:
  bool IsCancelled() override { return stop.load(); }
  std::atomic<bool> stop{false};
};

struct Station {
  // Entry i belongs to ports[i]. The simulators are held through pointers, so a growing vector
  // does not move the objects themselves.
  std::vector<std::unique_ptr<TerminalSimulator>> terminals;
  std::vector<DownloadPortSettings> ports;

  explicit Station(const std::vector<TerminalScript>& scripts) {
    for (const TerminalScript& script : scripts) {
      terminals.push_back(std::make_unique<TerminalSimulator>(script));
      DownloadPortSettings port;
      port.device = terminals.back()->devicePath();
      ports.push_back(port);
    }
  }
  std::vector<TerminalRecord> Records() {
    std::vector<TerminalRecord> records;
    for (auto& terminal : terminals) {
      // The stop comes before the record is taken, so the record covers the whole run.
      terminal->Stop();
      records.push_back(terminal->Record());
    }
    return records;
  }
};

const std::vector<std::uint8_t> kBlock = MakeSettingsBytes(7, 100);  // a Birch block
// Two line blocks need 2 + 1 table blocks, so the program is 8 + 2 + 3 * 64 + 2 + 3 * 64 = 396
// bytes and goes out in nine frames after the settings block.
const std::vector<std::uint8_t> kProgram = MakeObjectProgram(2, 3);

struct Outcome {
  std::vector<PortTally> tallies;
  std::vector<TerminalRecord> records;
};

template <typename ClockType = SteadyClock>
Outcome RunStation(Station& station, CancelCheck& cancel, RecordingReport& report, bool stationMode = false) {
  BuiltSettingsBlock block(kBlock);
  const ParallelServices services{
      .makePort = [] { return std::make_unique<SystemSerialPort>(); },
      .makeClock = [] { return std::make_unique<ClockType>(); },
      .settingsBlock = block,
      .cancel = cancel,
      .report = report,
  };
  Outcome outcome;
  outcome.tallies = RunParallelDownloads({station.ports, kProgram, stationMode}, services);
  outcome.records = station.Records();
  return outcome;
}


bool PortIsFree(const std::string& device) {
  SystemSerialPort port;
  return port.Open(device).ok();
}

TEST(ParallelDownloadTest, EveryTerminalReceivesTheBlockAndTheProgram) {
  Station station(std::vector<TerminalScript>(4));
  StopWhen never;
  RecordingReport report;
  const Outcome outcome = RunStation(station, never, report);
  ASSERT_EQ(outcome.tallies.size(), 4u);
  for (std::size_t port = 0; port < 4; ++port) {
    SCOPED_TRACE(port);
    EXPECT_EQ(outcome.tallies[port].successes, 1);
    EXPECT_EQ(outcome.tallies[port].failures, 0);
    EXPECT_EQ(outcome.tallies[port].last, DownloadResult::kSucceeded);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(outcome.records[port].frames.empty());
    EXPECT_EQ(outcome.records[port].frames.front(), kBlock);
    EXPECT_EQ(ProgramReceived(outcome.records[port]), kProgram);
    EXPECT_EQ(outcome.records[port].endMarks, 1);
    EXPECT_EQ(report.Of(port), (std::vector<std::string>{"Download completely!", "succeeded"}));
    EXPECT_TRUE(PortIsFree(station.ports[port].device));
  }
}

TEST(ParallelDownloadTest, TerminalRefusingAFrameFailsOnlyItsPort) {
  std::vector<TerminalScript> scripts(3);
  // Frames count from 0, so 2 is the two-byte line block count that follows the settings block and
  // the slot counts. The checks on ports 0 and 2 show that the failure of port 1 does not disturb
  // its neighbours.
  scripts[1].nakFrame = 2;
  Station station(scripts);
  StopWhen never;
  RecordingReport report;
  const Outcome outcome = RunStation(station, never, report);
  EXPECT_EQ(outcome.tallies[1].failures, 1);
  EXPECT_EQ(outcome.tallies[1].last, DownloadResult::kFailed);
  EXPECT_EQ(report.Of(1), (std::vector<std::string>{
                              "Error on downloading!\nPlease reset your terminal and try again!", "retry?", "failed"}));
  for (const std::size_t port : {0u, 2u}) {
    EXPECT_EQ(outcome.tallies[port].successes, 1) << port;
    EXPECT_EQ(ProgramReceived(outcome.records[port]), kProgram) << port;
  }
}

// The stop request comes while every terminal is in the middle of its frames; every port
// ends cancelled and is closed.
TEST(ParallelDownloadTest, StopRequestEndsEveryDownloadAndClosesEveryPort) {
  StopWhen stop;
  std::atomic<int> midway{0};
  TerminalScript slow;
  slow.replyDelay = std::chrono::milliseconds(50);
  slow.onFrame = [&](int frame) {
    // The counter is shared by the three copies of the script and reaches 3 once, when the last
    // terminal receives its third frame. A terminal that got there first still has seven of its
    // ten frames to go, about 350 ms at 50 ms a reply, so it is still busy when the stop comes.
    if (frame == 2 && ++midway == 3) stop.stop = true;
  };
  Station station(std::vector<TerminalScript>(3, slow));
  RecordingReport report;
  const Outcome outcome = RunStation(station, stop, report);
  for (std::size_t port = 0; port < 3; ++port) {
    SCOPED_TRACE(port);
    EXPECT_EQ(outcome.tallies[port].last, DownloadResult::kCancelled);
    // A cancelled download counts neither as a success nor as a failure.
    EXPECT_EQ(outcome.tallies[port].successes + outcome.tallies[port].failures, 0);
    EXPECT_EQ(outcome.records[port].endMarks, 0);
    EXPECT_EQ(report.Of(port), std::vector<std::string>{"Download cancelled."});
    EXPECT_TRUE(PortIsFree(station.ports[port].device));
  }
}

// Station mode: after the first terminal's download nobody answers a whole handshake round
// (the terminal is being swapped), which is waiting, not a failure; the next terminal gets
// the program too.
TEST(ParallelDownloadTest, StationDownloadsToTheNextTerminalAfterTheFirst) {
  StopWhen stop;
  TerminalScript swapped;
  // Exactly one full round of requests stays unanswered after a download, and the round after it
  // is answered again.
  swapped.silentAfterDownload = kHandshakeRequests;
  // Slow enough that the stop request is seen long before a download's ten frames are through.
  swapped.replyDelay = std::chrono::milliseconds(30);
  std::atomic<int> frames{0};
  const int framesPerDownload = 4 + 2 + 1 + 3;  // block, slot counts, B and M, 2 + 1 tables, 3 code
  // Stopped once the third terminal's download has begun, so the second has surely ended.
  swapped.onFrame = [&](int) {
    // A download has 10 frames, so the 21st frame is the settings block of the third download.
    if (++frames == 2 * framesPerDownload + 1) stop.stop = true;
  };
  Station station({swapped});
  RecordingReport report;
  const Outcome outcome = RunStation<FastClock>(station, stop, report, true);
  EXPECT_EQ(outcome.tallies[0].successes, 2);
  EXPECT_EQ(outcome.tallies[0].failures, 0);
  EXPECT_EQ(outcome.records[0].endMarks, 2);
  // Three handshakes are answered, the third by the download that is then cancelled, and two
  // silent rounds lie between them. With three requests to a round that makes 3 + 2 * 3 = 9.
  EXPECT_EQ(outcome.records[0].handshakeRequests, 3 + 2 * kHandshakeRequests);
  EXPECT_EQ(report.Of(0), (std::vector<std::string>{"Download completely!", "succeeded", "waiting", "Download completely!",
                                                    "succeeded", "waiting", "Download cancelled."}));
}

}  // namespace
}  // namespace zepbc::download
