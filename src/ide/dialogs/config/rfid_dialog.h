#pragma once

// "RFIDREADERDLG": the tag types, start bytes and maximum length of the RFID reader (Cedar),
// bound to the stored RfidSettings bytes.

#include <QDialog>
#include <span>

#include "ide/widgets/bound_controls.h"
#include "settings/project_settings.h"

namespace zepbc::ide {


class RfidDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RfidDialog(settings::ProjectSettings& settings, QWidget* parent = nullptr);

  void accept() override;

 private:
  settings::ProjectSettings& settings_;
  BoundControls controls_;
};

}  // namespace zepbc::ide
