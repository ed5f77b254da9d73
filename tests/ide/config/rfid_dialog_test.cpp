// The RFID dialog: two tag masks and three byte numbers.
#include "ide/dialogs/config/rfid_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>

#include "config/dialog_test_helpers.h"
#include "configure/config_images.h"
#include "ide/dialogs/configure_names.h"

namespace zepbc::ide {
namespace {

using settings::ProjectSettings;
using namespace dialog_testing;

// Checks that the RFID dialog shows the stored settings, corrects typed numbers and writes its
// controls back on OK but not on Cancel. The tests start from CedarWithRfid, open the dialog over
// that settings object and drive it by control id through the shared helpers. They then read the
// outcome from the same object, which the dialog updates when OK is clicked.
constexpr int kReadBox1 = 101;
// The ids of the six boxes in a group run on from its base, read 101 to 106 and write 107 to 112,
// so base + bit is the box of that mask bit.
constexpr int kWriteBox1 = 107;
constexpr int kReadStart = 601;
constexpr int kWriteStart = 602;
constexpr int kReadMaxLength = 603;

// Mask 0x05 ticks the first and third read box, 0x20 the sixth write box. The reserved bytes
// differ from each other, so a lost or swapped one would show.
ProjectSettings CedarWithRfid() {
  ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  settings.rfid = {0x05, 0x20, 10, 20, 30, {1, 2, 3}};
  return settings;
}

TEST(RfidDialog, ShowsTheStoredMasksAndNumbers) {
  ProjectSettings settings = CedarWithRfid();
  RfidDialog dialog(settings);
  EXPECT_EQ(dialog.objectName(), "RFIDREADERDLG");
  EXPECT_EQ(dialog.windowTitle(), "RFID Reader");
  const char* readTexts[] = {"ISO 15693", "tagit", "Icode", "ISO 14443A", "SR 176", "ISO 14443B"};
  const char* writeTexts[] = {"ISO 15693", "Tagit", "Icode", "ISO 14443A", "SR 176", "ISO 14443B"};
  for (int bit = 0; bit < 6; ++bit) {
    EXPECT_EQ(Control<QCheckBox>(dialog, kReadBox1 + bit)->text(), readTexts[bit]);
    EXPECT_EQ(Control<QCheckBox>(dialog, kWriteBox1 + bit)->text(), writeTexts[bit]);
    EXPECT_EQ(IsTicked(dialog, kReadBox1 + bit), bit == 0 || bit == 2) << bit;
    EXPECT_EQ(IsTicked(dialog, kWriteBox1 + bit), bit == 5) << bit;
  }
  EXPECT_EQ(TextOf(dialog, kReadStart), "10");
  EXPECT_EQ(TextOf(dialog, kWriteStart), "20");
  EXPECT_EQ(TextOf(dialog, kReadMaxLength), "30");
  EXPECT_EQ(LabelOf(dialog, kReadMaxLength), "Max. Len :");
  // The length is selected from the start, so typing replaces it.
  EXPECT_EQ(Control<QLineEdit>(dialog, kReadMaxLength)->selectedText(), "30");
  dialog.show();  // still selected, and the focus, once the dialog is on screen
  EXPECT_EQ(Control<QLineEdit>(dialog, kReadMaxLength)->selectedText(), "30");
  EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, kReadMaxLength));
  auto* reading = Control<QWidget>(dialog, kReadMaxLength)->parentWidget();
  // Stops here if the parent is no group box, because the title check below uses the cast result.
  ASSERT_NE(qobject_cast<QGroupBox*>(reading), nullptr);
  EXPECT_EQ(qobject_cast<QGroupBox*>(reading)->title(), "RFID Reading");
}

TEST(RfidDialog, CorrectsTypedNumbersAndStoresOnOk) {
  ProjectSettings settings = CedarWithRfid();
  RfidDialog dialog(settings);
  TypeOver(dialog, kReadStart, "300");
  EXPECT_EQ(TextOf(dialog, kReadStart), "255");
  TypeOver(dialog, kWriteStart, "a");
  EXPECT_EQ(TextOf(dialog, kWriteStart), "0");
  TypeOver(dialog, kReadMaxLength, "64");
  Click(dialog, kReadBox1);       // off
  Click(dialog, kReadBox1 + 1);   // on
  Click(dialog, kWriteBox1 + 3);  // on
  ClickOk(dialog);
  // 0x05 without bit 0 and with bit 1 is 0x06; for the write mask, 0x20 with bit 3 added is 0x28.
  EXPECT_EQ(settings.rfid.readTagTypes, 0x06);
  EXPECT_EQ(settings.rfid.writeTagTypes, 0x28);
  EXPECT_EQ(settings.rfid.readStart, 255);
  EXPECT_EQ(settings.rfid.writeStart, 0);
  EXPECT_EQ(settings.rfid.readMaxLength, 64);
  EXPECT_EQ(settings.rfid.reserved, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_TRUE(settings.settingsModified);
}

// OK without a change writes back every stored byte, also bits and values no control shows.
TEST(RfidDialog, OkWithoutChangesKeepsEveryByte) {
  // The six boxes cover bits 0 to 5, so bits 6 and 7 in 0xFF, 0xC0 and 0x40 must survive without a
  // control.
  const settings::RfidSettings patterns[] = {
      {0xFF, 0xC0, 255, 0, 128, {9, 9, 9}},
      {0x40, 0x3F, 1, 254, 0, {0, 0, 0}},
  };
  for (const settings::RfidSettings& stored : patterns) {
    ProjectSettings settings = CedarWithRfid();
    settings.rfid = stored;
    RfidDialog dialog(settings);
    ClickOk(dialog);
    EXPECT_EQ(ToImage(settings.rfid), ToImage(stored));
  }
}

TEST(RfidDialog, CancelStoresNothing) {
  ProjectSettings settings = CedarWithRfid();
  RfidDialog dialog(settings);
  TypeOver(dialog, kReadStart, "99");
  // Had this tick been stored, the write mask would read 0x21.
  Click(dialog, kWriteBox1);
  ClickCancel(dialog);
  EXPECT_EQ(settings.rfid.readStart, 10);
  EXPECT_EQ(settings.rfid.writeTagTypes, 0x20);
  EXPECT_FALSE(settings.settingsModified);
}

}  // namespace
}  // namespace zepbc::ide
