// The start-up benchmark's yardstick: a bare Qt main window holding an empty QScintilla
// editor, with the same first-paint probe as zepbc-ide (scripts/startup-bench.sh).
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include <Qsci/qsciscintilla.h>

#include "ide/first_paint_probe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QsciScintilla(&window));
  // As large as the IDE's frame: the screen's available part.
  window.resize(QGuiApplication::primaryScreen()->availableGeometry().size());
  zepbc::ide::InstallFirstPaintProbe(window);
  window.show();
  return app.exec();
}
