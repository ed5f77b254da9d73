/*
 * Builds one row of controls per transaction file, plus one shared check box, from a table
 * computed at compile time. The table ties control ids to places in a working image, which is read
 * from the settings on opening and written back on OK. The constructor finds the controls again by
 * the same id arithmetic, so the table and the grid must change together.
 */
#include "ide/dialogs/config/transaction_file_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "configure/config_images.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"

namespace zepbc::ide {
namespace {

namespace layout = transaction_image;
constexpr int kFiles = static_cast<int>(settings::kTransactionFileCount);
constexpr int kFirstLengthBox = 101;
constexpr int kFirstLengthEdit = 401;
// The ids run on from one block to the next: with six files the length boxes are 101 to 106, the
// SD boxes 107 to 112 and the share box 113, while the edits are 401 to 406.
constexpr int kFirstSdBox = kFirstLengthBox + kFiles;
constexpr int kShareBox = kFirstSdBox + kFiles;
// A length edit takes any three digits while typed; OK stores what is above 255 as 255.
constexpr unsigned kAnyThreeDigits = 999;

constexpr auto kFields = [] {
  // Six files give 13 rows: 0 to 5 for the lengths, 6 to 11 for the SD boxes and 12 for the share
  // box.
  std::array<ControlBinding, 2 * kFiles + 1> rows{};
  for (int i = 0; i < kFiles; ++i) {
    const auto file = static_cast<std::uint8_t>(i);
    rows[file] = CheckedNumberField(kFirstLengthBox + i, kFirstLengthEdit + i, "Fix data length (1..255)",
                                    static_cast<std::uint8_t>(layout::kLengths + file), kAnyThreeDigits, 3);
    // The SD boxes share one offset, kSdMask, and are told apart by the file index.
    rows[kFiles + file] = CheckBoxField(kFirstSdBox + i, "SD Card", layout::kSdMask, file);
  }
  rows.back() = ClearedCheckBoxField(kShareBox, "Share file space with other applications",
                                     layout::kFileSpaceFlag, 0, 8);
  return rows;
}();
static_assert(FieldsFit(kFields, layout::kSize));

constexpr const char* kHeadings[] = {"File No.", "Use fixed data length", "Data length", "File location"};

}  // namespace

std::span<const ControlBinding> TransactionFileFields() { return kFields; }

TransactionFileDialog::TransactionFileDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), controls_(kFields, this) {
  setObjectName(QStringLiteral("TRANSACTIONFILEDLG"));
  setWindowTitle(QStringLiteral("Configure Transaction Files"));
  controls_.load(ReadTransactionImage(settings_));

  auto* grid = new QGridLayout;
  for (int column = 0; column < 4; ++column) {
    grid->addWidget(new QLabel(QString::fromLatin1(kHeadings[column]), this), 0, column);
  }
  // On a model without an SD card the boxes stay in the grid but cannot be changed.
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
