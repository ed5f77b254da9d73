#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "download/port_settings.h"
#include "download/system_serial_port.h"
#include "download/serial_link.h"
#include "download/support/download_fixtures.h"
#include "download/support/terminal_simulator.h"

namespace zepbc::download {
namespace {

using testing::CancelSwitch;
using testing::LineSnapshot;
using testing::TerminalScript;
using testing::TerminalSimulator;

struct LineCase {
  const char* name;
  DownloadPortSettings settings;
  LineSnapshot expected;
};

// The arguments are raw dialog indexes, not values. PortSettings(4, 1, 0, 2) means 9600 baud, 8
// data bits, no parity and XON/XOFF, as the table below spells out; data bits index 0 is 7 bits,
// and flow index 1 is hardware flow control.
DownloadPortSettings PortSettings(int baud, int dataBits, int parity, int flow) {
  DownloadPortSettings settings;
  settings.baudIndex = baud;
  settings.dataBitsIndex = dataBits;
  settings.parityIndex = parity;
  settings.flowControlIndex = flow;
  return settings;
}

// A pseudo-terminal keeps rates and flow control but always runs 8 data bits without parity
// (see PseudoTerminalRefusesSevenBitsAndParity); the character format is checked where the
// settings are made.
const LineCase kLineCases[] = {
    {"Defaults", PortSettings(0, 1, 0, 0), {115200, 8, Parity::kNone, false, false}},
    {"HardwareAt57600", PortSettings(1, 1, 0, 1), {57600, 8, Parity::kNone, true, false}},
    {"XonXoffAt9600", PortSettings(4, 1, 0, 2), {9600, 8, Parity::kNone, false, true}},
    {"Rate19200", PortSettings(3, 1, 0, 0), {19200, 8, Parity::kNone, false, false}},
    {"UnknownBaudIndexIs38400", PortSettings(7, 1, 0, 0), {38400, 8, Parity::kNone, false, false}},
};

// Compares field by field with EXPECT, so one run reports every field that differs.
void ExpectLine(const LineSnapshot& actual, const LineSnapshot& expected) {
  EXPECT_EQ(actual.baudRate, expected.baudRate);
  EXPECT_EQ(actual.dataBits, expected.dataBits);
  EXPECT_EQ(actual.parity, expected.parity);
  EXPECT_EQ(actual.ctsFlow, expected.ctsFlow);
  EXPECT_EQ(actual.xonXoff, expected.xonXoff);
}

class LineSettingsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSettingsTest, DeviceTakesTheChosenLine) {
  TerminalSimulator terminal(TerminalScript{});
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(terminal.devicePath()).ok());
  ASSERT_TRUE(port.Apply(LineSettingsFor(GetParam().settings)).ok());
  ExpectLine(terminal.Line(), GetParam().expected);
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Rows, LineSettingsTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LineSettings, CharacterFormatFollowsTheDialogIndexes) {
  const LineSettings sevenOdd = LineSettingsFor(PortSettings(2, 0, 1, 0));
  EXPECT_EQ(sevenOdd.dataBits, 7);
  EXPECT_EQ(sevenOdd.parity, Parity::kOdd);
  const LineSettings eightEven = LineSettingsFor(PortSettings(2, 1, 2, 0));
  EXPECT_EQ(eightEven.dataBits, 8);
  EXPECT_EQ(eightEven.parity, Parity::kEven);
  // Indexes outside the lists, here data bits 5 and parity 7, must still give a usable line:
  // parity falls back to none.
  EXPECT_EQ(LineSettingsFor(PortSettings(2, 5, 7, 0)).parity, Parity::kNone);
  EXPECT_TRUE(sevenOdd.dtrOn && sevenOdd.rtsOn);
}

// The device has the last word: a line it does not take is a failure, not a silent change.
TEST(LineSettings, PseudoTerminalRefusesSevenBitsAndParity) {
  TerminalSimulator terminal(TerminalScript{});
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(terminal.devicePath()).ok());
  LineSettings line;
  line.dataBits = 7;
  const base::Status sevenBits = port.Apply(line);
  ASSERT_FALSE(sevenBits.ok());
  EXPECT_EQ(sevenBits.message(), "the device did not take the line settings");
  line.dataBits = 8;
  line.parity = Parity::kEven;
  EXPECT_FALSE(port.Apply(line).ok());
}

TEST(LineSettings, OneFlowControlNeverLingersAfterTheOther) {
  TerminalSimulator terminal(TerminalScript{});
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(terminal.devicePath()).ok());
  ASSERT_TRUE(port.Apply(LineSettingsFor(PortSettings(0, 1, 0, 2))).ok());
  ASSERT_TRUE(port.Apply(LineSettingsFor(PortSettings(0, 1, 0, 1))).ok());
  EXPECT_TRUE(terminal.Line().ctsFlow);
  EXPECT_FALSE(terminal.Line().xonXoff);
  ASSERT_TRUE(port.Apply(LineSettingsFor(PortSettings(0, 1, 0, 2))).ok());
  EXPECT_FALSE(terminal.Line().ctsFlow);
  EXPECT_TRUE(terminal.Line().xonXoff);
}

TEST(LineSettings, LineIsRawWhateverTheDeviceWasLeftIn) {
  TerminalSimulator terminal(TerminalScript{});
  {
    // Someone left the device cooked: line editing, echo, CR translation, 7-bit input.
    const int fd = ::open(terminal.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_iflag |= ICRNL | ISTRIP | IXOFF | INLCR;
    tio.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
    ::close(fd);
  }
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(terminal.devicePath()).ok());
  ASSERT_TRUE(port.Apply(LineSettingsFor(DownloadPortSettings{})).ok());
  port.Close();  // the line stays as set: the simulator holds the device open
  const int fd = ::open(terminal.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  ::close(fd);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_iflag & (ICRNL | ISTRIP | IXOFF | INLCR), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
}

TEST(OpenPort, SaysWhyItFailed) {
  SystemSerialPort port;
  const base::Status missing = port.Open("/dev/zepbc-no-such-port");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "No such device: /dev/zepbc-no-such-port");
  const base::Status notSerial = port.Open("/dev/null");
  ASSERT_FALSE(notSerial.ok());
  EXPECT_EQ(notSerial.message(), "/dev/null is not a serial device");
  EXPECT_FALSE(port.IsOpen());
}

TEST(OpenPort, APortInUseIsBusy) {
  TerminalSimulator terminal(TerminalScript{});
  SystemSerialPort first;
  ASSERT_TRUE(first.Open(terminal.devicePath()).ok());
  SystemSerialPort second;
  const base::Status busy = second.Open(terminal.devicePath());
  ASSERT_FALSE(busy.ok());
  EXPECT_EQ(busy.message(), terminal.devicePath() + " is busy: another program is using it");
  first.Close();
  EXPECT_TRUE(second.Open(terminal.devicePath()).ok());
}

// Another program may hold the device open past our download (here the simulator keeps its
// far end open): the exclusive mode must end with the port, or only root could open it next.
TEST(OpenPort, ExclusiveModeEndsWithClose) {
  TerminalSimulator terminal(TerminalScript{});
  // Exclusivity keeps everyone but root out; root can still open and ask.
  const auto exclusive = [&terminal] {
    const int fd = ::open(terminal.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == EBUSY;
    int flag = -1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &flag), 0);
    ::close(fd);
    return flag != 0;
  };
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(terminal.devicePath()).ok());
  EXPECT_TRUE(exclusive());
  port.Close();
  EXPECT_FALSE(exclusive());
}

// Runs the open as an unprivileged user in a child process, since the tests may run as root.
// The device is handed to a group of its own first, as serial devices usually are.
TEST(OpenPort, PermissionDeniedNamesTheGroupToJoin) {
  TerminalSimulator terminal(TerminalScript{});
  const group* dialout = ::getgrnam("dialout");
  if (dialout == nullptr) GTEST_SKIP() << "no dialout group here";
  const std::string groupName = dialout->gr_name;
  if (::chown(terminal.devicePath().c_str(), 0, dialout->gr_gid) != 0 ||
      ::chmod(terminal.devicePath().c_str(), 0660) != 0) {
    GTEST_SKIP() << "cannot hand the device to the dialout group";
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    SystemSerialPort port;
    const base::Status error = port.Open(terminal.devicePath());
    const std::string reason = error.ok() ? "opened" : error.message();
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], reason.data(), reason.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string reason;
  char buffer[512];
  for (ssize_t count; (count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    reason.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot drop privileges here";
  EXPECT_EQ(reason, "Permission denied: " + terminal.devicePath() + " belongs to the group " + groupName +
                        ". Join it with `usermod -aG " + groupName + " $USER`, then log in again.");
}

TEST(DevicePath, NumbersAreComPortsAndPathsStayPaths) {
  const auto shown = [](std::string_view port) {
    const base::Result<std::string> device = DevicePathForPort(port);
    return device.ok() ? *device : "fails: " + device.message();
  };
  EXPECT_EQ(shown("1"), "/dev/ttyS0");
  EXPECT_EQ(shown("12"), "/dev/ttyS11");
  EXPECT_EQ(shown("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(shown("0"), "fails: No such device: COM port 0");
  EXPECT_EQ(shown("000"), "fails: No such device: COM port 0");
  EXPECT_EQ(shown(""), "fails: No such device: COM port 0");  // an empty port field is COM port 0
}

TEST(DevicePath, ListsSerialDevicesInOrder) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zepbc-dev-list";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyACM0", "ttyUSB0", "tty0", "ttySx", "null"}) {
    std::ofstream(dir / name).put('x');
  }
  const std::vector<std::filesystem::path> expected = {dir / "ttyUSB0", dir / "ttyUSB1", dir / "ttyACM0",
                                                       dir / "ttyS2", dir / "ttyS10"};
  EXPECT_EQ(ListSerialDevices(dir, dir / "no-sysfs"), expected);
  std::filesystem::remove_all(dir);
}

// The kernel makes a ttyS node for every port it could have; its port type in sysfs (what
// TIOCGSERIAL reports, 0 for no UART) tells the real ones, without opening any of them.
TEST(DevicePath, PortsWithNoHardwareBehindThemAreLeftOut) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zepbc-dev-sysfs";
  std::filesystem::remove_all(dir);
  const std::filesystem::path dev = dir / "dev";
  const std::filesystem::path ttyClass = dir / "class-tty";
  std::filesystem::create_directories(dev);
  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyUSB0"}) std::ofstream(dev / name).put('x');
  const std::pair<const char*, const char*> kTypes[] = {{"ttyS0", "4\n"}, {"ttyS1", "0\n"}, {"ttyS3", "0\n"}};
  for (const auto& [name, type] : kTypes) {
    std::filesystem::create_directories(ttyClass / name);
    std::ofstream(ttyClass / name / "type") << type;
  }
  // ttyS2 and ttyUSB0 have no port type to read (another kind of driver): they stay listed.
  const std::vector<std::filesystem::path> expected = {dev / "ttyUSB0", dev / "ttyS0", dev / "ttyS2"};
  EXPECT_EQ(ListSerialDevices(dev, ttyClass), expected);
  std::filesystem::remove_all(dir);
}

// The far end of a pseudo-terminal, written by hand for the response cases.
class RawLine {
 public:
  RawLine() {
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    path_ = name;
  }
  ~RawLine() {
    // The writer uses master_, so it must finish before the descriptors close.
    if (writer_.joinable()) writer_.join();
    ::close(slave_);
    ::close(master_);
  }
  const std::string& path() const { return path_; }
  // Writes the pieces in order, `gap` apart, on a thread of its own.
  void Send(std::vector<std::string> pieces, std::chrono::milliseconds gap) {
    // Call once per RawLine: assigning over a thread that is still joinable ends the program. The
    // thread captures this, so the object must stay where it is.
    writer_ = std::thread([this, pieces = std::move(pieces), gap] {
      for (const std::string& piece : pieces) {
        // The pause comes before each piece, the first included, so pieces normally reach the
        // reader in separate reads.
        std::this_thread::sleep_for(gap);
        [[maybe_unused]] const ssize_t written = ::write(master_, piece.data(), piece.size());
      }
    });
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::thread writer_;
};

struct ResponseCase {
  const char* name;
  std::vector<std::string> pieces;
  std::string expected;
};

const ResponseCase kResponseCases[] = {
    {"AckWithCarriageReturn", {"ACK\r"}, "ACK"},
    {"ChecksumAnswerInOneRead", {"FK\r"}, "FK"},
    {"ChecksumAnswerOverTwoReads", {"F", "K\r"}, "FK"},
    {"EveryByteOnItsOwn", {"A", "C", "K", "\r"}, "ACK"},
    {"LongReplyKeepsSixteenBytes", {"0123456789ABCDEFGHIJ\r"}, "0123456789ABCDEF"},
    // A byte that arrives after the CR in the same read keeps the response going.
    {"EndMarkWithMore", {"ACK+\r"}, "ACK+"},
    // Read 3 bytes at a time, a reply ends at its CR even when the next one is already there.
    {"NextReplyAlreadyWaiting", {"FK\rNAK\r"}, "FK"},
};

class ResponseTest : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseTest, ReadsUpToTheCarriageReturn) {
  RawLine line;
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(line.path()).ok());
  ASSERT_TRUE(port.Apply(LineSettings{}).ok());
  SteadyClock clock;
  CancelSwitch cancel;
  SerialLink link(port, clock, cancel);
  line.Send(GetParam().pieces, std::chrono::milliseconds(30));
  EXPECT_EQ(link.ReadResponse(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Replies, ResponseTest, ::testing::ValuesIn(kResponseCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Response, ReplyCutOffByTheDeadlineLosesItsLastCharacter) {
  RawLine line;
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(line.path()).ok());
  ASSERT_TRUE(port.Apply(LineSettings{}).ok());
  SteadyClock clock;
  CancelSwitch cancel;
  SerialLink link(port, clock, cancel);
  line.Send({"ACK"}, std::chrono::milliseconds(10));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(link.ReadResponse(), "AC");
  EXPECT_GE(std::chrono::steady_clock::now() - start, kResponseDeadline);
}

TEST(Response, CancellationEndsTheWait) {
  RawLine line;
  SystemSerialPort port;
  ASSERT_TRUE(port.Open(line.path()).ok());
  SteadyClock clock;
  CancelSwitch cancel;
  cancel.cancelled = true;
  SerialLink link(port, clock, cancel);
  EXPECT_EQ(link.ReadResponse(), std::nullopt);
}

}  // namespace
}  // namespace zepbc::download
