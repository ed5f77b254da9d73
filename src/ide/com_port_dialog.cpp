#include "ide/com_port_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ide/widgets/dialog_buttons.h"
#include "ide/qt_text.h"

namespace zepbc::ide {

namespace {


template <typename Labels>
QComboBox* MakeList(QWidget* parent, const char* name, const Labels& labels, int current) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (const auto& label : labels) list->addItem(Latin1(label));
  // An index the list does not have shows no selection.
  list->setCurrentIndex(current >= 0 && current < list->count() ? current : -1);
  return list;
}

// Keeps a list's stored index when the user picked nothing.
int PickedIndex(const QComboBox* list, int stored) {
  return list->currentIndex() >= 0 ? list->currentIndex() : stored;
}

}  // namespace

QStringList SerialDeviceNames() {
  QStringList names;
  for (const std::filesystem::path& device : download::ListSerialDevices()) {
    names << QString::fromStdString(device.string());
  }
  return names;
}

ComPortDialog::ComPortDialog(download::DownloadPortSettings& settings, QStringList devices, QWidget* owner)
    : QDialog(owner), settings_(settings) {
  setObjectName("ComPropertiesDlg");
  setWindowTitle("COM Port Properties");

  port_ = new QComboBox(this);
  port_->setObjectName("portField");
  port_->setEditable(true);
  port_->setInsertPolicy(QComboBox::NoInsert);
  port_->addItems(devices);
  port_->setEditText(QString::fromStdString(settings.device));
  port_->setMinimumContentsLength(14);

  std::vector<std::string_view> rates;
  for (const download::DownloadRate& rate : download::kDownloadRates) rates.push_back(rate.label);
  baud_ = MakeList(this, "baudList", rates, settings.baudIndex);
  dataBits_ = MakeList(this, "dataBitsList", download::kDataBitsLabels, settings.dataBitsIndex);
  parity_ = MakeList(this, "parityList", download::kParityLabels, settings.parityIndex);
  flowControl_ = MakeList(this, "flowControlList", download::kFlowControlLabels, settings.flowControlIndex);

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
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void ComPortDialog::accept() {
  settings_.device = port_->currentText().trimmed().toStdString();
  settings_.baudIndex = PickedIndex(baud_, settings_.baudIndex);
  settings_.dataBitsIndex = PickedIndex(dataBits_, settings_.dataBitsIndex);
  settings_.parityIndex = PickedIndex(parity_, settings_.parityIndex);
  settings_.flowControlIndex = PickedIndex(flowControl_, settings_.flowControlIndex);
  QDialog::accept();
}

}  // namespace zepbc::ide
