/*
 * Each Configure command becomes one modal dialog run through a shared template. The dialog is
 * built on the stack over the context's settings, shown through the context's user interaction,
 * and its result is reduced to accepted or not. The two COM port commands share a dialog class and
 * differ only in the kind they pass along.
 */
#include "ide/dialogs/config/config_dialog_runners.h"

#include "ide/dialogs/config/dbf_file_dialog.h"
#include "ide/dialogs/config/master_card_dialog.h"
#include "ide/dialogs/config/rfid_dialog.h"
#include "ide/dialogs/config/target_dialog.h"
#include "ide/dialogs/config/terminal_com_port_dialog.h"
#include "ide/dialogs/config/transaction_file_dialog.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {
namespace {

// The dialog is built on the settings (and whatever else it needs) and owned by the frame.
template <class Dialog, class... Extra>
bool Run(ConfigureContext& context, const Extra&... extra) {
  // Extra arguments land between the settings and the parent, so a dialog run this way must take
  // its constructor parameters in that order.
  Dialog dialog(context.settings, extra..., &context.owner);
  return context.user.execDialog(dialog) == QDialog::Accepted;
}

}  // namespace

bool RunTargetDialog(ConfigureContext& context) { return Run<TargetDialog>(context); }
bool RunMasterCardDialog(ConfigureContext& context) { return Run<MasterCardDialog>(context); }
bool RunPrimaryComPortDialog(ConfigureContext& context) {
  return Run<TerminalComPortDialog>(context, kPrimaryPortDialog);
}
bool RunSecondaryComPortDialog(ConfigureContext& context) {
  return Run<TerminalComPortDialog>(context, kSecondaryPortDialog);
}
bool RunTransactionFileDialog(ConfigureContext& context) { return Run<TransactionFileDialog>(context); }
bool RunDbfFileDialog(ConfigureContext& context) { return Run<DbfFileDialog>(context); }
bool RunRfidDialog(ConfigureContext& context) { return Run<RfidDialog>(context); }

}  // namespace zepbc::ide
