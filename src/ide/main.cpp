// zepbc-ide: the desktop IDE. Usage: zepbc-ide [--version] [PROGRAM.bas]
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ide/app_info.h"
#include "ide/application_identity.h"
#include "ide/first_paint_probe.h"
#include "ide/icon_themes.h"
#include "ide/ide_arguments.h"
#include "ide/main_window.h"
#include "ide/memory_guard.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"
#include "version.h"

namespace {

// What an IDE that runs out of memory outside any command ends with.
constexpr int kExitOutOfMemory = 2;

// The arguments Qt left after taking its own options.
std::vector<std::string> ApplicationArguments() {
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  std::vector<std::string> texts;
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit().toStdString());
  return texts;
}

int RunIde(int argc, char** argv) {
  // Answered before the application object exists: they need no display.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> answered = zepbc::ide::AnswerWithoutWindow(args, std::cout)) return *answered;

  zepbc::ide::QtUserInteraction user;
  zepbc::ide::GuardedApplication app(argc, argv, user);
  zepbc::ide::SetApplicationIdentity();
  zepbc::ide::UseSystemIconThemes();

  const std::vector<std::string> rest = ApplicationArguments();
  const std::vector<std::string_view> restViews(rest.begin(), rest.end());
  const zepbc::ide::IdeStart start = zepbc::ide::ReadIdeArguments(restViews, std::cerr);
  if (start.exitStatus) return *start.exitStatus;

  QString error;
  auto workFiles = zepbc::ide::WorkFiles::create(zepbc::ide::DefaultDataDirectory(), &error);
  if (!workFiles) {
    std::fprintf(stderr, "zepbc-ide: %s\n", qPrintable(error));
    return 1;
  }
  zepbc::ide::MainWindow window(user, std::move(*workFiles));
  if (qEnvironmentVariableIsSet(zepbc::ide::kFirstPaintProbeVariable)) zepbc::ide::InstallFirstPaintProbe(window);
  window.show();
  window.reportDataDirectoryProblem();
  if (start.program) {
    const QFileInfo file(QString::fromLocal8Bit(*start.program));
    // An object program (a file manager opening a .zep) is offered for downloading once the
    // window is up; anything else is opened as a program, its title showing the full path.
    if (file.suffix().compare("zep", Qt::CaseInsensitive) == 0) {
      QTimer::singleShot(0, &window, [&window, path = file.absoluteFilePath()] { window.downloadObjectProgram(path); });
    } else {
      window.openProgramFile(file.absoluteFilePath());
    }
  }
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunIde(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("zepbc-ide: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}
