/*
 * The dialog edits the DBF file records in the settings directly, one file at a time. Choosing a
 * file loads its record through showFile(), and each number change is written back at once by
 * storeField(), so switching files loses nothing and reject() has to restore the copies made at
 * construction. The target terminal decides whether the dbf8 or the dbf17 records are in use; both
 * pass through one byte image, so the field code is the same for either. The two check boxes work
 * differently: their state reaches the settings only in accept(), with the SD bits kept in
 * dbfSdMask_ until then.
 */
#include "ide/dialogs/config/dbf_file_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "configure/config_dialogs.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/widgets/latin_text.h"

namespace zepbc::ide {
namespace {

using namespace dbf_dialog;

// The record of `file` in the form in use as its byte image, and back.
std::array<std::uint8_t, Dbf17Image{}.size()> RecordImage(const settings::ProjectSettings& settings, bool longRecords,
                                                          int file) {
  // The image has the size of a dbf17 record and starts zeroed, so a dbf8 record copied to its
  // front leaves only zeros behind it.
  std::array<std::uint8_t, Dbf17Image{}.size()> image{};
  if (longRecords) {
    const Dbf17Image record = ToImage(settings.dbf17[file]);
    std::copy(record.begin(), record.end(), image.begin());
  } else {
    const Dbf8Image record = ToImage(settings.dbf8[file]);
    std::copy(record.begin(), record.end(), image.begin());
  }
  return image;
}

void StoreRecordImage(base::ConstBytes image, bool longRecords, int file, settings::ProjectSettings& settings) {
  if (longRecords) {
    FromImage(image, settings.dbf17[file]);
  } else {
    FromImage(image, settings.dbf8[file]);
  }
}

}  // namespace


// The saved copies are made in the initialiser list, before PackDbfSdMask in the body can clear SD
// bits in the records, so a cancel brings those bits back as well.
DbfFileDialog::DbfFileDialog(settings::ProjectSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      longRecords_(settings::UsesLongRecords(settings.targetTerminal)),
      hasSdCard_(settings::TerminalModelOf(settings.targetTerminal).hasSdCard),
      maxKeys_(static_cast<unsigned>(settings::MaxIndexFiles(settings.targetTerminal))),
      fields_(DbfFieldsFor(settings.targetTerminal)),
      savedDbf8_(settings.dbf8),
      savedDbf17_(settings.dbf17),
      savedTransactionSdMask_(settings.transactionFiles.transactionSdMask),
      fileList_(new ChoiceList(this)),
      recordControls_(fields_, this),
      sdBox_(CreateCheckBox(kSdBox, kSdBoxText, this)),
      shareBox_(CreateCheckBox(kShareBox, kShareBoxText, this)) {
  setObjectName(LatinText(kDbfFileDialogName.objectName));
  setWindowTitle(LatinText(kDbfFileDialogName.title));
  fileList_->setObjectName(ControlName(kFileList));
  for (int file = 0; file < static_cast<int>(settings::kDbfFileCount); ++file) {
    fileList_->addItem(LatinText(kFileTexts[file]), file);
  }
  // The list is not connected yet, so this selection does not reach showFile(); the explicit call
  // below does that once the SD mask is ready.
  fileList_->showValue(0);

  for (std::size_t i = 0; i < keyEdits_.size(); ++i) {
    const int id = kFirstKeyEdit + static_cast<int>(i);
    keyEdits_[i] = recordControls_.control<NumberEdit>(id);
    if (keyEdits_[i] == nullptr) {  // keys the form has no place for: shown, never enabled
      keyEdits_[i] = new NumberEdit(kMaxRecordBytes, kDigits, this);
      keyEdits_[i]->setObjectName(ControlName(id));
    }
  }
  // Each lambda keeps a reference to its entry in fields_, so the entries must stay where they are
  // while the dialog lives.
  for (const ControlBinding& field : fields_) {
    connect(recordControls_.control<NumberEdit>(field.id), &NumberEdit::numberChanged, this,
            [this, &field](unsigned value) { storeField(field, value); });
  }
  connect(recordControls_.control<NumberEdit>(kRecordLength), &NumberEdit::numberChanged, this,
          &DbfFileDialog::recordLengthChanged);
  connect(recordControls_.control<NumberEdit>(kIndexCount), &NumberEdit::numberChanged, this,
          &DbfFileDialog::enableKeyRows);
  connect(fileList_, &QComboBox::currentIndexChanged, this, &DbfFileDialog::showFile);
  // Flipping works because showFile() sets the box from the same bit and clicked ignores that
  // programmatic change. For file 2 the bit is 4, so a mask of 1 becomes 5 and a second click
  // makes it 1 again.
  connect(sdBox_, &QCheckBox::clicked, this, [this] { dbfSdMask_ ^= static_cast<std::uint8_t>(1u << file_); });

  sdBox_->setEnabled(hasSdCard_);
  dbfSdMask_ = settings::PackDbfSdMask(settings_);  // Alder/Birch: also clears the SD bits in the records
  // The flag is inverted: 0 means ticked, and accept() writes it back the same way.
  shareBox_->setChecked(settings_.barcode.FileSpaceFlag() == 0);
  showFile(0);
  layOut();
}

void DbfFileDialog::layOut() {
  auto* grid = new QGridLayout;
  auto* fileLabel = new QLabel(LatinText(kFileListLabel), this);
  fileLabel->setBuddy(fileList_);
  grid->addWidget(fileLabel, 0, 0);
  grid->addWidget(fileList_, 0, 1);
  grid->addWidget(recordControls_.labelFor(kRecordLength), 1, 0);
  grid->addWidget(recordControls_.control(kRecordLength), 1, 1);
  grid->addWidget(recordControls_.labelFor(kIndexCount), 2, 0);
  grid->addWidget(recordControls_.control(kIndexCount), 2, 1);
  grid->addWidget(new QLabel(LatinText(kKeyOffsetHeading), this), 3, 1);
  grid->addWidget(new QLabel(LatinText(kKeyLengthHeading), this), 3, 2);
  for (std::size_t row = 0; row < kKeyRows; ++row) {
    const int line = 4 + static_cast<int>(row);
    grid->addWidget(new QLabel(LatinText(kKeyRowLabel) + QString::number(row + 1), this), line, 0);
    grid->addWidget(keyEdit(row, 0), line, 1);
    grid->addWidget(keyEdit(row, 1), line, 2);
  }
  auto* dialogLayout = new QVBoxLayout(this);
  dialogLayout->addLayout(grid);
  dialogLayout->addWidget(sdBox_);
  dialogLayout->addWidget(shareBox_);
  dialogLayout->addWidget(CreateOkCancel(this));
}

// Offsets and lengths alternate in keyEdits_, part 0 being the offset: the length of the third key
// (row 2) is entry 5.
NumberEdit* DbfFileDialog::keyEdit(std::size_t row, std::size_t part) const { return keyEdits_[2 * row + part]; }

void DbfFileDialog::showFile(int file) {
  if (file < 0) return;  // the list never loses its selection; nothing to show
  // storeField() writes to the record of file_, so it must name the new file before the user can
  // edit what is loaded here.
  file_ = file;
  const auto image = RecordImage(settings_, longRecords_, file_);
  recordControls_.load(image);  // shows the stored values as they are, storing nothing
  // The first two entries of fields_ are taken to be the record length and the key count, so the
  // field table must keep that order.
  const bool used = ReadField(image, fields_[0]) != 0;
  const unsigned count = ReadField(image, fields_[1]);
  recordControls_.control(kIndexCount)->setEnabled(used);
  enableKeyRows(used ? count : 0);
  if (hasSdCard_) sdBox_->setChecked((dbfSdMask_ >> file_) & 1u);
}

// The whole record is read, changed in one field and stored again, which leaves its other fields
// as they were.
void DbfFileDialog::storeField(const ControlBinding& field, unsigned value) {
  auto image = RecordImage(settings_, longRecords_, file_);
  WriteField(image, field, value);
  StoreRecordImage(image, longRecords_, file_, settings_);
}

// A length of 0 disables the count and the keys but keeps their numbers. Typing a length again
// brings back the rows for the count still shown.
void DbfFileDialog::recordLengthChanged(unsigned length) {
  auto* count = recordControls_.control<NumberEdit>(kIndexCount);
  count->setEnabled(length != 0);
  enableKeyRows(length != 0 ? count->number() : 0);
}

// One rule for every count shown, stored or typed: capped at the form's N, and none for a
// count above 5.
void DbfFileDialog::enableKeyRows(unsigned count) {
  // With maxKeys_ 3, a count of 2 enables two rows and 4 enables three, while 6 enables none. The
  // count itself is not changed here.
  const unsigned enabled = count > kMaxShownCount ? 0 : std::min(count, maxKeys_);
  for (std::size_t row = 0; row < kKeyRows; ++row) {
    keyEdit(row, 0)->setEnabled(row < enabled);
    keyEdit(row, 1)->setEnabled(row < enabled);
  }
}

void DbfFileDialog::accept() {
  settings::NormalizeDbfKeys(settings_);  // on the plain counts: the SD bits are in dbfSdMask_
  settings::UnpackDbfSdMask(settings_, dbfSdMask_);
  settings_.barcode.SetFileSpaceFlag(shareBox_->isChecked() ? 0 : 1);
  // OK marks the settings as modified even if no value was changed.
  settings_.settingsModified = true;
  QDialog::accept();
}

// The share flag and the modified mark need no restoring, since only accept() sets them.
void DbfFileDialog::reject() {
  settings_.dbf8 = savedDbf8_;
  settings_.dbf17 = savedDbf17_;
  settings_.transactionFiles.transactionSdMask = savedTransactionSdMask_;
  QDialog::reject();
}

}  // namespace zepbc::ide
