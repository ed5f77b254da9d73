#include "ide/icon_themes.h"

#include <QIcon>
#include <QStandardPaths>

namespace zepbc::ide {

namespace {

constexpr const char* kCommonTheme = "Adwaita";
// The theme every other one inherits. It holds applications' own icons, not the actions of a
// toolbar, so a desktop that names it has chosen no theme: each lookup there misses and goes
// on to the fallback, which costs the start several milliseconds.
constexpr const char* kBaseTheme = "hicolor";

}  // namespace

QString IconThemeToUse(const QString& platformTheme) {
  return platformTheme.isEmpty() || platformTheme == QLatin1String(kBaseTheme) ? QString::fromLatin1(kCommonTheme)
                                                                               : platformTheme;
}

void UseSystemIconThemes() {
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory)) {
    if (!paths.contains(folder)) paths << folder;
  }
  QIcon::setThemeSearchPaths(paths);
  const QString theme = IconThemeToUse(QIcon::themeName());
  if (theme != QIcon::themeName()) QIcon::setThemeName(theme);
  QIcon::setFallbackThemeName(kCommonTheme);
}

}  // namespace zepbc::ide
