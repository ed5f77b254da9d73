#include "ide/dialogs/config/transaction_file_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "configure/config_dialogs.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {
namespace {

using namespace transaction_dialog;
constexpr const auto& kFields = kTransactionFileFields;

constexpr const char* kHeadings[] = {"File No.", "Use fixed data length", "Data length", "File location"};

}  // namespace


TransactionFileDialog::TransactionFileDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), controls_(kFields, this) {
  setObjectName(LatinText(kTransactionFileDialogName.objectName));
  setWindowTitle(LatinText(kTransactionFileDialogName.title));
  controls_.load(ReadTransactionImage(settings_));

  auto* grid = new QGridLayout;
  for (int column = 0; column < 4; ++column) {
    grid->addWidget(new QLabel(QString::fromLatin1(kHeadings[column]), this), 0, column);
  }
  const bool hasSdCard = settings::TerminalModelOf(settings_.targetTerminal).hasSdCard;
  for (int i = 0; i < kFiles; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("#%1 :").arg(i + 1), this), i + 1, 0);
    grid->addWidget(controls_.control(kFirstLengthBox + i), i + 1, 1);
    grid->addWidget(controls_.control(kFirstLengthEdit + i), i + 1, 2);
    grid->addWidget(controls_.control(kFirstSdBox + i), i + 1, 3);
    controls_.control(kFirstSdBox + i)->setEnabled(hasSdCard);
  }
  auto* dialogLayout = new QVBoxLayout(this);
  dialogLayout->addLayout(grid);
  dialogLayout->addWidget(controls_.control(kShareBox));
  dialogLayout->addWidget(CreateOkCancel(this));
}

void TransactionFileDialog::accept() {
  TransactionImage image = ReadTransactionImage(settings_);
  controls_.store(image);
  WriteTransactionImage(image, settings_);
  settings_.settingsModified = true;
  QDialog::accept();
}

}  // namespace zepbc::ide
