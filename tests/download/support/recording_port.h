#pragma once

// A real port with a log: every line setting applied and every byte written, in order, so
// that tests can see what a pseudo-terminal cannot show (the RTS line).

#include <cstdint>
#include <string>
#include <vector>

#include "download/posix_serial_port.h"

namespace zepbc::download::testing {

struct PortEvent {
  enum class Kind { kApply, kWrite };
  Kind kind;
  LineSettings line;               // kApply
  std::vector<std::uint8_t> bytes;  // kWrite
};

class RecordingPort final : public SerialPort {
 public:
  std::optional<PortError> Open(const std::string& device) override { return port_.Open(device); }
  bool IsOpen() const override { return port_.IsOpen(); }
  std::optional<PortError> Apply(const LineSettings& settings) override {
    events.push_back({PortEvent::Kind::kApply, settings, {}});
    return port_.Apply(settings);
  }
  void SetTimeouts(const WriteTimeouts& timeouts) override { port_.SetTimeouts(timeouts); }
  bool Write(std::span<const std::uint8_t> bytes) override {
    events.push_back({PortEvent::Kind::kWrite, {}, {bytes.begin(), bytes.end()}});
    return port_.Write(bytes);
  }
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override { return port_.Read(into, wait); }
  void PurgeInput() override { port_.PurgeInput(); }
  void Close() override { port_.Close(); }

  std::vector<PortEvent> events;

 private:
  PosixSerialPort port_;
};

}  // namespace zepbc::download::testing
