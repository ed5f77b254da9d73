#pragma once

// Compile > Download and the download after a compile: the object program, the COM Port
// Properties dialog, then the core driver with a progress window. The window keeps
// repainting while the terminal is waited for, and the progress window's Cancel stops the
// download cleanly (the port is purged and closed). Other ports chosen beside the port
// field make it a download to several terminals at once (see ports_download.h), with a
// summary at the end.

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "download/port_settings.h"
#include "download/settings_block_source.h"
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
  // The ports a download also goes to, beside the port field's.
  std::vector<std::string>& otherPorts() { return otherPorts_; }
  // Told the ports of every COM Port Properties dialog accepted, to remember them.
  using PortsChosen = std::function<void(const download::DownloadPortSettings&, const std::vector<std::string>&)>;
  void setPortChosen(PortsChosen portChosen) { portChosen_ = std::move(portChosen); }

 private:
  void run(const QString& objectPath, settings::ProjectSettings* settings);
  void downloadToOnePort(std::span<const std::uint8_t> program, download::SettingsBlockSource& block);
  void downloadToPorts(const std::vector<std::string>& devices, std::span<const std::uint8_t> program,
                       const settings::SettingsBlock& block);
  // Takes the ports a holder has; true when it had one of them.
  bool releaseHeldPort(const std::vector<std::string>& devices);

  UserInteraction& user_;
  QWidget& frame_;
  download::DownloadPortSettings portSettings_;
  std::vector<std::string> otherPorts_;
  PortsChosen portChosen_;
  QString objectNameBuffer_;                     // where the object file dialog starts
  bool running_ = false;
  PortHolder* portHolder_ = nullptr;
};

}  // namespace zepbc::ide
