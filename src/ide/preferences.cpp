#include "ide/preferences.h"

#include <QSettings>
#include <QStandardPaths>

#include <iterator>
#include <string>
#include <vector>

#include "settings/recent_files.h"

namespace zepbc::ide {

namespace {

constexpr const char* kCheckWhileTyping = "editor/checkWhileTyping";
constexpr const char* kRecentFiles = "files/recent";
constexpr const char* kPortGroup = "download";
constexpr const char* kOtherPorts = "otherPorts";

// One row per stored list index: its key, where it is in the settings and how many items
// its list has (a value outside the list, from an edited file, gives the default).
struct PortField {
  // The member pointer lets lastPort() and setLastPort() run over the same table, so a new row is
  // both read and written.
  const char* key;
  int download::DownloadPortSettings::*index;
  std::size_t items;
};
constexpr PortField kPortFields[] = {
    {"baudIndex", &download::DownloadPortSettings::baudIndex, std::size(download::kDownloadRates)},
    {"dataBitsIndex", &download::DownloadPortSettings::dataBitsIndex, std::size(download::kDataBitsLabels)},
    {"parityIndex", &download::DownloadPortSettings::parityIndex, std::size(download::kParityLabels)},
    {"flowControlIndex", &download::DownloadPortSettings::flowControlIndex, std::size(download::kFlowControlLabels)},
};

}  // namespace

bool Preferences::checkWhileTyping() const {
  return QSettings(path_, QSettings::IniFormat).value(kCheckWhileTyping, true).toBool();
}

void Preferences::setCheckWhileTyping(bool on) const {
  QSettings(path_, QSettings::IniFormat).setValue(kCheckWhileTyping, on);
}

// The list is cut from its end, which drops the oldest entries if the file holds more than the
// menu shows. A missing key gives an empty list.
QStringList Preferences::recentFiles() const {
  QStringList files = QSettings(path_, QSettings::IniFormat).value(kRecentFiles).toStringList();
  while (files.size() > static_cast<qsizetype>(settings::kRecentFileCount)) files.removeLast();
  return files;
}

// Reads the list, has the settings code work the new path in, and writes the whole list back. The
// paths pass through UTF-8 std::string in both directions.
void Preferences::addRecentFile(const QString& path) const {
  std::vector<std::string> list;
  for (const QString& file : recentFiles()) list.push_back(file.toStdString());
  QStringList files;
  for (const std::string& file : settings::WithRecentFile(std::move(list), path.toStdString())) {
    files.append(QString::fromStdString(file));
  }
  QSettings(path_, QSettings::IniFormat).setValue(kRecentFiles, files);
}

download::DownloadPortSettings Preferences::lastPort() const {
  QSettings file(path_, QSettings::IniFormat);
  file.beginGroup(kPortGroup);
  // The default-constructed port supplies the fallback for each key, so a missing file or group
  // gives the defaults unchanged.
  download::DownloadPortSettings port;
  port.device = file.value("device", QString::fromStdString(port.device)).toString().toStdString();
  for (const PortField& field : kPortFields) {
    const int index = file.value(field.key, port.*field.index).toInt();
    // An index must lie below its list's item count: with 5 items, 4 is taken, while 5 or -1
    // leaves the default in place.
    if (index >= 0 && static_cast<std::size_t>(index) < field.items) port.*field.index = index;
  }
  port.viaIrTransceiver = file.value("viaIrTransceiver", port.viaIrTransceiver).toBool();
  return port;
}

void Preferences::setLastPort(const download::DownloadPortSettings& port) const {
  QSettings file(path_, QSettings::IniFormat);
  file.beginGroup(kPortGroup);
  file.setValue("device", QString::fromStdString(port.device));
  for (const PortField& field : kPortFields) file.setValue(field.key, port.*field.index);
  file.setValue("viaIrTransceiver", port.viaIrTransceiver);
}

std::vector<std::string> Preferences::lastOtherPorts() const {
  QSettings file(path_, QSettings::IniFormat);
  file.beginGroup(kPortGroup);
  std::vector<std::string> devices;
  for (const QString& device : file.value(kOtherPorts).toStringList()) devices.push_back(device.toStdString());
  return devices;
}

void Preferences::setLastOtherPorts(const std::vector<std::string>& devices) const {
  QStringList list;
  for (const std::string& device : devices) list.append(QString::fromStdString(device));
  QSettings file(path_, QSettings::IniFormat);
  file.beginGroup(kPortGroup);
  file.setValue(kOtherPorts, list);
}

QString DefaultPreferencesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/zepbc-ide.conf";
}

}  // namespace zepbc::ide
