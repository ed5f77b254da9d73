// The Configure menu of the frame: each command runs its dialog, an accepted dialog enables
// Save, and the menu's enabling follows the target chosen through the target dialog.
#include <gtest/gtest.h>

#include <QMenu>

#include "config/dialog_test_helpers.h"
#include "ide/widgets/choice_list.h"
#include "support/ide_fixture.h"

namespace zepbc::ide {
namespace {

using C = CommandId;
using testing::IdeTest;
using ConfigureMenuTest = IdeTest;

// A dialog script that presses one of the dialog's buttons.
testing::ScriptedUser::DialogScript Press(int buttonId) {
  // The id is captured by value because the script runs after Press has returned. The click closes
  // the dialog and sets its result, which the script hands back as the outcome.
  return [buttonId](QDialog& dialog) {
    dialog_testing::Click(dialog, buttonId);
    return dialog.result();
  };
}

TEST_F(ConfigureMenuTest, EachCommandRunsItsDialogAndOkEnablesSave) {
  struct Case {
    C command;
    const char* dialog;
  };
  const Case cases[] = {
      {C::TargetMachine, "TargetDlg"},           {C::MasterCardId, "MasterDlg"},
      {C::PrimaryComPort, "Com1SettingDlg"},     {C::SecondaryComPort, "Com2SettingDlg"},
      {C::TransactionFiles, "TRANSACTIONFILEDLG"}, {C::DbfFiles, "DBFFileSettingDlg"},
      {C::RfidSettings, "RFIDREADERDLG"},
  };
  for (const Case& c : cases) {
    // The OK of the previous pass left the settings modified and Save enabled. Both are cleared
    // here, or the checks after the cancelled dialog would fail from the second command on.
    window->projectSettings().settingsModified = false;
    window->setToolbarButtonEnabled(C::Save, false);
    // Button 2 cancels and button 1, pressed further down, is OK. Cancel goes first so that Save
    // can be seen to stay disabled before OK enables it.
    user.dialogs.push_back(Press(2));
    window->runCommand(c.command);
    ASSERT_FALSE(user.dialogNames.empty());
    EXPECT_EQ(user.dialogNames.back(), c.dialog);
    EXPECT_FALSE(window->isModified()) << c.dialog;
    EXPECT_FALSE(window->isToolbarButtonEnabled(C::Save)) << c.dialog;

    user.dialogs.push_back(Press(1));
    window->runCommand(c.command);
    EXPECT_TRUE(window->isModified()) << c.dialog;
    EXPECT_TRUE(window->isToolbarButtonEnabled(C::Save)) << c.dialog;
  }
}

TEST_F(ConfigureMenuTest, EnablingFollowsTheChosenTarget) {
  QMenu* configure = window->menu(MenuId::Configure);
  ASSERT_NE(configure, nullptr);
  struct Case {
    int listIndex;
    settings::TargetTerminal target;
    bool rfid;
  };
  // Cedar comes first, so the RFID entry is switched on and the later targets have to switch it
  // off again. The list index is the row in the target dialog.
  const Case cases[] = {{2, settings::kCedar, true}, {0, settings::kAlder, false}, {1, settings::kBirch, false}};
  for (const Case& c : cases) {
    // Capturing the case by reference works because runCommand below runs the script within the
    // same pass of the loop.
    user.dialogs.push_back([&c](QDialog& dialog) {
      dialog_testing::Control<ChoiceList>(dialog, 301)->setCurrentIndex(c.listIndex);
      dialog_testing::ClickOk(dialog);
      return dialog.result();
    });
    window->runCommand(C::TargetMachine);
    ASSERT_EQ(window->projectSettings().targetTerminal, c.target);
    emit configure->aboutToShow();  // as when the menu opens
    EXPECT_EQ(window->menuAction(C::RfidSettings)->isEnabled(), c.rfid) << int{c.target};
    // None of the three targets the dialog is asked for here has a master card ID, so this entry
    // is disabled in each case.
    EXPECT_FALSE(window->menuAction(C::MasterCardId)->isEnabled()) << int{c.target};
    for (C always : {C::TargetMachine, C::PrimaryComPort, C::SecondaryComPort, C::TransactionFiles, C::DbfFiles}) {
      EXPECT_TRUE(window->menuAction(always)->isEnabled()) << static_cast<int>(always);
    }
  }
}

}  // namespace
}  // namespace zepbc::ide
