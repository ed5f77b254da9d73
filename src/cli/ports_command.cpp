// zepbc ports: the serial devices a download can use.

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "cli/ports_command.h"
#include "platform_texts.h"
#include "download/port_descriptions.h"

namespace zepbc::cli {

namespace {

constexpr base::ExitCodeRow kExitCodes[] = {
    {kExitOk, "the list on stdout (none found: a note on stderr)"},
    {kExitUsage, "usage errors"},
};

}  // namespace

const base::CommandSyntax kPortsCommand{
    .name = "ports",
    .summary = "list the serial devices a download can use",
    .description = kPortsDescription,
    .options = {},
    .operand = "",
    .maxOperands = 0,
    .operandRequired = false,
    .exitCodes = kExitCodes,
};

// Both directories come from the caller, so the listing can run on any folder pair;
// RunPortsCommand passes the system's own.
int ListPorts(CommandIo& io, const std::filesystem::path& deviceDirectory, const std::filesystem::path& ttyClassDirectory) {
  const auto devices = download::DescribeSerialDevices(deviceDirectory, ttyClassDirectory);
  // An empty list is not a failure: the note goes to stderr, stdout stays empty and the status is
  // still kExitOk.
  if (devices.empty()) io.err << "No serial devices found.\n";
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& device : devices) rows.emplace_back(device.device.string(), device.description);
  // Two columns, without the indent of help texts and without blanks after a path alone.
  std::size_t width = 0;
  // The width is taken over all paths, including those without a description, so every description
  // starts in the same column.
  for (const auto& [path, description] : rows) width = std::max(width, path.size());
  for (const auto& [path, description] : rows) {
    io.out << path;
    // Pads to the widest path plus two blanks: beside /dev/ttyUSB0 (12 characters), /dev/ttyS0
    // (10) is followed by 12 - 10 + 2 = 4.
    if (!description.empty()) io.out << std::string(width - path.size() + 2, ' ') << description;
    io.out << '\n';
  }
  return kExitOk;
}

// The parsed arguments are ignored because the syntax has neither options nor an operand.
int RunPortsCommand(const base::ParsedArguments&, CommandIo& io) { return ListPorts(io, "/dev", "/sys/class/tty"); }

}  // namespace zepbc::cli
