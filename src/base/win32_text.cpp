/*
 * Translates text, error codes and paths between the forms the portable code uses and those the
 * wide Win32 calls take. ErrorText searches a fixed table first and asks the system only about
 * codes the table lacks, passing the answer through Utf8FromWide. ApiPath and NamesDevice judge a
 * path by its spelling and never open the file. No call leaves state behind for the next one.
 */
#include "base/win32_text.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace zepbc::base::win32 {

namespace {

struct ErrorWords {
  DWORD error;
  std::string_view words;
};

// Win32 errors with the words the POSIX build shows for the same failure, so that messages
// read alike on both systems.
constexpr ErrorWords kErrorWords[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_NAME, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_FILE_EXISTS, "File exists"},
    {ERROR_ALREADY_EXISTS, "File exists"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_SHARING_VIOLATION, "The file is in use by another program"},
    {ERROR_LOCK_VIOLATION, "The file is in use by another program"},
};

// The device names every folder has; an extension does not make them files.
constexpr std::wstring_view kDeviceNames[] = {
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
    L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9",
};

// Ranges of different length are never equal, so COM10 does not match COM1.
bool SameLetters(std::wstring_view a, std::wstring_view b) {
  return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  // The conversion call treats a zero length as an error, so empty text is answered here.
  if (text.empty()) return {};
  // Without an output buffer the call only returns the number of UTF-16 units needed; the second
  // call fills a string of exactly that size. The explicit input length means no terminating null
  // is needed or counted.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

FileError ErrorText(DWORD error) {
  for (const ErrorWords& row : kErrorWords) {
    if (row.error == error) return FileError{std::string(row.words)};
  }
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through this pointer, hence the cast below. It must go back through LocalFree once the words
  // are copied.
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // A code the system has no text for is shown by its number, such as "Error 12345".
  std::wstring words = length > 0 ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
  if (buffer != nullptr) ::LocalFree(buffer);
  // The system ends its words with ".\r\n"; the callers add their own punctuation.
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) words.pop_back();
  return FileError{Utf8FromWide(words)};
}

std::wstring ApiPath(const std::filesystem::path& path) {
  // Room for the 8.3 names and the temporary names the APIs add to a folder's path.
  constexpr std::size_t kShortEnough = MAX_PATH - 12;
  const std::wstring& text = path.native();
  if (text.size() < kShortEnough || text.starts_with(L"\\\\?\\") || text.starts_with(L"\\\\.\\")) return text;
  std::error_code error;
  const std::wstring full = std::filesystem::absolute(path, error).lexically_normal().make_preferred().native();
  if (error) return text;
  // A network path drops its two leading backslashes: \\server\share\a becomes
  // \\?\UNC\server\share\a.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

bool NamesDevice(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  if (text.starts_with(L"\\\\.\\") || text.starts_with(L"//./")) return true;
  const std::filesystem::path fileName = path.filename();
  std::wstring_view name = fileName.native();
  // Cutting at the first dot, not the last, reduces "nul.tar.gz" to "nul". Trailing spaces and
  // colons go next, so "aux .txt" and "COM1:" are recognized as well.
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.remove_suffix(1);
  return std::ranges::any_of(kDeviceNames, [&](std::wstring_view device) { return SameLetters(name, device); });
}

}  // namespace zepbc::base::win32
