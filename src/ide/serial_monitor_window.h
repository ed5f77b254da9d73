#pragma once

// The Serial Monitor: a window of its own that watches a serial port. Its port field and line
// lists are those of the COM Port Properties dialog (the field names each USB adapter); what
// arrives is shown as text or as a hex dump, with timestamps when asked, and the last
// kKeptLines lines are kept. A timer polls the port; nothing waits in the event loop. A
// download to the port it holds takes the port over and gives it back (see PortHolder).

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string>

#include "download/port_settings.h"
#include "ide/download_controller.h"
#include "monitor/monitor_session.h"
#include "monitor/transcript.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zepbc::ide {

class UserInteraction;

class SerialMonitorWindow final : public QWidget, public PortHolder {
  Q_OBJECT

 public:
  // Enough lines to scroll back through a session; a continuous stream cannot grow the
  // window's memory beyond them.
  static constexpr int kKeptLines = 5000;
  // How often the port is looked at: often enough that text appears without a visible delay.
  static constexpr int kPollMilliseconds = 50;
  // Room for the port lines with their labels and some 20 lines of text.
  static constexpr QSize kOpeningSize{760, 460};

  SerialMonitorWindow(UserInteraction& user, QWidget* owner);

  QComboBox* portField() const { return port_; }
  QComboBox* baudList() const { return baud_; }
  QPushButton* connectButton() const { return connect_; }
  QCheckBox* timestampsBox() const { return timestamps_; }
  QCheckBox* hexBox() const { return hex_; }
  QPlainTextEdit* receivedText() const { return received_; }
  QLineEdit* sendField() const { return send_; }
  QComboBox* lineEndList() const { return lineEnd_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* saveLogButton() const { return saveLog_; }
  QLabel* statusLabel() const { return status_; }
  bool isConnected() const { return session_.IsConnected(); }

  // Fills the port field with `devices` ("/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)").
  void setDevices(const QStringList& devices);

  bool releasePort(const std::string& device) override;
  void reclaimPort() override;

 private:
  void toggleConnection();
  void connectPort();
  void disconnectPort(const QString& status);
  void poll();
  void sendLine();
  void saveLog();
  void viewChanged();
  void appendReceived(const std::string& text);
  // The first show: centred on the frame, within its screen.
  void showEvent(QShowEvent* event) override;
  void showConnected(bool connected);
  download::DownloadPortSettings chosenSettings() const;
  monitor::ViewOptions chosenView() const;

  UserInteraction& user_;
  monitor::MonitorSession session_;
  monitor::Transcript transcript_;  // what is shown, kept for drawing it again in another view
  bool placed_ = false;             // the first show has placed the window
  QTimer pollTimer_;
  QComboBox* port_ = nullptr;
  QComboBox* baud_ = nullptr;
  QComboBox* dataBits_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* flowControl_ = nullptr;
  QPushButton* connect_ = nullptr;
  QCheckBox* timestamps_ = nullptr;
  QCheckBox* hex_ = nullptr;
  QPlainTextEdit* received_ = nullptr;
  QLineEdit* send_ = nullptr;
  QComboBox* lineEnd_ = nullptr;
  QPushButton* sendButton_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* saveLog_ = nullptr;
  QLabel* status_ = nullptr;
  QString logName_;  // where Save Log... starts
};

}  // namespace zepbc::ide
