#pragma once

// File > New from Template and File > Examples: submenus built from the core's template table
// and example catalogue. Both start an untitled copy, so the installed originals are never
// opened for writing.

#include <QString>

class QMenu;

namespace zepbc::ide {

class MainWindow;

// Adds both submenus at the end of `fileMenu`. `examplesFolder` is where the example
// programs are (empty when none were found: the Examples items are then disabled).
void AddProgramStarterMenus(MainWindow& window, QMenu& fileMenu, const QString& examplesFolder);

// Where the installed examples are for an IDE started from `executableDirectory`, or empty.
QString FindExamplesFolder(const QString& executableDirectory);

}  // namespace zepbc::ide
