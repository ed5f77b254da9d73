/*
 * Adds the system's icon folders to Qt's theme search paths, skipping those already listed, and
 * sets a common theme as the fallback.
 */
#include "ide/icon_themes.h"

#include <QIcon>
#include <QStandardPaths>

namespace zepbc::ide {

void UseSystemIconThemes() {
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory)) {
    if (!paths.contains(folder)) paths << folder;
  }
  QIcon::setThemeSearchPaths(paths);
  constexpr const char* kCommonTheme = "Adwaita";
  // A theme the platform has named is kept.
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(kCommonTheme);
  QIcon::setFallbackThemeName(kCommonTheme);
}

}  // namespace zepbc::ide
