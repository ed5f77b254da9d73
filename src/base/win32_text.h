#pragma once

// What the Win32 implementations of this layer share: UTF-8 (the core's text) to and from the
// UTF-16 the wide APIs take, and the system's reason for the last failure.

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace zepbc::base::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The reason for a Win32 error code, in the words the POSIX build uses where there are such
// ("No such file or directory", "Permission denied"), else in the system's own words.
FileError ErrorText(DWORD error);
inline FileError LastError() { return ErrorText(::GetLastError()); }

// Closes a HANDLE when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (valid()) ::CloseHandle(handle_);
      handle_ = other.Release();
    }
    return *this;
  }
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }

 private:
  HANDLE handle_;
};

// Whether the last component of `path` is one of the names Windows gives a device in every
// folder (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without an extension), or the
// path names a device directly (\\.\COM1).
bool NamesDevice(const std::filesystem::path& path);

// `path` as the wide file APIs take it: a path of MAX_PATH characters or more gets the "\\?\"
// form, which has no length limit (and is absolute); a shorter one stays as it is.
std::wstring ApiPath(const std::filesystem::path& path);

}  // namespace zepbc::base::win32
