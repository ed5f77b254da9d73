#include "ide/download_controller.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <optional>

#include "base/file_io.h"
#include "codegen/object_file.h"
#include "download/driver.h"
#include "download/port_descriptions.h"
#include "download/system_serial_port.h"
#include "ide/com_port_dialog.h"
#include "download/port_rows.h"
#include "ide/frame_disabler.h"
#include "ide/ports_download.h"
#include "ide/qt_text.h"
#include "ide/user_interaction.h"
#include "settings/settings_block.h"

namespace zepbc::ide {

namespace {


QMessageBox::Icon IconFor(download::NoticeIcon icon) {
  switch (icon) {
    case download::NoticeIcon::kWarning: return QMessageBox::Warning;
    case download::NoticeIcon::kQuestion: return QMessageBox::Question;
    case download::NoticeIcon::kInformation: return QMessageBox::Information;
  }
  return QMessageBox::Warning;
}

// A download's message box: the notice's text, then the system's reason on a line of its own.
// What the user can do about a settings file the menu download cannot use.
constexpr std::string_view kHowToWriteIniFile =
    "Open the program (.bas) and save it: saving a program writes its settings file beside it.";

void ShowNotice(UserInteraction& user, QWidget* owner, const download::Notice& notice, std::string_view detail) {
  QString text = Latin1(notice.text);
  if (!detail.empty()) text += "\n" + QString::fromStdString(std::string(detail));
  user.showMessage({owner, IconFor(notice.icon), Latin1(notice.caption), text, QMessageBox::Ok});
}

// "ProgressDlg": from the moment the port is open it waits for the terminal, with Cancel;
// once the handshake is answered it says "Downloading..." over a bar 14 pixels in from the
// sides, half the window's height down.
class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(bool& cancelFlag) : QDialog(nullptr) {
    setObjectName("ProgressDlg");
    setWindowTitle("Progress");
    setModal(false);
    resize(300, 110);
    text_ = new QLabel(this);
    text_->setObjectName("progressText");
    text_->setGeometry(14, 10, 272, 20);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progressBar");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setFormat("Downloading %p%");
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("id2");
    connect(cancel_, &QPushButton::clicked, this, [&cancelFlag] { cancelFlag = true; });
    showWaiting();
  }
  void showWaiting() {
    text_->setText(Latin1(download::kWaitingForTerminal));
    bar_->hide();
  }
  void showDownloading() {
    text_->setText(Latin1(download::kDownloading));
    bar_->setValue(0);
    bar_->show();
  }
  QProgressBar& bar() { return *bar_; }
  // Closing the window asks to cancel, like its button.
  void reject() override { cancel_->click(); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    bar_->setGeometry(14, height() / 2, width() - 28, 20);
    cancel_->move(width() - cancel_->width() - 14, height() - cancel_->height() - 6);
  }

 private:
  QLabel* text_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The driver's view of the IDE: message boxes through the seam, the progress window, and
// between waits the event loop, so the windows repaint and Cancel is seen. A message takes
// the progress window's place until the terminal is waited for again.
class IdeDownloadUi final : public download::DownloadUi, public download::CancelCheck {
 public:
  explicit IdeDownloadUi(UserInteraction& user) : user_(user), progress_(cancelled_) {}

  void Show(const download::Notice& notice, std::string_view detail) override {
    progress_.hide();
    ShowNotice(user_, nullptr, notice, detail);
  }
  bool Ask(const download::Notice& question) override {
    progress_.hide();
    return user_.showMessage({nullptr, IconFor(question.icon), Latin1(question.caption), Latin1(question.text),
                              QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
  }
  void AwaitTerminal() override {
    progress_.showWaiting();
    progress_.show();
    QApplication::processEvents();
  }
  void OpenProgress() override {
    progress_.showDownloading();
    progress_.show();
    QApplication::processEvents();
  }
  void SetProgress(int percent) override {
    progress_.bar().setValue(percent);
    QApplication::processEvents();
  }
  void CloseProgress() override { progress_.hide(); }
  bool IsCancelled() override {
    QApplication::processEvents();
    return cancelled_;
  }

 private:
  UserInteraction& user_;
  bool cancelled_ = false;
  ProgressWindow progress_;
};

}  // namespace

DownloadController::DownloadController(UserInteraction& user, QWidget& frame) : user_(user), frame_(frame) {}

void DownloadController::downloadChosenProgram() {
  const QString path = user_.openFileName(
      {&frame_, "Download", {"BASIC object programs {*.ZEP}\t*.ZEP *.zep"}, objectNameBuffer_, "ZEP"});
  if (path.isEmpty()) return;
  downloadObjectFile(path);
}

void DownloadController::downloadObjectFile(const QString& objectPath) {
  objectNameBuffer_ = objectPath;
  run(objectPath, nullptr);
}

void DownloadController::downloadCompiledProgram(const QString& objectPath, settings::ProjectSettings& settings) {
  objectNameBuffer_ = objectPath;
  run(objectPath, &settings);
}

void DownloadController::run(const QString& objectPath, settings::ProjectSettings* settings) {
  if (running_) return;
  const base::Result<base::FileBytes> program =
      base::ReadFileBytes(objectPath.toStdString(), codegen::kObjectProgramInput);
  if (!program.ok()) {
    ShowNotice(user_, &frame_, download::kCantOpenFile, program.message());
    return;
  }
  // After a compile the block is built from the settings now; from the menu it is read from
  // the settings file beside the object program, at every attempt. A settings file that
  // cannot give one is named now, before the port is asked for: the terminal would wait in
  // vain for a block the download cannot send.
  std::unique_ptr<download::SettingsBlockSource> block;
  if (settings != nullptr) {
    const settings::SettingsBlock built = settings::BuildSettingsBlock(*settings);
    block = std::make_unique<download::BuiltSettingsBlock>(
        std::vector<std::uint8_t>(built.Bytes().begin(), built.Bytes().end()));
  } else {
    auto beside = std::make_unique<download::SettingsFileBeside>(objectPath.toStdString());
    if (const base::Status problem = beside->Problem(); !problem.ok()) {
      ShowNotice(user_, &frame_, download::kCantOpenIniFile, problem.message() + "\n" + std::string(kHowToWriteIniFile));
      return;
    }
    block = std::move(beside);
  }
  ComPortDialog portDialog(portSettings_, SerialDeviceNames(), QApplication::focusWidget(), &otherPorts_);
  if (user_.execDialog(portDialog) != QDialog::Accepted) return;
  if (portChosen_) portChosen_(portSettings_, otherPorts_);
  const std::vector<std::string> devices = download::DistinctPorts(portSettings_.device, otherPorts_);
  // Every terminal of several gets the same block: it is read once, not at every attempt.
  std::optional<settings::SettingsBlock> shared;
  if (devices.size() > 1) {
    const download::SettingsBlockResult obtained = block->Obtain();
    if (!obtained.ok()) {
      ShowNotice(user_, nullptr, obtained.failure(), {});
      return;
    }
    shared = *obtained;
  }
  running_ = true;
  const bool taken = releaseHeldPort(devices);
  if (shared) {
    downloadToPorts(devices, program->bytes, *shared);
  } else {
    downloadToOnePort(program->bytes, *block);
  }
  if (taken) portHolder_->reclaimPort();
  running_ = false;
}

void DownloadController::downloadToOnePort(std::span<const std::uint8_t> program, download::SettingsBlockSource& block) {
  const FrameDisabler disabled(frame_);
  IdeDownloadUi ui(user_);
  download::SystemSerialPort port;
  download::SteadyClock clock;
  download::RunDownload({portSettings_, program, block}, {port, ui, clock, ui});
}

void DownloadController::downloadToPorts(const std::vector<std::string>& devices, std::span<const std::uint8_t> program,
                                         const settings::SettingsBlock& block) {
  std::vector<download::SerialDeviceInfo> ports;
  for (const std::string& device : devices) ports.push_back(download::DescribePort(device));
  std::optional<download::PortRows> rows;
  {
    const FrameDisabler disabled(frame_);
    rows = RunPortsDownload({portSettings_, ports, program, block});
  }
  user_.showMessage({nullptr, rows->AllSucceeded() ? QMessageBox::Information : QMessageBox::Warning,
                     Latin1(download::kDownloadComplete.caption), QString::fromStdString(rows->Summary()),
                     QMessageBox::Ok});
}

bool DownloadController::releaseHeldPort(const std::vector<std::string>& devices) {
  if (portHolder_ == nullptr) return false;
  bool taken = false;
  for (const std::string& device : devices) {
    taken = portHolder_->releasePort(download::DeviceOfPort(device)) || taken;
  }
  return taken;
}

}  // namespace zepbc::ide
