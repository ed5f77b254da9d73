/*
 * Shows the traffic of one serial port and sends typed lines to it, with all port work done by
 * session_ on the GUI thread. While connected, a timer drives poll(), which passes the received
 * bytes through transcript_ to the text view; lines sent take the same path, so both directions
 * appear in one record. The view's text and transcript_ must stay in step, because a change of
 * view clears the text and redraws it from transcript_. showConnected() ties the timer and the
 * enabled fields to the connection. A download borrows the port through releasePort() and returns
 * it through reclaimPort(), in that order.
 */
#include "ide/serial_monitor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "download/port_descriptions.h"
#include "download/system_serial_port.h"
#include "ide/com_port_dialog.h"
#include "ide/qt_text.h"
#include "ide/screen_placement.h"
#include "ide/user_interaction.h"
#include "ide/widgets/index_list.h"
#include "monitor/line_end.h"
#include "monitor/received_format.h"

namespace zepbc::ide {

namespace {

QString FailureText(const monitor::PortFailure& failure) {
  return Latin1(failure.notice.text) + " " + QString::fromStdString(failure.detail);
}

}  // namespace

SerialMonitorWindow::SerialMonitorWindow(UserInteraction& user, QWidget* owner)
    : QWidget(owner, Qt::Window),
      user_(user),
      session_(std::make_unique<download::SystemSerialPort>()),
      transcript_(monitor::ViewOptions{}) {
  setObjectName("SerialMonitor");
  setWindowTitle("Serial Monitor");
  const download::DownloadPortSettings defaults;

  port_ = new QComboBox(this);
  port_->setObjectName("portField");
  port_->setEditable(true);
  // Enter in the field must not add the typed text to the list, which holds just what setDevices()
  // puts there.
  port_->setInsertPolicy(QComboBox::NoInsert);
  port_->setMinimumContentsLength(28);
  port_->setEditText(QString::fromStdString(defaults.device));
  std::vector<std::string_view> rates;
  for (const download::DownloadRate& rate : download::kDownloadRates) rates.push_back(rate.label);
  baud_ = MakeIndexList(this, "baudList", rates, defaults.baudIndex);
  dataBits_ = MakeIndexList(this, "dataBitsList", download::kDataBitsLabels, defaults.dataBitsIndex);
  parity_ = MakeIndexList(this, "parityList", download::kParityLabels, defaults.parityIndex);
  flowControl_ = MakeIndexList(this, "flowControlList", download::kFlowControlLabels, defaults.flowControlIndex);
  connect_ = new QPushButton("&Connect", this);
  connect_->setObjectName("connectButton");

  timestamps_ = new QCheckBox("&Timestamps", this);
  hex_ = new QCheckBox("&Hex", this);
  clear_ = new QPushButton("C&lear", this);
  saveLog_ = new QPushButton("Save &Log...", this);
  auto* kept = new QLabel(QString("Keeps the last %1 lines.").arg(kKeptLines), this);

  received_ = new QPlainTextEdit(this);
  received_->setObjectName("receivedText");
  received_->setReadOnly(true);
  // Past the limit Qt drops blocks from the top: with 5000 lines shown, the next one removes the
  // oldest.
  received_->setMaximumBlockCount(kKeptLines);
  received_->setLineWrapMode(QPlainTextEdit::NoWrap);
  received_->setFont(QFont("Monospace"));

  send_ = new QLineEdit(this);
  send_->setObjectName("sendField");
  std::vector<std::string_view> lineEnds;
  for (const monitor::LineEndRow& row : monitor::kLineEnds) lineEnds.push_back(row.label);
  lineEnd_ = MakeIndexList(this, "lineEndList", lineEnds, 0);
  sendButton_ = new QPushButton("&Send", this);
  status_ = new QLabel("Not connected.", this);
  status_->setObjectName("statusLabel");

  // Each field and list with its label, as COM Port Properties has them.
  auto* line = new QHBoxLayout;
  // The buddy makes a label's mnemonic move the focus to its field, since an editable field has no
  // caption of its own to carry one.
  const auto labelled = [this](QHBoxLayout* row, const char* text, QWidget* field, int stretch = 0) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field, stretch);
  };
  labelled(line, "&COM port :", port_, 1);
  line->addWidget(connect_);
  // The line settings on a row of their own, so the window fits a small screen.
  auto* lineSettings = new QHBoxLayout;
  labelled(lineSettings, "&Baud rate :", baud_);
  labelled(lineSettings, "&Data bits :", dataBits_);
  labelled(lineSettings, "P&arity :", parity_);
  labelled(lineSettings, "&Flow control :", flowControl_);
  lineSettings->addStretch(1);
  auto* view = new QHBoxLayout;
  view->addWidget(timestamps_);
  view->addWidget(hex_);
  view->addStretch(1);
  view->addWidget(kept);
  view->addWidget(clear_);
  view->addWidget(saveLog_);
  auto* sending = new QHBoxLayout;
  labelled(sending, "Se&nd line :", send_, 1);
  labelled(sending, "Line &end :", lineEnd_);
  sending->addWidget(sendButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(line);
  layout->addLayout(lineSettings);
  layout->addLayout(view);
  layout->addWidget(received_, 1);
  layout->addLayout(sending);
  layout->addWidget(status_);

  // Sets the interval without starting the timer; showConnected() starts and stops it.
  pollTimer_.setInterval(kPollMilliseconds);
  QObject::connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { toggleConnection(); });
  QObject::connect(send_, &QLineEdit::returnPressed, this, [this] { sendLine(); });
  QObject::connect(sendButton_, &QPushButton::clicked, this, [this] { sendLine(); });
  QObject::connect(clear_, &QPushButton::clicked, this, [this] {
    // Both are emptied together: if the transcript kept its content, the next toggle of Hex or
    // Timestamps would bring the cleared text back.
    received_->clear();
    transcript_.Clear();
  });
  QObject::connect(saveLog_, &QPushButton::clicked, this, [this] { saveLog(); });
  QObject::connect(timestamps_, &QCheckBox::toggled, this, [this] { viewChanged(); });
  QObject::connect(hex_, &QCheckBox::toggled, this, [this] { viewChanged(); });
  showConnected(false);
  resize(kOpeningSize);
}

void SerialMonitorWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // exchange() returns the old value, so the first show goes on and later ones return here,
  // leaving the window where the user moved it.
  if (std::exchange(placed_, true)) return;
  QRect wanted(pos(), size());
  // For a frame of 1000 x 800 at (0, 0) the centre is (499, 399), which puts a window of 760 x 460
  // at (120, 170). Without a parent the window's own position is the starting point.
  if (const QWidget* frame = parentWidget()) wanted.moveCenter(frame->frameGeometry().center());
  PlaceWithinFramesScreen(*this, wanted, parentWidget());
}

void SerialMonitorWindow::setDevices(const QStringList& devices) {
  // clear() and addItems() also change the edit text, so what the user typed or chose is saved
  // first and put back last, even if that device is no longer listed.
  const QString text = port_->currentText();
  port_->clear();
  port_->addItems(devices);
  port_->setEditText(text);
}

download::DownloadPortSettings SerialMonitorWindow::chosenSettings() const {
  download::DownloadPortSettings settings;
  // The field can hold a whole list row, the device followed by its adapter's description, so its
  // text is not used as the device directly.
  settings.device = download::DeviceOfPortField(port_->currentText().toStdString());
  settings.baudIndex = baud_->currentIndex();
  settings.dataBitsIndex = dataBits_->currentIndex();
  settings.parityIndex = parity_->currentIndex();
  settings.flowControlIndex = flowControl_->currentIndex();
  return settings;
}

monitor::ViewOptions SerialMonitorWindow::chosenView() const {
  return {hex_->isChecked() ? monitor::ReceivedView::kHex : monitor::ReceivedView::kText, timestamps_->isChecked()};
}

void SerialMonitorWindow::toggleConnection() {
  if (session_.IsConnected()) {
    disconnectPort("Disconnected.");
  } else {
    connectPort();
  }
}

void SerialMonitorWindow::connectPort() {
  // The settings are read once, here; the fields are disabled while connected so that they go on
  // showing what the port was opened with. On failure the controls stay as they were, ready for
  // another try.
  if (const monitor::PortStatus connected = session_.Connect(chosenSettings(), chosenView()); !connected.ok()) {
    status_->setText(FailureText(connected.failure()));
    return;
  }
  showConnected(true);
  status_->setText("Connected to " + QString::fromStdString(session_.device()) + ".");
}

void SerialMonitorWindow::disconnectPort(const QString& status) {
  session_.Disconnect();
  // Finish() can still yield text, which belongs in the view before the connection is shown as
  // closed.
  appendReceived(transcript_.Finish());
  showConnected(false);
  status_->setText(status);
}

void SerialMonitorWindow::showConnected(bool connected) {
  connect_->setText(connected ? "Dis&connect" : "&Connect");
  // The casts give the braced list a single element type, which a range-for over it needs.
  for (QWidget* field : {static_cast<QWidget*>(port_), static_cast<QWidget*>(baud_), static_cast<QWidget*>(dataBits_),
                         static_cast<QWidget*>(parity_), static_cast<QWidget*>(flowControl_)}) {
    field->setEnabled(!connected);
  }
  send_->setEnabled(connected);
  sendButton_->setEnabled(connected);
  if (connected) {
    pollTimer_.start();
  } else {
    pollTimer_.stop();
  }
}

void SerialMonitorWindow::poll() {
  // One time serves both calls, so the session and the transcript agree on when these bytes came.
  const auto now = monitor::LocalTimeOfDay(std::chrono::system_clock::now());
  const monitor::Received received = session_.Poll(now);
  appendReceived(transcript_.Received(received.bytes, now));
  // Bytes that came in the same poll as the loss are appended above, ahead of the text that
  // finishes the transcript.
  if (received.portGone) appendReceived(transcript_.Finish());
  if (received.portGone) {
    showConnected(false);
    status_->setText(Latin1(monitor::PortGoneMessage(session_.device())));
  }
}

void SerialMonitorWindow::appendReceived(const std::string& text) {
  if (text.empty()) return;
  QScrollBar* scroll = received_->verticalScrollBar();
  // Must be read before the insertion, which raises the maximum: at 120 of 120, three more lines
  // give 120 of 123, which would look as if the user had scrolled up. A user who has scrolled up
  // is not pulled back to the end.
  const bool atEnd = scroll->value() == scroll->maximum();
  // A cursor of its own on the document, so the insertion goes to the end wherever the view's
  // caret is.
  QTextCursor cursor(received_->document());
  cursor.movePosition(QTextCursor::End);
  // The text's line ends are "\n"; a block per line keeps the line limit exact.
  cursor.insertText(Latin1(text));
  if (atEnd) scroll->setValue(scroll->maximum());
}

void SerialMonitorWindow::sendLine() {
  // A list without a selection has index -1, which would become a huge std::size_t; max() turns it
  // into row 0.
  const monitor::LineEnd end = monitor::kLineEnds[static_cast<std::size_t>(std::max(lineEnd_->currentIndex(), 0))].end;
  const std::string line = send_->text().toLatin1().toStdString();
  // On failure the typed line stays in the field and is not added to the transcript.
  if (!session_.Send(line, end)) {
    status_->setText(Latin1(monitor::PortGoneMessage(session_.device())));
    return;
  }
  appendReceived(transcript_.Sent(line, monitor::LocalTimeOfDay(std::chrono::system_clock::now())));
  send_->clear();
}

// Another view draws again what is shown, not only what arrives from now on.
void SerialMonitorWindow::viewChanged() {
  session_.SetView(chosenView());
  // Emptied before the redraw, or the kept content would appear twice.
  received_->clear();
  appendReceived(transcript_.Redraw(chosenView()));
}

void SerialMonitorWindow::saveLog() {
  const QString path =
      user_.saveFileName({this, "Save Log", {"Log files (*.log)", "All files (*)"}, logName_, "log"});
  if (path.isEmpty()) return;
  // Remembered before writing, so a failed save also offers this path next time.
  logName_ = path;
  // The log is the text as shown: in the current view, and without lines that have been cleared or
  // dropped by the limit.
  QByteArray text = received_->toPlainText().toLatin1();
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';  // the unfinished last line too
  // The span points into text's buffer, so text must stay alive and unchanged until the write is
  // done.
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size()));
  // A saved log is user data: durable, like a program.
  if (const base::Status saved = base::WriteFileAtomically(path.toStdString(), bytes, base::Durability::kDurable);
      !saved.ok()) {
    status_->setText("Can't save the log " + path + ": " + QString::fromStdString(saved.message()));
    return;
  }
  status_->setText("Saved the log to " + path + ".");
}

// False means the session did not give up a port for this device, and nothing in the window has
// changed.
bool SerialMonitorWindow::releasePort(const std::string& device) {
  if (!session_.ReleaseFor(device)) return false;
  // showConnected(false) is not used here: it would enable the port fields and offer Connect while
  // the download has the port.
  pollTimer_.stop();
  send_->setEnabled(false);
  sendButton_->setEnabled(false);
  status_->setText("Released " + QString::fromStdString(session_.device()) + " for the download.");
  return true;
}

void SerialMonitorWindow::reclaimPort() {
  // Without a release there is nothing to take back, so a call then has no effect.
  if (!session_.IsReleased()) return;
  if (const monitor::PortStatus reclaimed = session_.Reclaim(); !reclaimed.ok()) {
    // The port could not be taken back: the fields are enabled again so the user can choose and
    // connect anew.
    showConnected(false);
    status_->setText(FailureText(reclaimed.failure()));
    return;
  }
  showConnected(true);
  status_->setText("Connected to " + QString::fromStdString(session_.device()) + " again after the download.");
}

}  // namespace zepbc::ide
