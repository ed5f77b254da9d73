/*
 * Offers a list of ports with check boxes, plus a field for typing one that is not listed, and
 * reports the ticked devices. Each row shows a descriptive entry but carries the bare device name
 * as item data, and comparing and reporting use that name alone. Ports ticked at the start and
 * typed ports both pass through checkPort, which ticks a matching row or adds one.
 */
#include "ide/port_picker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "download/port_descriptions.h"

namespace zepbc::ide {

namespace {

constexpr int kDeviceRole = Qt::UserRole;
constexpr int kMinimumListWidth = 260;

QString DeviceOf(const QListWidgetItem& item) { return item.data(kDeviceRole).toString(); }

void AddItem(QListWidget& list, const std::string& entry, const std::string& device, bool checked) {
  // Passing the list as parent appends the item and makes the list its owner.
  auto* item = new QListWidgetItem(QString::fromStdString(entry), &list);
  item->setData(kDeviceRole, QString::fromStdString(device));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

PortPicker::PortPicker(const QStringList& devices, const std::vector<std::string>& checked, QWidget* parent)
    : QGroupBox("Also download to", parent) {
  setObjectName("otherPorts");
  list_ = new QListWidget(this);
  list_->setObjectName("otherPortsList");
  addField_ = new QLineEdit(this);
  addField_->setObjectName("addPortField");
  addField_->setPlaceholderText("/dev/ttyUSB1");
  addButton_ = new QPushButton("&Add", this);
  addButton_->setObjectName("addPortButton");
  // In a dialog, Enter could otherwise press this button instead of the dialog's default one.
  addButton_->setAutoDefault(false);
  connect(addButton_, &QPushButton::clicked, this, &PortPicker::addTypedPort);

  for (const QString& entry : devices) {
    AddItem(*list_, entry.toStdString(), download::DeviceOfPortField(entry.toStdString()), false);
  }
  // Runs after the rows exist, so a remembered device that is not among them gets its own ticked
  // row.
  for (const std::string& device : checked) checkPort(device);
  // Wide enough for an adapter's description.
  list_->setMinimumWidth(std::max(kMinimumListWidth, list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 24));

  auto* addRow = new QHBoxLayout;
  addRow->addWidget(addField_);
  addRow->addWidget(addButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(addRow);
}

// The field is cleared even when it named no device.
void PortPicker::addTypedPort() {
  const std::string device = download::DeviceOfPortField(addField_->text().toStdString());
  if (!device.empty()) checkPort(device);
  addField_->clear();
}

// The result follows row order, not the order of ticking, and is empty when nothing is ticked.
std::vector<std::string> PortPicker::checkedDevices() const {
  std::vector<std::string> devices;
  for (int row = 0; row < list_->count(); ++row) {
    const QListWidgetItem& item = *list_->item(row);
    if (item.checkState() == Qt::Checked) devices.push_back(DeviceOf(item).toStdString());
  }
  return devices;
}

// Typing a listed device again only ticks its row, so this adds no second one.
void PortPicker::checkPort(const std::string& device) {
  const QString name = QString::fromStdString(device);
  for (int row = 0; row < list_->count(); ++row) {
    if (DeviceOf(*list_->item(row)) != name) continue;
    list_->item(row)->setCheckState(Qt::Checked);
    return;
  }
  AddItem(*list_, download::PortFieldEntry(download::DescribePort(device)), device, true);
}

}  // namespace zepbc::ide
