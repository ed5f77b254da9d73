// The download driver against a terminal that answers with arbitrary bytes, arriving in
// arbitrary pieces and at arbitrary times, through a port in memory and a clock that does
// not really wait. Whatever the terminal says, the driver must end, close the port it
// opened and the progress window it opened, wait no longer than the response deadlines
// allow, and report success only when every byte of the object program went out in order
// after the settings block (checked where the port took every write).
//
// Input layout:
//   byte 0   bit 0 via the IR transceiver, bit 1 the port does not open, bit 2 the line
//            settings are refused, bit 3 every write fails, bits 4-5 retries the user
//            accepts, bit 6 a Cedar settings block (256 bytes, else 100)
//   byte 1   bits 0-1 line blocks less one, bits 2-4 code blocks, bits 5-7 baud index (5 to 7 are
//            outside the list)
//   byte 2   bits 0-3 the user cancels at this many times 16 checks (0: never), bits 4-5
//            flow control index
//   then     the terminal's side, one read at a time: a control byte (bits 0-1 bytes that
//            arrive, bit 2 the read fails, bits 3-7 tens of milliseconds they take), then
//            those bytes. When it runs out, the terminal is silent.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "download/driver.h"
#include "download/protocol.h"
#include "download/support/download_fixtures.h"
#include "require.h"

namespace {

using zepbc::fuzzing::Require;
using namespace zepbc::download;

// More than the IR transceiver's fixed waits and probe reads take, at every probed rate.
constexpr Milliseconds kIrSetupTimeBound{5000};

class FakeClock final : public Clock {
 public:
  TimePoint Now() override { return now_; }
  void Sleep(Milliseconds duration) override { now_ += duration; }

 private:
  TimePoint now_{std::chrono::hours(1)};
};

// Cancels at the `cancelAt`th question (never when 0).
class CountingCancel final : public CancelCheck {
 public:
  explicit CountingCancel(int cancelAt) : cancelAt_(cancelAt) {}
  bool IsCancelled() override { return cancelAt_ != 0 && ++checks_ >= cancelAt_; }

 private:
  int cancelAt_;
  int checks_ = 0;
};

struct PortBehaviour {
  bool openFails = false;
  bool applyFails = false;
  bool writesFail = false;
};

// A port whose far side plays back the fuzzer's bytes; it never blocks, it moves the clock.
class ScriptedPort final : public SerialPort {
 public:
  ScriptedPort(PortBehaviour behaviour, std::span<const std::uint8_t> terminal, FakeClock& clock)
      : behaviour_(behaviour), terminal_(terminal), clock_(clock) {}

  zepbc::base::Status Open(const std::string&) override {
    Require(!open_);
    if (behaviour_.openFails) return zepbc::base::Failure{"No such device"};
    open_ = true;
    wasOpened = true;
    return {};
  }
  bool IsOpen() const override { return open_; }
  zepbc::base::Status Apply(const LineSettings&) override {
    Require(open_);
    if (behaviour_.applyFails) return zepbc::base::Failure{"Invalid argument"};
    return {};
  }
  void SetTimeouts(const WriteTimeouts&) override { Require(open_); }
  bool Write(std::span<const std::uint8_t> bytes) override {
    Require(open_);
    ++writeCalls;
    if (behaviour_.writesFail) return false;
    writes.emplace_back(bytes.begin(), bytes.end());
    return true;
  }
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override {
    Require(open_);
    if (terminal_.empty()) {
      clock_.Sleep(wait);
      return {};
    }
    const std::uint8_t control = terminal_.front();
    terminal_ = terminal_.subspan(1);
    if (control & 0x04) return {0, true};
    clock_.Sleep(std::min(wait, Milliseconds{10 * (control >> 3)}));
    const std::size_t count = std::min({std::size_t{control & 0x03u}, into.size(), terminal_.size()});
    std::copy_n(terminal_.begin(), count, into.begin());
    terminal_ = terminal_.subspan(count);
    return {count, false};
  }
  void PurgeInput() override { Require(open_); }
  void Close() override { open_ = false; }

  std::vector<std::vector<std::uint8_t>> writes;
  int writeCalls = 0;
  bool wasOpened = false;

 private:
  PortBehaviour behaviour_;
  std::span<const std::uint8_t> terminal_;
  FakeClock& clock_;
  bool open_ = false;
};

bool IsText(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  return std::equal(bytes.begin(), bytes.end(), text.begin(), text.end());
}

// After the last handshake request of a successful download: the confirmations (checksum
// mode), the settings block, the object program's frames and the end mark. Resent frames
// are the same bytes again; in checksum mode each frame carries its checksum byte.
void CheckDelivered(const std::vector<std::vector<std::uint8_t>>& writes, std::span<const std::uint8_t> block,
                    std::span<const std::uint8_t> program) {
  auto lastRequest = std::find_if(writes.rbegin(), writes.rend(),
                                  [](const auto& write) { return IsText(write, kHandshakeRequest); });
  Require(lastRequest != writes.rend());
  auto next = lastRequest.base();
  const bool checksumMode = next != writes.end() && IsText(*next, kConfirmation);
  while (next != writes.end() && IsText(*next, kConfirmation)) ++next;
  Require(next != writes.end() && IsText(writes.back(), kEndMark));

  std::vector<std::vector<std::uint8_t>> frames;
  for (auto write = next; write != writes.end() - 1; ++write) {
    if (frames.empty() || *write != frames.back()) frames.push_back(*write);
  }
  std::vector<std::uint8_t> sent;
  for (std::vector<std::uint8_t>& frame : frames) {
    if (checksumMode) {
      Require(!frame.empty());
      const std::uint8_t checksum = frame.back();
      frame.pop_back();
      Require(checksum == FrameChecksum(frame));
    }
    if (&frame == &frames.front()) {
      Require(std::equal(frame.begin(), frame.end(), block.begin(), block.end()));
    } else {
      sent.insert(sent.end(), frame.begin(), frame.end());
    }
  }
  Require(std::equal(sent.begin(), sent.end(), program.begin(), program.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t shape = data[1];
  const std::uint8_t user = data[2];

  const auto lineBlocks = static_cast<std::uint16_t>(1 + (shape & 0x03));
  const auto codeBlocks = static_cast<std::uint16_t>((shape >> 2) & 0x07);
  const std::vector<std::uint8_t> program = testing::MakeObjectProgram(lineBlocks, codeBlocks);
  const bool cedar = (flags & 0x40) != 0;
  BuiltSettingsBlock settingsBlock(testing::MakeSettingsBlock(cedar ? 9 : 7, cedar ? 256 : 100));
  const SettingsBlockResult obtained = settingsBlock.Obtain();
  const std::span<const std::uint8_t> block = obtained->Bytes();

  DownloadPortSettings portSettings;
  portSettings.device = "/dev/ttyFUZZ";
  portSettings.viaIrTransceiver = (flags & 0x01) != 0;
  portSettings.baudIndex = shape >> 5;
  portSettings.flowControlIndex = ((user >> 4) & 0x03) % 3;

  FakeClock clock;
  const bool writesFail = (flags & 0x08) != 0;
  ScriptedPort port({(flags & 0x02) != 0, (flags & 0x04) != 0, writesFail},
                    std::span<const std::uint8_t>(data + 3, size - 3), clock);
  testing::RecordingUi ui(std::deque<bool>((flags >> 4) & 0x03, true));
  CountingCancel cancel(16 * (user & 0x0F));

  const Clock::TimePoint start = clock.Now();
  const DownloadResult result = RunDownload({portSettings, program, settingsBlock}, {port, ui, clock, cancel});

  // However slowly the terminal talks, each write waits one response deadline at most; the
  // transceiver's set-up adds its fixed waits.
  Require(clock.Now() - start <= port.writeCalls * kResponseDeadline + kIrSetupTimeBound);

  Require(!port.IsOpen());
  Require(ui.progressOpened == ui.progressClosed);
  for (const int percent : ui.progress) Require(percent >= 0 && percent <= 100);
  Require(result != DownloadResult::kDamagedProgram);
  if (result == DownloadResult::kSucceeded) {
    Require(port.wasOpened && !ui.shown.empty() && ui.shown.back().text == kDownloadComplete.text);
    // The protocol trusts the terminal's answers over the port's write results (a failed
    // write is not reported), so only a port that took every write shows what went out.
    if (!writesFail) CheckDelivered(port.writes, block, program);
  }
  return 0;
}
