#pragma once

// The toolbar takes its icons from the desktop's icon theme. Where the platform names no
// theme (a minimal session, the offscreen platform of the tests) or only the base theme that
// all others inherit, the icon folders of the system's data directories are searched and the
// common freedesktop theme is used.

#include <QString>

namespace zepbc::ide {

// The theme the IDE looks its icons up in, given the one the platform names.
QString IconThemeToUse(const QString& platformTheme);

void UseSystemIconThemes();

}  // namespace zepbc::ide
