// zepbc ports: the serial devices a download can use.

#include <ostream>
#include <string>
#include <string_view>

#include "cli/ports_command.h"
#include "download/port_settings.h"

namespace zepbc::cli {

namespace {

constexpr base::ExitCodeSpec kExitCodes[] = {
    {kExitOk, "the list on stdout (none found: a note on stderr)"},
    {kExitUsage, "usage errors"},
};

}  // namespace

const base::CommandSpec kPortsCommand{
    .name = "ports",
    .summary = "list the serial devices a download can use",
    .description =
        "Lists the serial ports a download can use, one device path per line: /dev/ttyUSB*,\n"
        "/dev/ttyACM* and the built-in /dev/ttyS* ports that have a UART behind them.\n"
        "No device is opened.",
    .options = {},
    .operand = "",
    .maxOperands = 0,
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

int RunPortsCommand(const base::ParsedArguments&, CommandIo& io) {
  const auto devices = download::ListSerialDevices();
  if (devices.empty()) io.err << "No serial devices found.\n";
  for (const auto& device : devices) io.out << device.string() << '\n';
  return kExitOk;
}

}  // namespace zepbc::cli
