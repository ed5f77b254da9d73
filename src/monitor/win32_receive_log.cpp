// The monitor's log on Windows: a file opened for appending with the wide API.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "base/win32_text.h"
#include "monitor/receive_log.h"

namespace zepbc::monitor {

ReceiveLog::~ReceiveLog() { Close(); }

base::Status ReceiveLog::Open(const std::filesystem::path& path) {
  Close();
  if (const DWORD found = ::GetFileAttributesW(base::win32::ApiPath(path).c_str());
      found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return base::Failure{"Is a directory"};
  }
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end, also when another
  // program appends too.
  base::win32::Handle file(::CreateFileW(base::win32::ApiPath(path).c_str(), FILE_APPEND_DATA,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return base::win32::LastError();
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_WRONLY | _O_APPEND | _O_BINARY);
  if (fd < 0) return base::Failure{"Too many open files"};
  file.Release();
  fd_ = fd;
  return {};
}

base::Status ReceiveLog::Append(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const int written = ::_write(fd_, bytes.data(), static_cast<unsigned>(bytes.size()));
    if (written <= 0) return base::win32::LastError();
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

void ReceiveLog::Close() {
  if (fd_ < 0) return;
  ::_close(fd_);
  fd_ = -1;
}

}  // namespace zepbc::monitor
