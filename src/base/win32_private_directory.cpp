// Private directories and the work-folder lock on Windows. A folder made below the user's
// profile (%LOCALAPPDATA%) inherits its owner-only access, so no permission is changed here.

#include <fcntl.h>
#include <io.h>

#include "base/private_directory.h"
#include "base/win32_text.h"

namespace zepbc::base {

namespace {

// A link to a directory carries both the reparse-point and the directory attribute, so the link
// test has to come first; in the other order such a link would pass as a plain directory.
Status CheckExisting(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileError{"It is a symbolic link, not a directory"};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FileError{"Not a directory"};
  return {};
}

}  // namespace

// An existing directory is accepted as it stands and nothing in it is touched. Only when the
// attributes can't be read does the function go on to create the path.
Status UsePrivateDirectory(const std::filesystem::path& path) {
  if (const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(path).c_str());
      attributes != INVALID_FILE_ATTRIBUTES) {
    return CheckExisting(attributes);
  }
  // CreateDirectoryW makes only the last component, so the parents must exist before it is called.
  // A bare name has no parent and skips this step.
  if (path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return FileError{error.message()};
  }
  if (::CreateDirectoryW(win32::ApiPath(path).c_str(), nullptr)) return {};
  if (::GetLastError() != ERROR_ALREADY_EXISTS) return win32::LastError();
  // Made by someone else meanwhile: judged as any existing one.
  const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return win32::LastError();
  return CheckExisting(attributes);
}

// The lock held so far is released before the other one is taken over. Setting the source to -1
// keeps its destructor from closing the descriptor a second time.
FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::_close(fd_);  // closing the handle releases the lock
}

// Three outcomes: a FileLock when the lock was taken, an empty optional when somebody else holds
// it, and a failure for anything else.
Result<std::optional<FileLock>> FileLock::TryLock(const std::filesystem::path& path) {
  // OPEN_ALWAYS creates the lock file when it is missing. Sharing read and write lets a second
  // process open it too, so that the contest is decided by LockFileEx and not by a sharing
  // violation here.
  win32::Handle file(::CreateFileW(win32::ApiPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
  if (!file.valid()) return win32::LastError();
  OVERLAPPED whole{};
  if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return std::optional<FileLock>();
    return win32::ErrorText(error);
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDWR | _O_BINARY);
  if (fd < 0) return FileError{"Too many open files"};
  // From here the descriptor owns the handle. Releasing it only after the descriptor exists means
  // every earlier return still closes the file.
  file.Release();
  return std::optional(FileLock(fd));
}

}  // namespace zepbc::base
