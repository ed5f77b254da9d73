// zepbc ports: the serial devices a download can use.

#include <ostream>
#include <string>
#include <string_view>

#include "cli/ports_command.h"
#include "download/port_settings.h"

namespace zepbc::cli {

namespace {

constexpr std::string_view kUsage = "Usage: zepbc ports\n";
constexpr std::string_view kHelp =
    "Lists the serial ports a download can use, one device path per line: /dev/ttyUSB*,\n"
    "/dev/ttyACM* and the built-in /dev/ttyS* ports that have a UART behind them.\n"
    "No device is opened. Exit status 0, or 2 for a usage error.\n";

}  // namespace

int RunPortsCommand(CommandArgs args, CommandIo& io) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    io.out << kUsage << '\n' << kHelp;
    return kExitOk;
  }
  if (!args.empty()) {
    io.err << kUsage;
    return kExitUsage;
  }
  const auto devices = download::ListSerialDevices();
  if (devices.empty()) io.err << "No serial devices found.\n";
  for (const auto& device : devices) io.out << device.string() << '\n';
  return kExitOk;
}

}  // namespace zepbc::cli
