#pragma once

// "ComPropertiesDlg": the PC port of a download. The port field offers the serial devices
// found, each USB adapter with its description, and takes any device path, or a number N for
// COM N. Every click on the IR box
// changes the stored flag at once; OK stores the rest. Given a list of other ports, the
// dialog also offers them beside its fields (PortPicker), for a download to several
// terminals at once.

#include <QDialog>

#include <string>
#include <vector>

#include "download/port_settings.h"

class QCheckBox;
class QComboBox;

namespace zepbc::ide {

class PortPicker;

class ComPortDialog : public QDialog {
  Q_OBJECT

 public:
  // `otherPorts`, when given, is shown beside the fields and stored at OK.
  ComPortDialog(download::DownloadPortSettings& settings, QStringList devices, QWidget* owner,
                std::vector<std::string>* otherPorts = nullptr);

  QComboBox* portField() const { return port_; }
  QComboBox* baudList() const { return baud_; }
  QComboBox* dataBitsList() const { return dataBits_; }
  QComboBox* parityList() const { return parity_; }
  QComboBox* flowControlList() const { return flowControl_; }
  QCheckBox* irBox() const { return ir_; }
  PortPicker* otherPorts() const { return otherPorts_; }  // null without other ports

  void accept() override;

 private:
  download::DownloadPortSettings& settings_;
  QComboBox* port_ = nullptr;
  QComboBox* baud_ = nullptr;
  QComboBox* dataBits_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* flowControl_ = nullptr;
  QCheckBox* ir_ = nullptr;
  std::vector<std::string>* otherPortsChosen_ = nullptr;
  PortPicker* otherPorts_ = nullptr;
};

// The serial devices of this machine for a port field, a USB adapter with its description
// ("/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)").
QStringList SerialDeviceNames();

}  // namespace zepbc::ide
