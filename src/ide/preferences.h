#pragma once

// The IDE's own preferences beyond the program's settings: checking while typing, the recent
// files, the COM port properties and the other ports of the last download. They live in a small file of their
// own in the per-user configuration directory, never in the fixed-layout IDE state file.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "download/port_settings.h"

namespace zepbc::ide {

class Preferences {
 public:
  // Reads and writes the file at `path` (created with its folder on the first change).
  explicit Preferences(QString path) : path_(std::move(path)) {}

  QString path() const { return path_; }

  bool checkWhileTyping() const;
  void setCheckWhileTyping(bool on) const;

  // Newest first, at most the File menu's count.
  QStringList recentFiles() const;
  void addRecentFile(const QString& path) const;

  // The port of the last download; the dialog's defaults before the first one.
  download::DownloadPortSettings lastPort() const;
  void setLastPort(const download::DownloadPortSettings& port) const;
  // The other ports the last download also went to (none before the first).
  std::vector<std::string> lastOtherPorts() const;
  void setLastOtherPorts(const std::vector<std::string>& devices) const;

 private:
  QString path_;
};

// zepbc-ide.conf in QStandardPaths::AppConfigLocation.
QString DefaultPreferencesPath();

}  // namespace zepbc::ide
