#include "ide/program_starters.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <map>
#include <vector>

#include "base/file_io.h"
#include "ide/main_window.h"
#include "ide/source_editor.h"
#include "settings/settings_file.h"
#include "templates/data_locations.h"
#include "templates/example_catalogue.h"
#include "templates/program_templates.h"

namespace zepbc::ide {
namespace {

namespace st = settings;
namespace tp = templates;

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The example's settings: its own settings file when it has one, else the current settings,
// moved to a target the example is written for when the current one is not.
st::ProjectSettings ExampleSettings(const tp::ExampleProgram& example, const QString& programPath,
                                    const st::ProjectSettings& current) {
  st::ProjectSettings settings = current;
  // The settings file lies beside the example, under the same name with the extension .ini. It
  // counts only when it both loads and applies.
  const auto own = st::LoadSettingsFile(base::WithExtension(programPath.toStdString(), ".ini"));
  if (own.state == st::SettingsFileLoad::State::kLoaded &&
      st::ReadProgramSettings(own.bytes, settings) == st::ProgramSettingsStatus::kApplied) {
    return settings;
  }
  // Starts again from the current settings, so nothing that an unsuccessful read may have put into
  // the copy is kept.
  settings = current;
  if (!tp::IsWrittenFor(example.targets, settings.targetTerminal)) {
    // The first fitting model in table order wins. If none fits, the current target stays.
    for (const language::TerminalModel& model : language::kTerminalModels) {
      if (tp::IsWrittenFor(example.targets, model.code)) {
        st::ApplyTargetChoice(settings, model.code);
        break;
      }
    }
  }
  return settings;
}

// Menu help in the status bar, as the other menu items have.
void ShowHelpWhileHovered(MainWindow& window, QMenu& menu) {
  // Hovering shows the item's status tip, and hiding the menu clears the text so that it does not
  // linger in the status bar.
  QObject::connect(&menu, &QMenu::hovered, &window, [&window](QAction* action) { window.showMenuHelp(action->statusTip()); });
  QObject::connect(&menu, &QMenu::aboutToHide, &window, [&window] { window.showMenuHelp(QString()); });
}

void OpenExampleCopy(MainWindow& window, const tp::ExampleProgram& example, const QString& folder) {
  const QString path = QDir(folder).filePath(Latin1(example.file));
  // An example the editor could not hold whole is not copied into it.
  const base::Result<base::FileBytes> text = base::ReadFileBytes(path.toStdString(), kEditorProgramInput);
  if (!text.ok()) {
    window.showFileError(QString("Can't open the example %1: %2").arg(path, QString::fromStdString(text.message())));
    return;
  }
  window.startUntitledCopy(text->bytes, ExampleSettings(example, path, window.projectSettings()));
}

void AddTemplatesMenu(MainWindow& window, QMenu& fileMenu) {
  QMenu* menu = fileMenu.addMenu("New from &Template");
  menu->setObjectName("templatesMenu");
  ShowHelpWhileHovered(window, *menu);
  for (const tp::ProgramTemplate& program : tp::ProgramTemplates()) {
    QAction* action = menu->addAction(Latin1(program.title));
    action->setObjectName(QString("template:%1").arg(Latin1(program.name)));
    action->setStatusTip("Creates a new document: " + Latin1(program.description));
    // The handler keeps a reference to the table row, so the template table must live as long as
    // the menu.
    QObject::connect(action, &QAction::triggered, &window, [&window, &program] {
      window.startUntitledCopy(tp::TemplateProgramBytes(program),
                               tp::TemplateSettings(program, window.projectSettings().targetTerminal));
    });
  }
}

void AddExamplesMenu(MainWindow& window, QMenu& fileMenu, const QString& folder) {
  QMenu* menu = fileMenu.addMenu("E&xamples");
  menu->setObjectName("examplesMenu");
  std::map<std::string_view, QMenu*> groups;
  for (const tp::ExampleProgram& example : tp::kExamplePrograms) {
    // A reference to the map's slot: a group seen for the first time starts as null, and the
    // assignment below stores its new submenu in the map. Submenus therefore appear in the order
    // in which their groups first occur in the catalogue, and later examples of a group join the
    // same one.
    QMenu*& group = groups[example.group];
    if (group == nullptr) {
      group = menu->addMenu(Latin1(example.group));
      ShowHelpWhileHovered(window, *group);
    }
    QAction* action = group->addAction(QString("%1 (%2)").arg(Latin1(example.title),
                                                              QString::fromStdString(tp::TargetsText(example.targets))));
    action->setObjectName(QString("example:%1").arg(Latin1(example.file)));
    action->setStatusTip("Opens a copy of the example program " + Latin1(example.file));
    // Checked once, while the menu is built; a file that disappears later is reported when its
    // item is clicked.
    action->setEnabled(!folder.isEmpty() && QFile::exists(QDir(folder).filePath(Latin1(example.file))));
    // The folder is captured by value because the caller's string may be gone by the time of the
    // click; the example is a row of the catalogue and is captured by reference.
    QObject::connect(action, &QAction::triggered, &window,
                     [&window, &example, folder] { OpenExampleCopy(window, example, folder); });
  }
}

}  // namespace

void AddProgramStarterMenus(MainWindow& window, QMenu& fileMenu, const QString& examplesFolder) {
  fileMenu.addSeparator();
  AddTemplatesMenu(window, fileMenu);
  AddExamplesMenu(window, fileMenu, examplesFolder);
}

QString FindExamplesFolder(const QString& executableDirectory) {
  const auto folder = tp::FindDataFolder(executableDirectory.toStdString(), "examples");
  // An empty result is what AddProgramStarterMenus() takes as no examples found.
  return folder ? QString::fromStdString(folder->string()) : QString();
}

}  // namespace zepbc::ide
