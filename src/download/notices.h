#pragma once

// Every message and question of a download, with its caption and icon. The command line and
// the IDE show them their own way; the texts are fixed here once.

#include <string_view>

#include "settings/program_files.h"
#include "settings/settings_block.h"

namespace zepbc::download {

enum class NoticeIcon { kWarning, kQuestion, kInformation };

struct Notice {
  std::string_view caption;
  std::string_view text;
  NoticeIcon icon;
};

inline constexpr Notice kCantOpenFile{"Error", settings::kCantOpenFileMessage, NoticeIcon::kWarning};
inline constexpr Notice kObjectProgramDamaged{"Error", "The object program is damaged.", NoticeIcon::kWarning};
inline constexpr Notice kCantOpenPort{"Error", "Can't open the COM port!", NoticeIcon::kWarning};
inline constexpr Notice kCantSetLine{"Error", "Error on setting communication state", NoticeIcon::kWarning};
inline constexpr Notice kIrNotConfigured{"Error", "Can not configure the IR device !!!", NoticeIcon::kWarning};
inline constexpr Notice kTerminalNotReady{"Error", "Terminal is not ready!", NoticeIcon::kWarning};
inline constexpr Notice kCommunicationError{
    "Error", "Communication error!\nPlease reset your terminal and try again.", NoticeIcon::kWarning};
inline constexpr Notice kCantOpenIniFile{"Error", settings::kCantOpenIniFile, NoticeIcon::kWarning};
inline constexpr Notice kFrameRefused{
    "Error", "Error on downloading!\nPlease reset your terminal and try again!", NoticeIcon::kWarning};
inline constexpr Notice kRetryQuestion{"Error", "Download failed, would you like to retry?", NoticeIcon::kQuestion};
inline constexpr Notice kDownloadComplete{"Download", "Download completely!", NoticeIcon::kWarning};
inline constexpr Notice kDownloadCancelled{"Download", "Download cancelled.", NoticeIcon::kInformation};

// What a download shows and asks; the command line and the IDE each implement it.
class DownloadUi {
 public:
  virtual ~DownloadUi() = default;
  // `detail` is an optional second line, the system's reason (empty when there is none).
  virtual void Show(const Notice& notice, std::string_view detail) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Ask(const Notice& question) = 0;
  // The port is open and the terminal is waited for: before the line set-up and again
  // before every retried attempt, until OpenProgress (the handshake was answered).
  virtual void AwaitTerminal() = 0;
  virtual void OpenProgress() = 0;
  virtual void SetProgress(int percent) = 0;  // 0 to 100
  virtual void CloseProgress() = 0;
};

}  // namespace zepbc::download
