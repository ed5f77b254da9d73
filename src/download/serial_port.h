#pragma once

// The PC side of the cable to the terminal: a port that opens a device, takes line
// settings and moves bytes. The download protocol is written against this interface;
// system_serial_port.h has the system's own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/status.h"
#include "download/clock.h"

namespace zepbc::download {

enum class Parity : std::uint8_t { kNone, kOdd, kEven };

// Everything the line is set to. One stop bit always; input flow control is never used.
struct LineSettings {
  std::uint32_t baudRate = 38400;
  int dataBits = 8;  // 7 or 8
  Parity parity = Parity::kNone;
  bool dtrOn = true;
  bool rtsOn = true;          // the transceiver takes commands while RTS is off
  bool ctsOutputFlow = false;  // "Hardware": output waits for CTS
  bool xonXoffOutput = false;  // "Xon/Xoff": output stops on 0x13, resumes on 0x11

  bool operator==(const LineSettings&) const = default;
};

// Bounds on a write: `perByte` for every byte plus `constant`.
struct WriteTimeouts {
  Milliseconds perByte{5};
  Milliseconds constant{50};
};

struct ReadResult {
  std::size_t count = 0;  // bytes placed at the start of the buffer
  bool failed = false;    // the system reported an error (nothing was read)
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens `device` for reading and writing, exclusively. A failure says why in words for
  // the user.
  virtual base::Status Open(const std::string& device) = 0;
  virtual bool IsOpen() const = 0;
  // Applies the whole line setting; fails when the device refuses the rate, the character
  // format or the flow control. Modem lines a device does not have are not a failure.
  virtual base::Status Apply(const LineSettings& settings) = 0;
  virtual void SetTimeouts(const WriteTimeouts& timeouts) = 0;
  // Hands all of `bytes` to the port within the write time-out; false when it could not.
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  // Waits up to `wait` for at least one byte, then returns what has arrived, at most
  // `into.size()` bytes. A zero wait returns at once. A port that does not really wait (an
  // in-memory one) must move its Clock on by `wait` when nothing arrives, or the response
  // deadline is never reached.
  virtual ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) = 0;
  // Drops whatever has been received and not read.
  virtual void PurgeInput() = 0;
  virtual void Close() = 0;
};

}  // namespace zepbc::download
