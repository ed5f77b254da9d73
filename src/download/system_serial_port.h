#pragma once

// SerialPort on the system's own serial devices: a terminal device (termios) on POSIX
// systems, a COM port on Windows. Reads wait in the system (poll(), the port's read
// time-outs), never in a loop of our own. posix_serial_port.cpp and win32_serial_port.cpp
// implement it; the build picks one.

#include <cstdint>

#include "download/serial_port.h"

namespace zepbc::download {

class SystemSerialPort final : public SerialPort {
 public:
  SystemSerialPort() = default;
  SystemSerialPort(const SystemSerialPort&) = delete;
  SystemSerialPort& operator=(const SystemSerialPort&) = delete;
  ~SystemSerialPort() override;

  base::Status Open(const std::string& device) override;
  bool IsOpen() const override { return handle_ != kNoHandle; }
  base::Status Apply(const LineSettings& settings) override;
  void SetTimeouts(const WriteTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool Write(std::span<const std::uint8_t> bytes) override;
  ReadResult Read(std::span<std::uint8_t> into, Milliseconds wait) override;
  void PurgeInput() override;
  void Close() override;

 private:
  // A file descriptor or a HANDLE, as the system has it; both systems use -1 for none.
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;
  WriteTimeouts timeouts_;
};

}  // namespace zepbc::download
