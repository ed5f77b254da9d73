/*
 * A constant table ties each command id to a function that runs its dialog and a predicate that
 * says whether it is enabled. Running and enabling both look the id up in that table, and they
 * treat an unknown id in opposite ways. The predicates read the settings passed in, so accepting
 * another target changes their next answer.
 */
#include "ide/dialogs/config/configure_commands.h"

#include <algorithm>

#include "ide/dialogs/config/com_port_dialog.h"
#include "ide/dialogs/config/dbf_file_dialog.h"
#include "ide/dialogs/config/master_card_dialog.h"
#include "ide/dialogs/config/rfid_dialog.h"
#include "ide/dialogs/config/target_dialog.h"
#include "ide/dialogs/config/transaction_file_dialog.h"

namespace zepbc::ide {
namespace {

template <class Dialog>
bool Run(QWidget* parent, settings::ProjectSettings& settings) {
  Dialog dialog(settings, parent);
  return dialog.exec() == QDialog::Accepted;
}

// The kind is a template argument so that each instantiation keeps the two-parameter signature the
// table's run pointer needs. It must therefore name an object with static storage duration.
template <const ComPortDialogKind& kKind>
bool RunComPort(QWidget* parent, settings::ProjectSettings& settings) {
  ComPortDialog dialog(settings, kKind, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool Always(const settings::ProjectSettings&) { return true; }
// The master card ID belongs to models below code 3; none of them is selectable any more.
bool OldModelsOnly(const settings::ProjectSettings& settings) { return settings.targetTerminal < 3; }
bool CedarOnly(const settings::ProjectSettings& settings) { return settings.targetTerminal == settings::kCedar; }

constexpr ConfigureCommand kCommands[] = {
    {kTargetMachineCommand, &Run<TargetDialog>, &Always},
    {kMasterCardIdCommand, &Run<MasterCardDialog>, &OldModelsOnly},
    {kPrimaryComPortCommand, &RunComPort<kPrimaryPortDialog>, &Always},
    {kSecondaryComPortCommand, &RunComPort<kSecondaryPortDialog>, &Always},
    {kTransactionFilesCommand, &Run<TransactionFileDialog>, &Always},
    {kDbfFilesCommand, &Run<DbfFileDialog>, &Always},
    {kRfidSettingsCommand, &Run<RfidDialog>, &CedarOnly},
};

// Returns the first match, so an id may stand in the table only once.
const ConfigureCommand* Find(int id) {
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [id](const ConfigureCommand& command) { return command.id == id; });
  return found == std::end(kCommands) ? nullptr : found;
}

}  // namespace

std::span<const ConfigureCommand> ConfigureCommands() { return kCommands; }

bool RunConfigureCommand(int id, QWidget* parent, settings::ProjectSettings& settings) {
  const ConfigureCommand* command = Find(id);
  // Only the id is checked here; the enabled predicate is not asked, which leaves that to the
  // caller.
  return command != nullptr && command->run(parent, settings);
}

bool IsConfigureCommandEnabled(int id, const settings::ProjectSettings& settings) {
  const ConfigureCommand* command = Find(id);
  return command == nullptr || command->enabled(settings);
}

}  // namespace zepbc::ide
