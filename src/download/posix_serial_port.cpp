#include "download/system_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "download/posix_group_file.h"
#include "download/posix_serial_port.h"

namespace zepbc::download {

namespace {

struct BaudCode {
  std::uint32_t baudRate;
  speed_t code;
};

// The rates a download can use, in termios terms.
constexpr BaudCode kBaudCodes[] = {
    {115200, B115200}, {57600, B57600}, {38400, B38400}, {19200, B19200}, {9600, B9600},
};

std::optional<speed_t> BaudCodeFor(std::uint32_t baudRate) {
  for (const BaudCode& entry : kBaudCodes) {
    if (entry.baudRate == baudRate) return entry.code;
  }
  return std::nullopt;
}

std::string DescribePermissionDenied(const std::string& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return "Permission denied: " + device;
  const std::string group = GroupName(info.st_gid);
  std::string text = "Permission denied: " + device + " belongs to the group " + group + ".";
  // Joining root's group is no advice to give; any other owning group is the usual way in.
  if (info.st_gid != 0) {
    text += " Join it with `usermod -aG " + group + " $USER`, then log in again.";
  }
  return text;
}

// The kernel's rules for a terminal device that stays in raw mode whatever was set before.
void MakeRaw(termios& tio, const LineSettings& settings, speed_t speed) {
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= CREAD | CLOCAL | (settings.dataBits == 7 ? CS7 : CS8);
  if (settings.parity != Parity::kNone) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::kOdd) tio.c_cflag |= PARODD;
  if (settings.ctsOutputFlow) tio.c_cflag |= CRTSCTS;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  if (settings.xonXoffOutput) {
    tio.c_iflag |= IXON;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
  }
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
}

// tcsetattr succeeds when any part was taken, so the result is read back.
bool SameLine(const termios& wanted, const termios& actual) {
  constexpr tcflag_t kCflagChecked = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
  constexpr tcflag_t kIflagChecked = IXON | IXOFF;
  return (wanted.c_cflag & kCflagChecked) == (actual.c_cflag & kCflagChecked) &&
         (wanted.c_iflag & kIflagChecked) == (actual.c_iflag & kIflagChecked) &&
         cfgetospeed(&wanted) == cfgetospeed(&actual) && cfgetispeed(&wanted) == cfgetispeed(&actual);
}

// DTR and RTS; a device without modem lines (a pseudo-terminal) ignores them.
void SetModemLines(int fd, const LineSettings& settings) {
  int lines = 0;
  if (::ioctl(fd, TIOCMGET, &lines) != 0) return;
  lines = settings.dtrOn ? (lines | TIOCM_DTR) : (lines & ~TIOCM_DTR);
  lines = settings.rtsOn ? (lines | TIOCM_RTS) : (lines & ~TIOCM_RTS);
  ::ioctl(fd, TIOCMSET, &lines);
}

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<Milliseconds::rep>(left.count(), 0));
}

}  // namespace

std::string DescribeOpenError(const std::string& device, int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return "No such device: " + device;
    case EBUSY:
    case EWOULDBLOCK:
      return device + " is busy: another program is using it";
    case EACCES:
    case EPERM:
      return DescribePermissionDenied(device);
    case ENOTTY:
      return device + " is not a serial device";
    default:
      return device + ": " + std::strerror(error);
  }
}

SystemSerialPort::~SystemSerialPort() { Close(); }

base::Status SystemSerialPort::Open(const std::string& device) {
  Close();
  // Non-blocking so that the open does not wait for a carrier; reads wait in poll().
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return base::Failure{DescribeOpenError(device, errno)};
  int error = 0;
  if (!::isatty(fd)) {
    error = ENOTTY;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    error = errno == EWOULDBLOCK ? EBUSY : errno;
  }
  if (error != 0) {
    ::close(fd);
    return base::Failure{DescribeOpenError(device, error)};
  }
  handle_ = fd;
  return {};
}

base::Status SystemSerialPort::Apply(const LineSettings& settings) {
  const int fd = Descriptor(handle_);
  const std::optional<speed_t> speed = BaudCodeFor(settings.baudRate);
  if (!speed) return base::Failure{"unsupported baud rate " + std::to_string(settings.baudRate)};
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return base::Failure{std::strerror(errno)};
  MakeRaw(tio, settings, *speed);
  termios applied{};
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return base::Failure{std::strerror(errno)};
  if (::tcgetattr(fd, &applied) != 0) return base::Failure{std::strerror(errno)};
  if (!SameLine(tio, applied)) return base::Failure{"the device did not take the line settings"};
  SetModemLines(fd, settings);
  return {};
}

bool SystemSerialPort::Write(std::span<const std::uint8_t> bytes) {
  const int fd = Descriptor(handle_);
  const auto deadline = std::chrono::steady_clock::now() + timeouts_.constant +
                        timeouts_.perByte * static_cast<Milliseconds::rep>(bytes.size());
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    // The output queue is full (or flow control holds it): wait for room until the deadline.
    pollfd entry{fd, POLLOUT, 0};
    const int wait = MillisecondsUntil(deadline);
    if (wait == 0 || ::poll(&entry, 1, wait) <= 0) return false;
  }
  return true;
}

ReadResult SystemSerialPort::Read(std::span<std::uint8_t> into, Milliseconds wait) {
  const int fd = Descriptor(handle_);
  pollfd entry{fd, POLLIN, 0};
  const int ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
  if (ready < 0) return {0, errno != EINTR};
  if (ready == 0) return {};
  const ssize_t count = ::read(fd, into.data(), into.size());
  if (count < 0) return {0, errno != EAGAIN && errno != EINTR};
  // A hang-up with nothing to read is an error, not an empty read: the caller must not spin.
  if (count == 0) return {0, (entry.revents & (POLLHUP | POLLERR)) != 0};
  return {static_cast<std::size_t>(count), false};
}

void SystemSerialPort::PurgeInput() {
  if (handle_ != kNoHandle) ::tcflush(Descriptor(handle_), TCIFLUSH);
}

void SystemSerialPort::Close() {
  if (handle_ == kNoHandle) return;
  const int fd = Descriptor(handle_);
  // Output still queued can only be what flow control held back from a terminal that stopped
  // answering; dropping it keeps close() from waiting for the driver to drain it.
  ::tcflush(fd, TCOFLUSH);
  // Exclusive mode belongs to the device, not to this descriptor: it would outlive the close
  // while any other program still holds the device open.
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);
  handle_ = kNoHandle;
}

}  // namespace zepbc::download
