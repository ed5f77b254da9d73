// zepbc ports: the serial devices a download can use.

#include <ostream>
#include <string>

#include "cli/ports_command.h"
#include "download/port_settings.h"

namespace zepbc::cli {

int RunPortsCommand(CommandArgs args, CommandIo& io) {
  if (!args.empty()) {
    io.err << "Usage: zepbc ports\n";
    return kExitUsage;
  }
  const auto devices = download::ListSerialDevices();
  if (devices.empty()) io.err << "No serial devices found.\n";
  for (const auto& device : devices) io.out << device.string() << '\n';
  return kExitOk;
}

}  // namespace zepbc::cli
