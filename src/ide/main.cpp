// zepbc-ide: the desktop IDE. Usage: zepbc-ide [PROGRAM.bas]
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

#include "ide/app_info.h"
#include "ide/icon_themes.h"
#include "ide/main_window.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("zepbc-ide");
  QApplication::setOrganizationName("zepbc");
  QApplication::setApplicationDisplayName(QString::fromLatin1(zepbc::ide::kProductName));
  QApplication::setDesktopFileName("zepbc-ide");
  zepbc::ide::UseSystemIconThemes();

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromLatin1(zepbc::ide::kApplicationTitle));
  parser.addHelpOption();
  parser.addPositionalArgument("program", "A BASIC program to open at start.", "[PROGRAM.bas]");
  parser.process(app);

  QString error;
  auto workFiles = zepbc::ide::WorkFiles::create(zepbc::ide::DefaultDataDirectory(), &error);
  if (!workFiles) {
    std::fprintf(stderr, "zepbc-ide: %s\n", qPrintable(error));
    return 1;
  }
  zepbc::ide::QtUserInteraction user;
  zepbc::ide::MainWindow window(user, std::move(*workFiles));
  window.show();
  // The title shows a program's full path, as after File Open.
  if (!parser.positionalArguments().isEmpty()) {
    window.openProgramFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
  }
  return app.exec();
}
