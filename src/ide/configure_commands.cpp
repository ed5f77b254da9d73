#include "ide/configure_commands.h"

#include <algorithm>

namespace zepbc::ide {

// No settings dialog is wired yet; the dialog branches add their rows here.
std::span<const ConfigureDialogRow> ConfigureDialogTable() { return {}; }

const ConfigureDialogRow* FindConfigureDialog(CommandId id) {
  const std::span<const ConfigureDialogRow> rows = ConfigureDialogTable();
  const auto row = std::find_if(rows.begin(), rows.end(), [id](const ConfigureDialogRow& r) { return r.id == id; });
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace zepbc::ide
