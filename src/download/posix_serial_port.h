#pragma once

// SerialPort on a POSIX terminal device (termios). Reads wait in poll(), never in a loop.

#include "download/serial_port.h"

namespace zepbc::download {

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override;

  base::Status Open(const std::string& device) override;
  bool IsOpen() const override { return fd_ >= 0; }
  base::Status Apply(const LineSettings& settings) override;
  void SetTimeouts(const WriteTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override;
  void PurgeInput() override;
  void Close() override;

 private:
  int fd_ = -1;
  WriteTimeouts timeouts_;
};

// The reason an open of `device` failed with `error` (an errno value), for the user. For a
// permission problem it names the group that owns the device and how to join it.
std::string DescribeOpenError(const std::string& device, int error);

}  // namespace zepbc::download
