// The standard streams and arguments on Windows: binary streams, a UTF-8 console, and the
// wide command line turned into UTF-8.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "base/win32_text.h"
#include "cli/console.h"

namespace zepbc::cli {

StandardStreams PrepareStandardStreams() {
  // Text mode would write CR LF for every LF, so a listing's CR LF would become CR CR LF.
  for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) ::_setmode(fd, _O_BINARY);
  // The reports' full-width colon and paths are UTF-8 bytes.
  ::SetConsoleOutputCP(CP_UTF8);
  return {::_isatty(kStandardError) != 0, ::_isatty(kStandardInput) != 0};
}

std::vector<std::string> CommandLineArguments(int, char**) {
  // The narrow argv is in the ANSI code page, which cannot hold every name: the wide one can.
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(base::win32::Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

// Windows has no SIGPIPE: a write to a closed pipe fails, which is what is wanted.
void IgnoreBrokenPipe() {}

}  // namespace zepbc::cli
