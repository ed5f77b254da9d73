#pragma once

// "ComPropertiesDlg": the PC port of a download. The port field offers the serial devices
// found, each USB adapter with its description, and takes any device path, or a number N for
// COM N. Every click on the IR box
// changes the stored flag at once; OK stores the rest.

#include <QDialog>

#include "download/port_settings.h"

class QCheckBox;
class QComboBox;

namespace zepbc::ide {

class ComPortDialog : public QDialog {
  Q_OBJECT

 public:
  ComPortDialog(download::DownloadPortSettings& settings, QStringList devices, QWidget* owner);

  QComboBox* portField() const { return port_; }
  QComboBox* baudList() const { return baud_; }
  QComboBox* dataBitsList() const { return dataBits_; }
  QComboBox* parityList() const { return parity_; }
  QComboBox* flowControlList() const { return flowControl_; }
  QCheckBox* irBox() const { return ir_; }

  void accept() override;

 private:
  download::DownloadPortSettings& settings_;
  QComboBox* port_ = nullptr;
  QComboBox* baud_ = nullptr;
  QComboBox* dataBits_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* flowControl_ = nullptr;
  QCheckBox* ir_ = nullptr;
};

// The serial devices of this machine for a port field, a USB adapter with its description
// ("/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)").
QStringList SerialDeviceNames();

}  // namespace zepbc::ide
