#include "ide/ports_download.h"

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "download/parallel_download.h"
#include "download/system_serial_port.h"
#include "ide/ports_progress_window.h"

namespace zepbc::ide {

namespace {

using Answer = std::shared_ptr<std::promise<bool>>;

// The GUI thread's side of the run: the rows, their window and the questions waiting for an
// answer. Only the stop request is read from another thread.
class PortsSession final : public download::CancelCheck {
 public:
  explicit PortsSession(std::span<const download::SerialDeviceInfo> ports)
      : rows_(ports), window_(rows_), questions_(ports.size()) {
    QObject::connect(&window_, &PortsProgressWindow::answered, &window_,
                     [this](std::size_t port, bool retry) { answer(port, retry); });
    QObject::connect(&window_, &PortsProgressWindow::cancelRequested, &window_, [this] { cancel(); });
  }

  // From any thread: `change` runs on the GUI thread, after every change posted before it.
  void post(std::function<void(PortsSession&)> change) {
    QMetaObject::invokeMethod(&window_, [this, change = std::move(change)] { change(*this); }, Qt::QueuedConnection);
  }

  download::PortRows& rows() { return rows_; }
  PortsProgressWindow& window() { return window_; }

  void ask(std::size_t port, Answer answer) {
    if (cancelled_.load()) {
      rows_.CancelQuestion(port);
      answer->set_value(false);
    } else {
      rows_.Asking(port);
      questions_[port] = std::move(answer);
    }
    window_.refresh(port);
  }

  // Asked on the thread that runs the downloads.
  bool IsCancelled() override { return cancelled_.load(); }

 private:
  void answer(std::size_t port, bool retry) {
    if (!questions_[port]) return;
    rows_.Answered(port, retry);
    std::exchange(questions_[port], nullptr)->set_value(retry);
    window_.refresh(port);
  }

  // Stops every port; a port waiting for its answer gets No, and ends as cancelled.
  void cancel() {
    cancelled_.store(true);
    for (std::size_t port = 0; port < questions_.size(); ++port) {
      if (!questions_[port]) continue;
      rows_.CancelQuestion(port);
      std::exchange(questions_[port], nullptr)->set_value(false);
      window_.refresh(port);
    }
  }

  download::PortRows rows_;
  PortsProgressWindow window_;
  std::vector<Answer> questions_;  // the unanswered retry question of each port, if any
  std::atomic<bool> cancelled_{false};
};

// What the workers report, carried to the GUI thread; a retry question waits there for its
// answer, holding up its own port only.
class QueuedReport final : public download::StationReport {
 public:
  explicit QueuedReport(PortsSession& session) : session_(session) {}

  void Show(std::size_t port, const download::Notice& notice, std::string_view detail) override {
    session_.post([port, notice, detail = std::string(detail)](PortsSession& session) {
      session.rows().Show(port, notice, detail);
      session.window().refresh(port);
    });
  }
  bool Retry(std::size_t port) override {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    session_.post([port, answer](PortsSession& session) { session.ask(port, answer); });
    return answered.get();
  }
  void Progress(std::size_t port, int percent) override {
    session_.post([port, percent](PortsSession& session) {
      session.rows().Progress(port, percent);
      session.window().refresh(port);
    });
  }
  void Finished(std::size_t port, download::DownloadResult result) override {
    session_.post([port, result](PortsSession& session) {
      session.rows().Finished(port, result);
      session.window().refresh(port);
    });
  }
  // Only a station waits for the next terminal; the IDE downloads once to each port.
  void Waiting(std::size_t) override {}

 private:
  PortsSession& session_;
};

}  // namespace

download::PortRows RunPortsDownload(const PortsDownloadJob& job) {
  std::vector<download::DownloadPortSettings> ports;
  for (const download::SerialDeviceInfo& port : job.ports) {
    download::DownloadPortSettings settings = job.line;
    settings.device = port.device.string();
    ports.push_back(settings);
  }
  PortsSession session(job.ports);
  QueuedReport report(session);
  download::BuiltSettingsBlock block(job.block);
  const download::ParallelServices services{
      .makePort = [] { return std::make_unique<download::SystemSerialPort>(); },
      .makeClock = [] { return std::make_unique<download::SteadyClock>(); },
      .settingsBlock = block,
      .cancel = session,
      .report = report,
  };
  QEventLoop loop;
  std::thread downloads([&] {
    download::RunParallelDownloads({ports, job.objectProgram, false}, services);
    // Posted after every report, so the rows are complete when the loop ends.
    session.post([&loop](PortsSession&) { loop.quit(); });
  });
  session.window().show();
  loop.exec();
  downloads.join();
  session.window().hide();
  return session.rows();
}

}  // namespace zepbc::ide
