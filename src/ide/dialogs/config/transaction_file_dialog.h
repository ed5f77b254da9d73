#pragma once

// "TRANSACTIONFILEDLG": the fixed data length and SD card choice of the six transaction
// files, and whether the program shares the terminal's file space.

#include <QDialog>
#include <span>

#include "ide/widgets/bound_controls.h"
#include "settings/project_settings.h"

namespace zepbc::ide {


class TransactionFileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TransactionFileDialog(settings::ProjectSettings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  settings::ProjectSettings& settings_;
  BoundControls controls_;
};

}  // namespace zepbc::ide
