// SystemSerialPort on a Windows COM port: \\.\COMn opened exclusively, the line set through a
// DCB, and reads that wait in the driver through the port's time-outs.

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "base/win32_text.h"
#include "download/system_serial_port.h"

namespace zepbc::download {

namespace {

// A read returns when the line has been quiet this long after a byte, or at the deadline:
// the "what has arrived" of a read, as poll() and one read() give it on POSIX.
constexpr DWORD kReadIntervalMs = 10;

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The name CreateFileW needs: "COM12" and "12" become \\.\COM12 (names above COM9 exist only
// there); a name already in that form stays.
std::wstring DeviceName(const std::string& device) {
  std::wstring wide = base::win32::WideFromUtf8(device);
  if (wide.starts_with(L"\\\\.\\")) return wide;
  return L"\\\\.\\" + wide;
}

std::string DescribeOpenError(const std::string& device, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return "No such device: " + device;
    // An open COM port refuses every other open with "access denied".
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return device + " is busy: another program is using it";
    default:
      return device + ": " + base::win32::ErrorText(error).message;
  }
}

BYTE ParityCode(Parity parity) {
  switch (parity) {
    case Parity::kNone:
      return NOPARITY;
    case Parity::kOdd:
      return ODDPARITY;
    case Parity::kEven:
      return EVENPARITY;
  }
  return NOPARITY;
}

void SetLine(DCB& dcb, const LineSettings& settings) {
  dcb.BaudRate = settings.baudRate;
  dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
  dcb.Parity = ParityCode(settings.parity);
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = settings.parity != Parity::kNone;
  dcb.fOutxCtsFlow = settings.ctsOutputFlow;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = settings.dtrOn ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
  dcb.fRtsControl = settings.rtsOn ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = settings.xonXoffOutput;
  dcb.fInX = FALSE;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
}

// The read time-outs for one read that waits up to `wait`: a zero wait returns at once with
// what is there.
COMMTIMEOUTS TimeoutsFor(Milliseconds wait, const WriteTimeouts& write) {
  COMMTIMEOUTS timeouts{};
  if (wait.count() <= 0) {
    timeouts.ReadIntervalTimeout = MAXDWORD;
  } else {
    timeouts.ReadIntervalTimeout = kReadIntervalMs;
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(wait.count());
  }
  timeouts.WriteTotalTimeoutMultiplier = static_cast<DWORD>(write.perByte.count());
  timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(write.constant.count());
  return timeouts;
}

}  // namespace

SystemSerialPort::~SystemSerialPort() { Close(); }

base::Status SystemSerialPort::Open(const std::string& device) {
  Close();
  // No sharing: the port is this program's alone while it is open.
  HANDLE port = ::CreateFileW(DeviceName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (port == INVALID_HANDLE_VALUE) return base::Failure{DescribeOpenError(device, ::GetLastError())};
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  if (!::GetCommState(port, &dcb)) {
    ::CloseHandle(port);
    return base::Failure{device + " is not a serial device"};
  }
  handle_ = reinterpret_cast<std::intptr_t>(port);
  return {};
}

base::Status SystemSerialPort::Apply(const LineSettings& settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(AsHandle(handle_), &dcb)) return base::win32::LastError();
  SetLine(dcb, settings);
  if (!::SetCommState(AsHandle(handle_), &dcb)) return base::Failure{"the device did not take the line settings"};
  return {};
}

bool SystemSerialPort::Write(std::span<const std::uint8_t> bytes) {
  COMMTIMEOUTS timeouts = TimeoutsFor(Milliseconds(0), timeouts_);
  if (!::SetCommTimeouts(AsHandle(handle_), &timeouts)) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      DWORD errors = 0;
      ::ClearCommError(AsHandle(handle_), &errors, nullptr);
      return false;  // the write time-out passed (or flow control held it that long)
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

ReadResult SystemSerialPort::Read(std::span<std::uint8_t> into, Milliseconds wait) {
  COMMTIMEOUTS timeouts = TimeoutsFor(wait, timeouts_);
  if (!::SetCommTimeouts(AsHandle(handle_), &timeouts)) return {0, true};
  DWORD count = 0;
  if (!::ReadFile(AsHandle(handle_), into.data(), static_cast<DWORD>(into.size()), &count, nullptr)) {
    DWORD errors = 0;
    // A line error (a framing or parity error, an overrun) stops the port until it is cleared.
    ::ClearCommError(AsHandle(handle_), &errors, nullptr);
    return {0, true};
  }
  return {count, false};
}

void SystemSerialPort::PurgeInput() {
  if (handle_ != kNoHandle) ::PurgeComm(AsHandle(handle_), PURGE_RXCLEAR | PURGE_RXABORT);
}

void SystemSerialPort::Close() {
  if (handle_ == kNoHandle) return;
  // Output still queued can only be what flow control held back from a terminal that stopped
  // answering; dropping it keeps the close from waiting for it.
  ::PurgeComm(AsHandle(handle_), PURGE_TXCLEAR | PURGE_TXABORT);
  ::CloseHandle(AsHandle(handle_));
  handle_ = kNoHandle;
}

}  // namespace zepbc::download
