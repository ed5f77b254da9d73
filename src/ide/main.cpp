// zepbc-ide: the desktop IDE. Usage: zepbc-ide [PROGRAM.bas]
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <new>

#include "ide/app_info.h"
#include "ide/icon_themes.h"
#include "ide/main_window.h"
#include "ide/memory_guard.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"

namespace {

// What an IDE that cannot start (or runs out of memory outside any command) ends with.
constexpr int kExitFailure = 2;

int RunIde(int argc, char** argv) {
  zepbc::ide::QtUserInteraction user;
  zepbc::ide::GuardedApplication app(argc, argv, user);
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
  auto workFiles = zepbc::ide::WorkFiles::Create(zepbc::ide::DefaultDataDirectory(), &error);
  if (!workFiles) {
    std::fprintf(stderr, "zepbc-ide: %s\n", qPrintable(error));
    return 1;
  }
  zepbc::ide::MainWindow window(user, std::move(*workFiles));
  window.show();
  window.reportDataDirectoryProblem();
  // The title shows a program's full path, as after File Open.
  if (!parser.positionalArguments().isEmpty()) {
    window.openProgramFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
  }
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunIde(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("zepbc-ide: out of memory\n", stderr);
    return kExitFailure;
  }
}
