#include "ide/work_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zepbc::ide {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr const char* kSessionPattern = "session-XXXXXX";
constexpr const char* kSessionLockName = "session.lock";

// Removes the private folders whose IDE no longer runs (their lock is free or stale).
void RemoveAbandonedSessions(const QString& dataDirectory) {
  const QDir data(dataDirectory);
  for (const QString& name : data.entryList({"session-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir session(data.filePath(name));
    QLockFile lock(session.filePath(kSessionLockName));
    lock.setStaleLockTime(0);  // only a dead owner makes a lock stale, never its age
    if (!lock.tryLock(0)) continue;  // its IDE is running
    lock.unlock();
    session.removeRecursively();
  }
}

}  // namespace

QString DefaultDataDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

std::optional<WorkFiles> WorkFiles::create(const QString& dataDirectory, QString* error) {
  if (dataDirectory.isEmpty() || !QDir().mkpath(dataDirectory) ||
      !QFile::setPermissions(dataDirectory, kOwnerOnly)) {
    if (error) *error = QString("Can't create the data directory %1").arg(dataDirectory);
    return std::nullopt;
  }
  RemoveAbandonedSessions(dataDirectory);
  // QTemporaryDir makes its folder owner-only with an unguessable name.
  auto instance = std::make_unique<QTemporaryDir>(QDir(dataDirectory).filePath(kSessionPattern));
  if (!instance->isValid()) {
    if (error) *error = QString("Can't create a work folder in %1: %2").arg(dataDirectory, instance->errorString());
    return std::nullopt;
  }
  auto lock = std::make_unique<QLockFile>(QDir(instance->path()).filePath(kSessionLockName));
  if (!lock->tryLock(0)) {
    if (error) *error = QString("Can't lock the work folder %1").arg(instance->path());
    return std::nullopt;
  }
  return WorkFiles(QDir(dataDirectory).absolutePath(), std::move(instance), std::move(lock));
}

WorkFiles::WorkFiles(QString dataDirectory, std::unique_ptr<QTemporaryDir> instance, std::unique_ptr<QLockFile> lock)
    : dataDirectory_(std::move(dataDirectory)), instance_(std::move(instance)), lock_(std::move(lock)) {}

WorkFiles::~WorkFiles() {
  lock_.reset();  // unlocked before its folder goes
}

QString WorkFiles::instanceDirectory() const { return instance_ ? instance_->path() : QString(); }
QString WorkFiles::workCopyPath() const { return QDir(instanceDirectory()).filePath(kWorkCopyName); }
QString WorkFiles::errorListingPath() const { return QDir(instanceDirectory()).filePath(kErrorListingName); }
QString WorkFiles::untitledObjectPath() const { return QDir(dataDirectory_).filePath(kUntitledObjectName); }
QString WorkFiles::ideStatePath() const { return QDir(dataDirectory_).filePath(kIdeStateName); }

}  // namespace zepbc::ide
