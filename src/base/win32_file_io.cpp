// The file functions of this layer on Windows: wide paths, handles opened with CreateFileW
// and handed to the C runtime as descriptors, replaces with MoveFileExW.

#include <fcntl.h>
#include <io.h>

#include <array>
#include <optional>
#include <random>
#include <string_view>

#include "base/file_io.h"
#include "base/printable_text.h"
#include "base/system_file.h"
#include "base/win32_text.h"

namespace zepbc::base {

namespace {

using win32::Handle;
using win32::LastError;

// A short name, so that a long target name still gets a temporary beside it.
constexpr std::wstring_view kTemporaryPrefix = L".zepbc-";
constexpr std::size_t kTemporaryRandomChars = 8;
// Tries before giving up on finding a free temporary name (each try is a fresh random name).
constexpr int kTemporaryNameTries = 100;
// Other programs may read, write and rename a file while it is read, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileError DeviceRefused() { return FileError{"Not a regular file: a device"}; }

// What is at `path`, without opening it; false with the reason when nothing can be learnt.
struct FoundFile {
  bool exists = false;
  DWORD attributes = 0;
};
// Longer names are refused by every Windows file system, as by Linux's.
constexpr std::size_t kMaxNameLength = 255;

Result<FoundFile> LookAt(const std::filesystem::path& path) {
  if (win32::NamesDevice(path)) return DeviceRefused();
  if (path.filename().native().size() > kMaxNameLength) return FileError{"File name too long"};
  const DWORD attributes = ::GetFileAttributesW(win32::ApiPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return FoundFile{true, attributes};
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return FoundFile{};
  return win32::ErrorText(error);
}

Status NotRegularFile(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileError{"Is a directory"};
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return DeviceRefused();
  return {};
}

// A handle's file is on a disk (not a pipe, console or device).
Status OnDisk(HANDLE handle) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) return DeviceRefused();
  return {};
}

// The C runtime's descriptor for `handle`, which it then owns.
Result<system::FileDescriptor> AsDescriptor(Handle handle, int flags) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
  if (fd < 0) return FileError{"Too many open files"};
  handle.Release();
  return system::FileDescriptor(fd);
}

// Volume and index of a file: the same pair is the same file under any name.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  // No access asked for: a file another program holds without sharing still tells who it is.
  const Handle file(::CreateFileW(win32::ApiPath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::wstring RandomName() {
  constexpr std::wstring_view kAlphabet = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::wstring name(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporaryRandomChars; ++i) name += kAlphabet[random() % kAlphabet.size()];
  return name;
}

struct TemporaryFile {
  Handle file;
  std::filesystem::path path;
};

Status CreateTemporary(const std::filesystem::path& directory, TemporaryFile& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::filesystem::path candidate = directory / RandomName();
    Handle file(::CreateFileW(win32::ApiPath(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) {
      temporary.file = Handle(file.Release());
      temporary.path = std::move(candidate);
      return {};
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return FileError{"File exists"};
}

Status WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kMaxWrite = 1 << 30;  // WriteFile takes a 32-bit count
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kMaxWrite));
    if (!::WriteFile(file, bytes.data(), size, &written, nullptr)) return LastError();
    bytes = bytes.subspan(written);
  }
  return {};
}

// Puts the written temporary file in the target's place: one move that replaces the old file
// (a reader sees the old file or the whole new one). A durable write waits until the move is
// on disk. A replaced file's attributes (hidden, archive, not indexed) stay.
Status MoveIntoPlace(const TemporaryFile& temporary, const std::filesystem::path& target, Durability durability,
                     std::optional<DWORD> replacedAttributes) {
  if (replacedAttributes) ::SetFileAttributesW(win32::ApiPath(temporary.path).c_str(), *replacedAttributes);
  DWORD flags = MOVEFILE_REPLACE_EXISTING;
  if (durability == Durability::kDurable) flags |= MOVEFILE_WRITE_THROUGH;
  if (!::MoveFileExW(win32::ApiPath(temporary.path).c_str(), win32::ApiPath(target).c_str(), flags)) return LastError();
  return {};
}

// A file another program holds without sharing cannot be replaced: said before anything is
// written, since a failed replace can leave the system's own temporary file behind.
Status NotHeldElsewhere(const std::filesystem::path& target) {
  const Handle file(::CreateFileW(win32::ApiPath(target).c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) return LastError();
  return {};
}

}  // namespace

namespace system {

bool CloseDescriptor(int fd) { return ::_close(fd) == 0; }

std::string PathText(const std::filesystem::path& path) { return win32::Utf8FromWide(path.native()); }

std::filesystem::path PathFromText(std::string_view text) { return std::filesystem::path(win32::WideFromUtf8(text)); }

Result<OpenedFile> OpenRegularFile(const std::filesystem::path& path) {
  const Result<FoundFile> found = LookAt(path);
  if (!found.ok()) return found.failure();
  if (!found->exists) return FileError{"No such file or directory"};
  if (Status regular = NotRegularFile(found->attributes); !regular.ok()) return regular.failure();
  Handle file(::CreateFileW(win32::ApiPath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastError();
  if (Status disk = OnDisk(file.get()); !disk.ok()) return disk.failure();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return LastError();
  Result<FileDescriptor> fd = AsDescriptor(std::move(file), _O_RDONLY);
  if (!fd.ok()) return fd.failure();
  return OpenedFile{std::move(*fd), static_cast<std::uint64_t>(size.QuadPart)};
}

Result<FileDescriptor> OpenForReading(const std::filesystem::path& path) {
  Handle file(::CreateFileW(win32::ApiPath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return LastError();
  return AsDescriptor(std::move(file), _O_RDONLY);
}

Result<std::size_t> ReadAvailable(int fd, std::span<std::uint8_t> into) {
  constexpr std::size_t kMaxRead = 1 << 30;  // _read takes an unsigned int count
  const int got = ::_read(fd, into.data(), static_cast<unsigned>(std::min(into.size(), kMaxRead)));
  if (got < 0) return win32::ErrorText(::GetLastError());
  return static_cast<std::size_t>(got);
}

Status Rewind(int fd) {
  if (::_lseeki64(fd, 0, SEEK_SET) != 0) return FileError{"Illegal seek"};
  return {};
}

}  // namespace system

Result<std::filesystem::path> CheckOutputPath(const std::filesystem::path& path,
                                              std::span<const ProtectedInput> inputs) {
  const Result<FoundFile> found = LookAt(path);
  if (!found.ok()) return found.failure();
  if (!found->exists) return path;
  if (Status regular = NotRegularFile(found->attributes); !regular.ok()) return regular.failure();
  // A read-only file is one the user chose to keep; the shell would refuse it too.
  if ((found->attributes & FILE_ATTRIBUTE_READONLY) != 0) return FileError{"Permission denied"};
  const std::optional<FileIdentity> output = IdentityOf(path);
  for (const ProtectedInput& input : inputs) {
    if (output && IdentityOf(input.path) == output) {
      return FileError{"It is " + std::string(input.what) + " " + PrintablePath(input.path) + " itself"};
    }
  }
  return path;
}

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Durability durability, std::span<const ProtectedInput> inputs) {
  const Result<std::filesystem::path> checked = CheckOutputPath(path, inputs);
  if (!checked.ok()) return checked.failure();
  const std::filesystem::path& target = *checked;
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::optional<DWORD> replacedAttributes;
  if (const DWORD found = ::GetFileAttributesW(win32::ApiPath(target).c_str()); found != INVALID_FILE_ATTRIBUTES) {
    replacedAttributes = found;
    if (Status free = NotHeldElsewhere(target); !free.ok()) return free;
  }

  TemporaryFile temporary;
  if (Status created = CreateTemporary(directory, temporary); !created.ok()) return created;
  Status status = WriteAll(temporary.file.get(), bytes);
  if (status.ok() && durability == Durability::kDurable && !::FlushFileBuffers(temporary.file.get())) {
    status = LastError();
  }
  if (!::CloseHandle(temporary.file.Release()) && status.ok()) status = LastError();
  if (status.ok()) status = MoveIntoPlace(temporary, target, durability, replacedAttributes);
  if (!status.ok()) {
    ::DeleteFileW(win32::ApiPath(temporary.path).c_str());
    return status;
  }
  return {};
}

}  // namespace zepbc::base
