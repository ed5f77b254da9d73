/*
 * Turns the parsed line options into port settings through one table that pairs each option with
 * the field its index goes to.
 */
#include "cli/port_options.h"

namespace zepbc::cli {

namespace {

using download::DownloadPortSettings;

// The list options and the port setting each one's index goes to.
struct ListOption {
  const base::OptionSyntax* option;
  int DownloadPortSettings::*index;
};

constexpr ListOption kListOptions[] = {
    {&kBaudOption, &DownloadPortSettings::baudIndex},
    {&kDataBitsOption, &DownloadPortSettings::dataBitsIndex},
    {&kParityOption, &DownloadPortSettings::parityIndex},
    {&kFlowOption, &DownloadPortSettings::flowControlIndex},
};

}  // namespace

DownloadPortSettings LineChoicesOf(const base::ParsedArguments& args) {
  DownloadPortSettings settings;
  for (const ListOption& list : kListOptions) {
    // An option that was not given leaves the field's default alone; "--parity even" stores 2, its
    // position in kParityValues.
    if (const auto choice = args.Choice(list.option->flag)) settings.*list.index = static_cast<int>(*choice);
  }
  return settings;
}

}  // namespace zepbc::cli
