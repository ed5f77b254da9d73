#pragma once

// The PC port used for downloading, as the COM Port Properties dialog and the command line
// choose it. Kept for the run only; never written to a file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "download/serial_port.h"

namespace zepbc::download {

struct DownloadPortSettings {
  std::string device = "1";  // a device path, or a COM port number (see DevicePathForPort)
  int baudIndex = 0;         // index into kDownloadRates
  int dataBitsIndex = 1;     // 0 "7", 1 "8"
  int parityIndex = 0;       // 0 "None", 1 "Odd", 2 "Even"
  int flowControlIndex = 0;  // 0 "None", 1 "Hardware", 2 "Xon/Xoff"
  bool viaIrTransceiver = false;
};

// One row per download rate, in the order of the baud list; the digit is what the IR
// transceiver is told to switch to that rate with.
struct DownloadRate {
  std::uint32_t baudRate;
  char irDigit;
  std::string_view label;
};

inline constexpr DownloadRate kDownloadRates[] = {
    {115200, '6', "115200"}, {57600, '5', "57600"}, {38400, '4', "38400"},
    {19200, '3', "19200"},   {9600, '2', "9600"},
};

// List texts of the dialog, by index.
inline constexpr std::string_view kDataBitsLabels[] = {"7", "8"};
inline constexpr std::string_view kParityLabels[] = {"None", "Odd", "Even"};
inline constexpr std::string_view kFlowControlLabels[] = {"None", "Hardware", "Xon/Xoff"};

// The line rate of a baud index; an index outside the list gives 38400.
std::uint32_t LineBaudRate(int baudIndex);

// The line of a download by cable: the chosen rate, data bits, parity and output flow
// control, one stop bit, DTR and RTS held on.
LineSettings LineSettingsFor(const DownloadPortSettings& settings);

// The device for a port field: a plain number N is COM N (ComPortDevice); anything else is
// taken as a device path (on Windows also COMn or \\.\COMn). COM port 0 (also an empty
// field) has no device and fails with kNoComPortZero.
inline constexpr std::string_view kNoComPortZero = "No such device: COM port 0";
base::Result<std::string> DevicePathForPort(std::string_view port);
// The device a port field stands for where no device is no error (to tell ports apart, to
// name one): its COM number's device, else the field as it is.
std::string DeviceOfPort(std::string_view port);

// The device of COM port `number` (from 1): /dev/ttyS(N-1) on POSIX systems, COMn on Windows.
std::string ComPortDevice(unsigned number);

// The serial devices in `deviceDirectory` (ttyUSB*, ttyACM*, ttyS*), sorted by kind and then
// by number. A device whose port type in `ttyClassDirectory` (sysfs) says there is no UART
// behind it is left out; no device is opened to find out. On Windows the system's list of COM
// ports is asked instead (the folders are not used).
std::vector<std::filesystem::path> ListSerialDevices(const std::filesystem::path& deviceDirectory = "/dev",
                                                     const std::filesystem::path& ttyClassDirectory = "/sys/class/tty");

}  // namespace zepbc::download
