#pragma once

// Where the IDE keeps its files: the per-user data directory (owner-only) holds the IDE state
// file and the object program of an untitled program; the work copy and the error listing of
// this window live in a private folder inside it, removed when the IDE ends, so two IDE
// windows never overwrite each other's compile. Each folder holds a lock file while its IDE
// runs; the folder of an IDE that was killed is removed by the next one that starts.

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace zepbc::ide {

inline constexpr const char* kWorkCopyName = "_korvan_.tmp";
inline constexpr const char* kErrorListingName = "_korvan_.err";
inline constexpr const char* kUntitledObjectName = "_korvan_.zep";
inline constexpr const char* kIdeStateName = "_korvan_.ini";

class WorkFiles {
 public:
  // Creates (owner-only) the data directory and the private folder; nullopt with `error` set
  // when either cannot be made.
  static std::optional<WorkFiles> create(const QString& dataDirectory, QString* error);

  WorkFiles(WorkFiles&&) noexcept = default;
  WorkFiles& operator=(WorkFiles&&) noexcept = default;
  ~WorkFiles();

  QString dataDirectory() const { return dataDirectory_; }
  QString instanceDirectory() const;
  QString workCopyPath() const;
  QString errorListingPath() const;
  QString untitledObjectPath() const;
  QString ideStatePath() const;

 private:
  WorkFiles(QString dataDirectory, std::unique_ptr<QTemporaryDir> instance, std::unique_ptr<QLockFile> lock);

  QString dataDirectory_;
  std::unique_ptr<QTemporaryDir> instance_;  // removed with its files when destroyed
  std::unique_ptr<QLockFile> lock_;          // held while this IDE runs; released first
};

// The data directory of this user: QStandardPaths::AppLocalDataLocation.
QString DefaultDataDirectory();

}  // namespace zepbc::ide
