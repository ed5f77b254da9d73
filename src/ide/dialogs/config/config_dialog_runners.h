#pragma once

// How the frame runs each configuration dialog: one runner per Configure command, in the
// shape of the frame's configure table (ide/configure_commands.h). A runner shows its dialog
// modally through the context's UserInteraction and returns true when it was accepted; the
// dialog has then marked the settings modified, and the frame enables Save.

#include "ide/configure_commands.h"

namespace zepbc::ide {

bool RunTargetDialog(ConfigureContext& context);
bool RunMasterCardDialog(ConfigureContext& context);
bool RunPrimaryComPortDialog(ConfigureContext& context);
bool RunSecondaryComPortDialog(ConfigureContext& context);
bool RunTransactionFileDialog(ConfigureContext& context);
bool RunDbfFileDialog(ConfigureContext& context);
bool RunRfidDialog(ConfigureContext& context);

}  // namespace zepbc::ide
