// The Configure commands: their menu enabling per target, and running a dialog modally
// through the command table as the frame does.
#include "ide/dialogs/config/configure_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "config/dialog_test_helpers.h"

namespace zepbc::ide {
namespace {

using settings::ProjectSettings;

// Two of the commands depend on the target and the other five are enabled for each target tried,
// which makes the 7 entries expected of the table at the end.
TEST(ConfigureCommands, MenuEnablingFollowsTheTarget) {
  struct Case {
    settings::TargetTerminal target;
    bool masterCardId;
    bool rfid;
  };
  const Case cases[] = {
      {settings::kAlder, false, false},
      {settings::kBirch, false, false},
      {settings::kCedar, false, true},
      {2, true, false},  // only the old models below code 3 had a master card ID
  };
  for (const Case& c : cases) {
    ProjectSettings settings;
    settings.targetTerminal = c.target;
    EXPECT_EQ(IsConfigureCommandEnabled(kMasterCardIdCommand, settings), c.masterCardId) << int{c.target};
    EXPECT_EQ(IsConfigureCommandEnabled(kRfidSettingsCommand, settings), c.rfid) << int{c.target};
    for (int always : {kTargetMachineCommand, kPrimaryComPortCommand, kSecondaryComPortCommand,
                       kTransactionFilesCommand, kDbfFilesCommand}) {
      EXPECT_TRUE(IsConfigureCommandEnabled(always, settings)) << always;
    }
  }
  EXPECT_EQ(ConfigureCommands().size(), 7u);
}

// Each dialog is run twice on the same settings, first cancelled and then accepted. The order
// matters: OK sets the modified flag, which would spoil the check after Cancel.
TEST(ConfigureCommands, RunReportsWhetherTheDialogWasAccepted) {
  struct Case {
    int command;
    const char* dialog;
  };
  const Case cases[] = {
      {kTargetMachineCommand, "TargetDlg"},          {kMasterCardIdCommand, "MasterDlg"},
      {kPrimaryComPortCommand, "Com1SettingDlg"},     {kSecondaryComPortCommand, "Com2SettingDlg"},
      {kTransactionFilesCommand, "TRANSACTIONFILEDLG"}, {kDbfFilesCommand, "DBFFileSettingDlg"},
      {kRfidSettingsCommand, "RFIDREADERDLG"},
  };
  for (const Case& c : cases) {
    ProjectSettings settings;
    // Cedar disables the master card command in the menu, yet its dialog runs below. Running a
    // command does not consult the enabling, so callers that care must ask for it themselves.
    settings.targetTerminal = settings::kCedar;
    QString shown;
    // RunConfigureCommand blocks until the dialog closes, so the click is scheduled beforehand.
    // The zero timer fires once the dialog's own event loop is running, when it is the active
    // modal widget.
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      shown = dialog->objectName();
      testing::ClickCancel(*dialog);
    });
    EXPECT_FALSE(RunConfigureCommand(c.command, nullptr, settings)) << c.dialog;
    EXPECT_EQ(shown, c.dialog);
    EXPECT_FALSE(settings.settingsModified) << c.dialog;

    QTimer::singleShot(0, [] { testing::ClickOk(*QApplication::activeModalWidget()); });
    EXPECT_TRUE(RunConfigureCommand(c.command, nullptr, settings)) << c.dialog;
    EXPECT_TRUE(settings.settingsModified) << c.dialog;
  }
  ProjectSettings settings;
  // No timer is set for this call, so it must return false without opening anything; a dialog
  // would wait here for a click that never comes.
  EXPECT_FALSE(RunConfigureCommand(4130, nullptr, settings));  // the barcode dialog is not in this table
}

}  // namespace
}  // namespace zepbc::ide
