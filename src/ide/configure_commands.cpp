/*
 * Turns a Configure command into the function that runs its dialog, by a linear search through one
 * constant table. A command without a row gives null, so a caller tests the result before using
 * its run pointer.
 */
#include "ide/configure_commands.h"

#include <algorithm>

#include "ide/dialogs/barcode/barcode_dialog.h"
#include "ide/dialogs/config/config_dialog_runners.h"

namespace zepbc::ide {

namespace {

// The dialog branches add their rows here.
constexpr ConfigureDialogRow kConfigureDialogs[] = {
    {CommandId::TargetMachine, &RunTargetDialog},
    {CommandId::MasterCardId, &RunMasterCardDialog},
    {CommandId::PrimaryComPort, &RunPrimaryComPortDialog},
    {CommandId::SecondaryComPort, &RunSecondaryComPortDialog},
    {CommandId::TransactionFiles, &RunTransactionFileDialog},
    {CommandId::DbfFiles, &RunDbfFileDialog},
    {CommandId::RfidSettings, &RunRfidDialog},
    {CommandId::BarcodeSettings, &RunBarcodeSettingsDialog},
};

}  // namespace

std::span<const ConfigureDialogRow> ConfigureDialogTable() { return kConfigureDialogs; }

const ConfigureDialogRow* FindConfigureDialog(CommandId id) {
  const std::span<const ConfigureDialogRow> rows = ConfigureDialogTable();
  const auto row = std::find_if(rows.begin(), rows.end(), [id](const ConfigureDialogRow& r) { return r.id == id; });
  // The address is that of an element of the constant table, not of a copy, so it stays valid for
  // the rest of the run.
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace zepbc::ide
