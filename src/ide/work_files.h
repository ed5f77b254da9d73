#pragma once

// Where the IDE keeps its files: the per-user data directory (owner-only) holds the IDE state
// file and the object program of an untitled program; the work copy and the error listing of
// this window live in a private folder inside it, removed when the IDE ends, so two IDE
// windows never overwrite each other's compile. Each folder holds a lock while its IDE runs;
// the folder of an IDE that was killed is removed by the next one that starts.
//
// A data directory is used only when it is a real directory owned by the user; otherwise
// the IDE runs without one (its private folder then lives in the system's temporary
// directory) and says why: untitled programs and the state file cannot be kept.

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "base/private_directory.h"

namespace zepbc::ide {

inline constexpr const char* kWorkCopyName = "_korvan_.tmp";
inline constexpr const char* kErrorListingName = "_korvan_.err";
inline constexpr const char* kUntitledObjectName = "_korvan_.zep";
inline constexpr const char* kIdeStateName = "_korvan_.ini";

class WorkFiles {
 public:
  // Uses (or creates, owner-only) the data directory and makes the private folder; nullopt
  // with `error` set only when no private folder can be made at all.
  static std::optional<WorkFiles> create(const QString& dataDirectory, QString* error);

  WorkFiles(WorkFiles&&) noexcept = default;
  WorkFiles& operator=(WorkFiles&&) noexcept = default;
  ~WorkFiles();

  bool hasDataDirectory() const { return !dataDirectory_.isEmpty(); }
  // Why there is no data directory, for the user; empty when there is one.
  QString dataDirectoryProblem() const { return dataDirectoryProblem_; }
  QString dataDirectory() const { return dataDirectory_; }  // empty without one
  QString instanceDirectory() const;
  QString workCopyPath() const;
  QString errorListingPath() const;
  QString untitledObjectPath() const;  // empty without a data directory
  QString ideStatePath() const;        // empty without a data directory

 private:
  WorkFiles(QString dataDirectory, QString problem, std::unique_ptr<QTemporaryDir> instance, base::FileLock lock);

  QString dataDirectory_;
  QString dataDirectoryProblem_;
  std::unique_ptr<QTemporaryDir> instance_;  // removed with its files when destroyed
  std::optional<base::FileLock> lock_;       // held while this IDE runs; released first
};

// The data directory of this user: QStandardPaths::AppLocalDataLocation.
QString DefaultDataDirectory();

}  // namespace zepbc::ide
