#pragma once

// Compile > Download and the download after a compile: the object program, the COM Port
// Properties dialog, then the core driver with a progress window. The window keeps
// repainting while the terminal is waited for, and the progress window's Cancel stops the
// download cleanly (the port is purged and closed).

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "download/port_settings.h"
#include "settings/project_settings.h"

class QWidget;

namespace zepbc::ide {

class UserInteraction;

// A window that holds a serial port open (the Serial Monitor): a download to the same device
// takes the port over instead of finding it busy, and gives it back when it ends.
class PortHolder {
 public:
  virtual ~PortHolder() = default;
  // True when the holder had `device` and has closed it for the download.
  virtual bool releasePort(const std::string& device) = 0;
  virtual void reclaimPort() = 0;
};

class DownloadController {
 public:
  DownloadController(UserInteraction& user, QWidget& frame);

  // From the menu: asks for an object program; its settings come from the .ini beside it.
  void downloadChosenProgram();
  // The menu download of an object program chosen elsewhere (the command line, a file
  // manager), with the settings file beside it.
  void downloadObjectFile(const QString& objectPath);
  // After a compile: the program just built, with a settings block from `settings`.
  void downloadCompiledProgram(const QString& objectPath, settings::ProjectSettings& settings);

  bool isRunning() const { return running_; }
  // The window whose port a download may take over; none by default.
  void setPortHolder(PortHolder* holder) { portHolder_ = holder; }
  download::DownloadPortSettings& portSettings() { return portSettings_; }
  // Told the port of every COM Port Properties dialog accepted, to remember it.
  void setPortChosen(std::function<void(const download::DownloadPortSettings&)> portChosen) {
    portChosen_ = std::move(portChosen);
  }

 private:
  void run(const QString& objectPath, settings::ProjectSettings* settings);

  UserInteraction& user_;
  QWidget& frame_;
  download::DownloadPortSettings portSettings_;
  std::function<void(const download::DownloadPortSettings&)> portChosen_;
  QString objectNameBuffer_;                     // where the object file dialog starts
  bool running_ = false;
  PortHolder* portHolder_ = nullptr;
};

}  // namespace zepbc::ide
