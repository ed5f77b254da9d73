#pragma once

// Beside the COM Port Properties dialog's fields: the other ports a download also goes to.
// The serial devices found are listed with their descriptions, each with a check box; a
// device that is not found (a pseudo-terminal, a port plugged in later) is typed in and
// added, checked. The port field's device is always the first port.

#include <QGroupBox>
#include <QStringList>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zepbc::ide {

class PortPicker : public QGroupBox {
  Q_OBJECT

 public:
  // `devices` are port field entries ("/dev/ttyUSB0  FTDI ..."); `checked` the devices chosen
  // last time, added when they are not among them.
  PortPicker(const QStringList& devices, const std::vector<std::string>& checked, QWidget* parent);

  QListWidget* portList() const { return list_; }
  QLineEdit* addField() const { return addField_; }
  QPushButton* addButton() const { return addButton_; }

  // Adds the typed device checked (or checks it when listed) and empties the field.
  void addTypedPort();
  // The devices checked, in the list's order.
  std::vector<std::string> checkedDevices() const;

 private:
  // Checks the device's row, adding it (with its description) when it is not listed.
  void checkPort(const std::string& device);

  QListWidget* list_ = nullptr;
  QLineEdit* addField_ = nullptr;
  QPushButton* addButton_ = nullptr;
};

}  // namespace zepbc::ide
