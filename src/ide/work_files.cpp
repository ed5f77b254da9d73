#include "ide/work_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zepbc::ide {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

QString DefaultDataDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

std::optional<WorkFiles> WorkFiles::Create(const QString& dataDirectory, QString* error) {
  if (dataDirectory.isEmpty() || !QDir().mkpath(dataDirectory) ||
      !QFile::setPermissions(dataDirectory, kOwnerOnly)) {
    if (error) *error = QString("Can't create the data directory %1").arg(dataDirectory);
    return std::nullopt;
  }
  // QTemporaryDir makes its folder owner-only with an unguessable name.
  auto instance = std::make_unique<QTemporaryDir>(QDir(dataDirectory).filePath("session-XXXXXX"));
  if (!instance->isValid()) {
    if (error) *error = QString("Can't create a work folder in %1: %2").arg(dataDirectory, instance->errorString());
    return std::nullopt;
  }
  return WorkFiles(QDir(dataDirectory).absolutePath(), std::move(instance));
}

WorkFiles::WorkFiles(QString dataDirectory, std::unique_ptr<QTemporaryDir> instance)
    : dataDirectory_(std::move(dataDirectory)), instance_(std::move(instance)) {}

WorkFiles::~WorkFiles() = default;

QString WorkFiles::instanceDirectory() const { return instance_ ? instance_->path() : QString(); }
QString WorkFiles::workCopyPath() const { return QDir(instanceDirectory()).filePath(kWorkCopyName); }
QString WorkFiles::errorListingPath() const { return QDir(instanceDirectory()).filePath(kErrorListingName); }
QString WorkFiles::untitledObjectPath() const { return QDir(dataDirectory_).filePath(kUntitledObjectName); }
QString WorkFiles::ideStatePath() const { return QDir(dataDirectory_).filePath(kIdeStateName); }

}  // namespace zepbc::ide
