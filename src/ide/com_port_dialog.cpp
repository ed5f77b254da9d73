/*
 * Shows a download's serial settings in a form and writes the choices back into the caller's
 * DownloadPortSettings. The constructor fills the widgets from the settings and accept() copies
 * them back, so the settings, and the vector of other ports when one is given, must outlive the
 * dialog. Closing without accept() leaves those values as they were, except the IR flag, which its
 * check box has already written.
 */
#include "ide/com_port_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "download/port_descriptions.h"
#include "ide/port_picker.h"
#include "ide/widgets/dialog_buttons.h"
#include "ide/qt_text.h"
#include "ide/widgets/index_list.h"

namespace zepbc::ide {

namespace {

// Keeps a list's stored index when the user picked nothing.
int PickedIndex(const QComboBox* list, int stored) {
  // A QComboBox without a current item reports -1. With 3 stored, -1 keeps the 3, while picking
  // the first entry gives 0 and is stored as a real choice.
  return list->currentIndex() >= 0 ? list->currentIndex() : stored;
}

}  // namespace

QStringList SerialDeviceNames() {
  QStringList entries;
  for (const download::SerialDeviceInfo& device : download::DescribeSerialDevices()) {
    entries << QString::fromStdString(download::PortFieldEntry(device));
  }
  return entries;
}

ComPortDialog::ComPortDialog(download::DownloadPortSettings& settings, QStringList devices, QWidget* owner,
                             std::vector<std::string>* otherPorts)
    : QDialog(owner), settings_(settings), otherPortsChosen_(otherPorts) {
  setObjectName("ComPropertiesDlg");
  setWindowTitle("COM Port Properties");

  port_ = new QComboBox(this);
  port_->setObjectName("portField");
  port_->setEditable(true);
  port_->setInsertPolicy(QComboBox::NoInsert);
  port_->addItems(devices);
  if (otherPorts != nullptr) otherPorts_ = new PortPicker(devices, *otherPorts, this);
  // Must follow addItems(), which makes the first device current in a box that was empty and puts
  // its text in the field, replacing a stored device set earlier.
  port_->setEditText(QString::fromStdString(settings.device));
  port_->setMinimumContentsLength(14);

  std::vector<std::string_view> rates;
  for (const download::DownloadRate& rate : download::kDownloadRates) rates.push_back(rate.label);
  baud_ = MakeIndexList(this, "baudList", rates, settings.baudIndex);
  dataBits_ = MakeIndexList(this, "dataBitsList", download::kDataBitsLabels, settings.dataBitsIndex);
  parity_ = MakeIndexList(this, "parityList", download::kParityLabels, settings.parityIndex);
  flowControl_ = MakeIndexList(this, "flowControlList", download::kFlowControlLabels, settings.flowControlIndex);

  ir_ = new QCheckBox(" Via Serial IR Transceiver", this);
  ir_->setObjectName("irBox");
  ir_->setChecked(settings.viaIrTransceiver);
  connect(ir_, &QCheckBox::toggled, this, [this](bool on) { settings_.viaIrTransceiver = on; });

  auto* form = new QFormLayout;
  form->addRow("&COM port :", port_);
  form->addRow("&Baud rate :", baud_);
  form->addRow("&Data bits :", dataBits_);
  form->addRow("&Parity :", parity_);
  form->addRow("&Flow control :", flowControl_);
  form->addRow(ir_);
  QDialogButtonBox* buttons = CreateOkCancel(this);
  auto* fields = new QHBoxLayout;
  fields->addLayout(form);
  if (otherPorts_ != nullptr) fields->addWidget(otherPorts_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
}

void ComPortDialog::accept() {
  // The field can hold a whole list entry, description included, so its text is reduced to the
  // device before it is stored.
  settings_.device = download::DeviceOfPortField(port_->currentText().toStdString());
  settings_.baudIndex = PickedIndex(baud_, settings_.baudIndex);
  settings_.dataBitsIndex = PickedIndex(dataBits_, settings_.dataBitsIndex);
  settings_.parityIndex = PickedIndex(parity_, settings_.parityIndex);
  settings_.flowControlIndex = PickedIndex(flowControl_, settings_.flowControlIndex);
  if (otherPorts_ != nullptr) {
    // A device typed but not added is meant too.
    otherPorts_->addTypedPort();
    *otherPortsChosen_ = otherPorts_->checkedDevices();
  }
  // Comes last because it closes the dialog and ends exec(), so a caller that sees Accepted finds
  // the new values in place.
  QDialog::accept();
}

}  // namespace zepbc::ide
