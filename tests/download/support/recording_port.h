#pragma once

// A real port with a log: every line setting applied and every byte written, in order, so
// that tests can see what a pseudo-terminal cannot show (the RTS line). A SteppingClock can
// write its sleeps into the same log.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "download/clock.h"
#include "download/system_serial_port.h"

namespace zepbc::download::testing {

struct PortEvent {
  enum class Kind { kApply, kWrite, kSleep };
  Kind kind;
  LineSettings line;               // kApply
  std::vector<std::uint8_t> bytes;  // kWrite
  Milliseconds sleep{0};           // kSleep
};

// Time that moves only by what is slept, so every wait shows in whole, and really sleeps so
// that a simulated device on the far side has the time to answer. Only for code that waits
// by sleeping (not for response reads, whose deadline this clock would never reach).
class SteppingClock final : public Clock {
 public:
  explicit SteppingClock(std::vector<PortEvent>& log) : log_(log) {}
  TimePoint Now() override { return now_; }
  void Sleep(Milliseconds duration) override {
    log_.push_back({PortEvent::Kind::kSleep, {}, {}, duration});
    std::this_thread::sleep_for(duration);
    now_ += duration;
  }

 private:
  std::vector<PortEvent>& log_;
  TimePoint now_{};
};

class RecordingPort final : public SerialPort {
 public:
  base::Status Open(const std::string& device) override { return port_.Open(device); }
  bool IsOpen() const override { return port_.IsOpen(); }
  base::Status Apply(const LineSettings& settings) override {
    events.push_back({PortEvent::Kind::kApply, settings, {}, {}});
    return port_.Apply(settings);
  }
  void SetTimeouts(const WriteTimeouts& timeouts) override { port_.SetTimeouts(timeouts); }
  bool Write(std::span<const std::uint8_t> bytes) override {
    events.push_back({PortEvent::Kind::kWrite, {}, {bytes.begin(), bytes.end()}, {}});
    return port_.Write(bytes);
  }
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override { return port_.Read(into, wait); }
  void PurgeInput() override { port_.PurgeInput(); }
  void Close() override { port_.Close(); }

  std::vector<PortEvent> events;

 private:
  SystemSerialPort port_;
};

}  // namespace zepbc::download::testing
