// Pictures of the configuration dialogs, written into the build directory for
// review (screenshots/*.png); the test checks they were rendered and written.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>

#include "ide/dialogs/config/dbf_file_dialog.h"
#include "ide/dialogs/config/master_card_dialog.h"
#include "ide/dialogs/config/rfid_dialog.h"
#include "ide/dialogs/config/target_dialog.h"
#include "ide/dialogs/config/terminal_com_port_dialog.h"
#include "ide/dialogs/config/transaction_file_dialog.h"

namespace zepbc::ide {
namespace {

// Renders configuration dialogs from sample settings and saves them as PNG files. The tests fill a
// ProjectSettings, construct a dialog over it and pass it to Save, which sizes, grabs and writes
// it. Settings must be in place before the dialog is constructed, since it is pictured as built.
void Save(QDialog& dialog, const char* fileName) {
  dialog.adjustSize();
  const QPixmap picture = dialog.grab();
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 100);
  // The macro must be a string literal, as it is joined to the folder name at compile time.
  const QDir directory(QStringLiteral(ZEPBC_BINARY_DIR "/screenshots"));
  // The path "." creates the directory itself, and also succeeds if it already exists.
  ASSERT_TRUE(directory.mkpath(QStringLiteral(".")));
  EXPECT_TRUE(picture.save(directory.filePath(QString::fromLatin1(fileName)), "PNG")) << fileName;
}

TEST(Screenshots, TransactionAndDbfDialogs) {
  settings::ProjectSettings settings;  // Birch
  settings.transactionFiles.fixedLengths = {32, 0, 0, 128, 0, 0};
  // 0x09 sets bits 0 and 3, the same rows that have the lengths 32 and 128.
  settings.transactionFiles.transactionSdMask = 0x09;
  TransactionFileDialog transactions(settings);
  Save(transactions, "transaction_file_dialog.png");

  settings.dbf8[0] = {64, 0x82, {{{1, 10}, {11, 8}, {}}}};
  DbfFileDialog dbf(settings);
  Save(dbf, "dbf_file_dialog.png");
  dbf.reject();
}

TEST(Screenshots, TheOtherConfigurationDialogs) {
  settings::ProjectSettings settings;
  settings.targetTerminal = settings::kCedar;
  settings.rfid = {0x05, 0x01, 0, 0, 32, {}};
  TargetDialog target(settings);
  Save(target, "target_dialog.png");
  MasterCardDialog master(settings);
  Save(master, "master_card_dialog.png");
  TerminalComPortDialog port(settings, kPrimaryPortDialog);
  Save(port, "primary_com_port_dialog.png");
  RfidDialog rfid(settings);
  Save(rfid, "rfid_dialog.png");
}

}  // namespace
}  // namespace zepbc::ide
