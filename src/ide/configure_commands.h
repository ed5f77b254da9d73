#pragma once

// The Configure menu's settings dialogs, one row per command. The dialogs live in
// ide/dialogs/config and ide/dialogs/barcode; each adds its row to ConfigureDialogTable().

#include <span>

#include "ide/command_table.h"
#include "settings/project_settings.h"

class QWidget;

namespace zepbc::ide {

class UserInteraction;

struct ConfigureContext {
  QWidget& owner;                 // the frame
  UserInteraction& user;          // runs the dialog (execDialog) and its messages
  settings::ProjectSettings& settings;
};

// Runs one settings dialog modally; true when the settings changed (its OK, or anything that
// took effect before Cancel), so the frame enables Save.
using ConfigureDialogRunner = bool (*)(ConfigureContext& context);

struct ConfigureDialogRow {
  CommandId id;
  ConfigureDialogRunner run;
};

std::span<const ConfigureDialogRow> ConfigureDialogTable();
const ConfigureDialogRow* FindConfigureDialog(CommandId id);

}  // namespace zepbc::ide
