#include "ide/work_files.h"

#include <QDir>
#include <QStandardPaths>

#include "base/printable_text.h"

namespace zepbc::ide {

namespace {

constexpr const char* kSessionPattern = "session-XXXXXX";
constexpr const char* kSessionLockName = "session.lock";

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Removes the private folders whose IDE no longer runs (nobody holds their lock).
void RemoveAbandonedSessions(const QString& directory) {
  const QDir parent(directory);
  for (const QString& name : parent.entryList({"session-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir session(parent.filePath(name));
    {
      const auto attempt = base::FileLock::TryLock(ToPath(session.filePath(kSessionLockName)));
      // Held: its IDE is running; failed: the folder is not ours to judge.
      if (!attempt.ok() || !attempt->has_value()) continue;
    }
    session.removeRecursively();
  }
}

// The data directory when it may be used, else the reason why not.
QString DataDirectoryProblem(const QString& dataDirectory) {
  if (dataDirectory.isEmpty()) return "No data directory is known for this user";
  if (const base::Status usable = base::UsePrivateDirectory(ToPath(dataDirectory)); !usable.ok()) {
    return QString("The data directory %1 can't be used: %2")
        .arg(FromStd(base::PrintablePath(ToPath(dataDirectory))), FromStd(usable.message()));
  }
  return {};
}

}  // namespace

QString DefaultDataDirectory() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

std::optional<WorkFiles> WorkFiles::create(const QString& dataDirectory, QString* error) {
  const QString problem = DataDirectoryProblem(dataDirectory);
  // Without a data directory of its own the folder goes where every program's temporary
  // files go; QTemporaryDir makes it owner-only with an unguessable name.
  const QString home = problem.isEmpty() ? QDir(dataDirectory).absolutePath() : QDir::tempPath();
  if (problem.isEmpty()) RemoveAbandonedSessions(home);
  auto instance = std::make_unique<QTemporaryDir>(QDir(home).filePath(kSessionPattern));
  if (!instance->isValid()) {
    if (error) *error = QString("Can't create a work folder in %1: %2").arg(home, instance->errorString());
    return std::nullopt;
  }
  const QString lockPath = QDir(instance->path()).filePath(kSessionLockName);
  auto attempt = base::FileLock::TryLock(ToPath(lockPath));
  if (!attempt.ok() || !attempt->has_value()) {
    const std::string reason = attempt.ok() ? "It is held by another process" : attempt.message();
    if (error) *error = QString("Can't lock the work folder %1: %2").arg(instance->path(), FromStd(reason));
    return std::nullopt;
  }
  return WorkFiles(problem.isEmpty() ? home : QString(), problem, std::move(instance), std::move(**attempt));
}

WorkFiles::WorkFiles(QString dataDirectory, QString problem, std::unique_ptr<QTemporaryDir> instance,
                     base::FileLock lock)
    : dataDirectory_(std::move(dataDirectory)),
      dataDirectoryProblem_(std::move(problem)),
      instance_(std::move(instance)),
      lock_(std::move(lock)) {}

WorkFiles::~WorkFiles() {
  lock_.reset();  // unlocked before its folder goes
}

QString WorkFiles::instanceDirectory() const { return instance_ ? instance_->path() : QString(); }
QString WorkFiles::workCopyPath() const { return QDir(instanceDirectory()).filePath(kWorkCopyName); }
QString WorkFiles::errorListingPath() const { return QDir(instanceDirectory()).filePath(kErrorListingName); }
QString WorkFiles::untitledObjectPath() const {
  return hasDataDirectory() ? QDir(dataDirectory_).filePath(kUntitledObjectName) : QString();
}
QString WorkFiles::ideStatePath() const {
  return hasDataDirectory() ? QDir(dataDirectory_).filePath(kIdeStateName) : QString();
}

}  // namespace zepbc::ide
