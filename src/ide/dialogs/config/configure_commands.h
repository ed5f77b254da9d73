#pragma once

// The Configure menu's settings dialogs as one table: command id, how to run the dialog and
// when the menu item is enabled. The frame runs a command with RunConfigureCommand and, when
// it returns true (the dialog was accepted and the settings are marked modified), enables
// its Save button.

#include <QWidget>
#include <span>

#include "settings/project_settings.h"

namespace zepbc::ide {

inline constexpr int kTargetMachineCommand = 4005;
inline constexpr int kMasterCardIdCommand = 4010;
inline constexpr int kPrimaryComPortCommand = 4100;
inline constexpr int kSecondaryComPortCommand = 4110;
inline constexpr int kDbfFilesCommand = 4120;
inline constexpr int kTransactionFilesCommand = 4140;
inline constexpr int kRfidSettingsCommand = 40001;

struct ConfigureCommand {
  int id;
  bool (*run)(QWidget* parent, settings::ProjectSettings& settings);  // true: accepted
  bool (*enabled)(const settings::ProjectSettings& settings);         // asked whenever the menu opens
};

std::span<const ConfigureCommand> ConfigureCommands();

// Runs the dialog of a Configure command modally; false when it was cancelled or the id is
// not one of the table's.
bool RunConfigureCommand(int id, QWidget* parent, settings::ProjectSettings& settings);
// The menu enabling: the master card ID only below target code 3 (no selectable model), the
// RFID settings only for Cedar, the rest always; ids not in the table are left to their owners
// and count as enabled.
bool IsConfigureCommandEnabled(int id, const settings::ProjectSettings& settings);

}  // namespace zepbc::ide
