#pragma once

// "DBFFileSettingDlg": record length, index files and index keys of the five DBF files, in
// the record form the target uses. Edits are checked and stored into the current file's
// record as they are typed; Cancel puts the records back as they were on opening.

#include <QCheckBox>
#include <QDialog>
#include <array>
#include <cstdint>
#include <span>

#include "ide/widgets/bound_controls.h"
#include "ide/widgets/choice_list.h"
#include "ide/widgets/number_edit.h"
#include "settings/project_settings.h"

namespace zepbc::ide {


class DbfFileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DbfFileDialog(settings::ProjectSettings& settings, QWidget* parent = nullptr);

  void accept() override;
  void reject() override;

 private:
  static constexpr std::size_t kKeyRows = settings::DbfLayout17::kMaxKeys;

  void showFile(int file);
  void storeField(const ControlBinding& field, unsigned value);
  void recordLengthChanged(unsigned length);
  void enableKeyRows(unsigned count);
  NumberEdit* keyEdit(std::size_t row, std::size_t part) const;
  void layOut();

  settings::ProjectSettings& settings_;
  const bool longRecords_;
  const bool hasSdCard_;    // Birch and Cedar
  const unsigned maxKeys_;  // N: the most index files a record of the form holds
  const std::span<const ControlBinding> fields_;
  // What Cancel puts back.
  const std::array<settings::DbfLayout8, settings::kDbfFileCount> savedDbf8_;
  const std::array<settings::DbfLayout17, settings::kDbfFileCount> savedDbf17_;
  const std::uint8_t savedTransactionSdMask_;
  std::uint8_t dbfSdMask_ = 0;  // DbfSdMask while the dialog is open
  int file_ = 0;                // the file shown, 0-4

  ChoiceList* fileList_;
  BoundControls recordControls_;
  std::array<NumberEdit*, 2 * kKeyRows> keyEdits_{};  // offset and length per index file
  QCheckBox* sdBox_;
  QCheckBox* shareBox_;
};

}  // namespace zepbc::ide
