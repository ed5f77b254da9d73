#pragma once

// "Com1SettingDlg" and "Com2SettingDlg": the four list indexes of one of the terminal's COM
// ports, bound to the port's stored bytes.

#include <QDialog>
#include <string_view>

#include "configure/config_dialogs.h"
#include "ide/widgets/bound_controls.h"
#include "settings/project_settings.h"

namespace zepbc::ide {

// Which port a COM port dialog edits.
struct TerminalComPortDialogKind {
  configure::DialogName name;
  settings::ComPortSettings settings::ProjectSettings::* port;
};
inline constexpr TerminalComPortDialogKind kPrimaryPortDialog{configure::kPrimaryPortDialogName,
                                                              &settings::ProjectSettings::primaryPort};
inline constexpr TerminalComPortDialogKind kSecondaryPortDialog{configure::kSecondaryPortDialogName,
                                                                &settings::ProjectSettings::secondaryPort};

class TerminalComPortDialog : public QDialog {
  Q_OBJECT

 public:
  TerminalComPortDialog(settings::ProjectSettings& settings, const TerminalComPortDialogKind& kind,
                        QWidget* parent = nullptr);

  void accept() override;

 private:
  settings::ProjectSettings& settings_;
  settings::ComPortSettings& port_;
  BoundControls controls_;
};

}  // namespace zepbc::ide
