#pragma once

// The barcode settings dialog (BARCODEDLG): the reader type, the grid of symbology enables
// with their "Config.." buttons, Reset, the scanner settings and the 2D option dialogs.
// Reader type changes, Reset and the OK of every dialog opened from here take effect at
// once (Cancel keeps them); the grid's check states reach the block only with OK.

#include <QDialog>
#include <array>

#include "ide/configure_commands.h"
#include "configure/barcode_grid.h"
#include "ide/dialogs/configure_names.h"
#include "settings/project_settings.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zepbc::ide {

class UserInteraction;

class BarcodeDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialogs opened from here run through `user`, like the frame's own.
  BarcodeDialog(settings::ProjectSettings& settings, UserInteraction& user, QWidget* parent);

  void accept() override;

 signals:
  // SettingsModified was set: the frame enables its Save button.
  void settingsModified();

 private:
  void buildReaderType();
  void buildGrid();
  void fillReaderTypes();
  void reload();
  void showGrid();
  void markModified();

  void readerTypePicked(int item);
  void resetClicked();
  void slotClicked(int slot);
  void configClicked(int slot);
  void scannerClicked();
  bool runParameterDialog(const DialogTemplate& dialogTemplate);

  settings::ProjectSettings& settings_;
  UserInteraction& user_;
  BarcodeGrid grid_;
  QComboBox* readerTypes_ = nullptr;
  QPushButton* scanner_ = nullptr;
  std::array<QCheckBox*, kSlotCount> checks_{};
  std::array<QPushButton*, kSlotCount> configs_{};
  std::array<QPushButton*, std::size(kOptionButtons)> options_{};
};

// The Configure menu's "&Barcode Settings..." (command 4130): runs BARCODEDLG over the frame;
// true when anything took effect, also when the dialog was then cancelled.
bool RunBarcodeSettingsDialog(ConfigureContext& context);

}  // namespace zepbc::ide
