#pragma once

// The toolbar takes its icons from the desktop's icon theme. Where the platform names no
// theme (a minimal session, the offscreen platform of the tests), the icon folders of the
// system's data directories are searched and the common freedesktop theme is used.

namespace zepbc::ide {

void UseSystemIconThemes();

}  // namespace zepbc::ide
