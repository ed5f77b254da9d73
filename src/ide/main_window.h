#pragma once

// The frame: menu, toolbar, status bar and the client area with the source and output
// windows. It routes the commands of the command table and keeps the enabling rules; the
// work itself is done by the controllers it owns (document, compile, download, print, find).

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "ide/command_table.h"
#include "ide/toolbar_state.h"
#include "ide/document_controller.h"
#include "ide/preferences.h"
#include "ide/user_interaction.h"
#include "ide/work_files.h"
#include "language/target_terminal.h"

class QLabel;

namespace zepbc::ide {

class BasicLexer;
class CompileController;
class DocumentController;
class DownloadController;
class EditorCommands;
class SerialMonitorWindow;
class FindDialog;
class OutputWindow;
class PrintController;
class EditorBreakpoints;
class SimulatorController;
class SimulatorWindow;
class SourceEditor;
class UserInteraction;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `preferences` keeps the IDE's own choices (recent files, checking while typing, the
  // last download port) apart from the fixed-layout IDE state file.
  MainWindow(UserInteraction& user, WorkFiles workFiles, Preferences preferences = Preferences(DefaultPreferencesPath()),
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs a command as the menu, an accelerator or the toolbar would.
  void runCommand(CommandId id);

  // Services other parts use: toolbar buttons, status text, the title. Setting a button sets
  // the fact it follows (Find and Compile share one, as do Cut and Copy).
  void setToolbarButtonEnabled(CommandId id, bool enabled);
  bool isToolbarButtonEnabled(CommandId id) const;
  void setStatusText(int part, const QString& text);
  QString statusText(int part) const;

  // Recomputes the enabling of one menu as when it opens.
  void updateMenu(MenuId menu);
  QAction* menuAction(CommandId id) const;
  QAction* toolbarAction(CommandId id) const;
  QMenu* menu(MenuId menu) const;

  bool isModified() const;
  // A download or a print is running.
  bool isBusy() const;
  // A settings dialog's OK: the settings now differ from their file.
  void setSettingsModified();
  QString programPath() const;
  settings::ProjectSettings& projectSettings() { return settings_; }
  // Opens a program given by path (the command line's), as Open does after its dialog.
  bool openProgramFile(const QString& path);
  // File > Recent Files: the save question, then Open of `path`.
  void openRecentProgram(const QString& path);
  // Starts an untitled program holding `text` with `settings` (an example's copy, a template),
  // after the save question; nothing on disk belongs to it until it is saved under a name.
  // Downloads an object program named on the command line (a file manager opening a .zep),
  // as Compile > Download does once it is chosen.
  void downloadObjectProgram(const QString& path);
  void startUntitledCopy(std::span<const std::uint8_t> text, const settings::ProjectSettings& settings);
  // A file problem of a command beyond the menus of old ("Error", warning icon).
  void showFileError(const QString& text);
  // The status bar's help part shows `text` (menu help), "Ready" when empty.
  void showMenuHelp(const QString& text);
  SourceEditor& sourceEditor() const { return *editor_; }
  OutputWindow& outputWindow() const { return *output_; }
  PrintController& printController() const { return *print_; }
  DownloadController& downloadController() const { return *download_; }
  // The Serial Monitor, or null before it was first opened.
  SerialMonitorWindow* serialMonitor() const { return serialMonitor_; }
  const WorkFiles& workFiles() const { return workFiles_; }
  // At start: says why the IDE runs without a data directory, and what that means.
  void reportDataDirectoryProblem();
  UserInteraction& user() const { return user_; }
  FindDialog* findDialog() const { return findDialog_; }
  SimulatorWindow* simulatorWindow() const;
  EditorBreakpoints& editorBreakpoints() const;
  QWidget& clientArea() const { return *client_; }
  EditorCommands& editorCommands() const { return *editorCommands_; }

  // The command handlers the command table calls.
  void newProgram();
  void openProgram();
  void saveProgram();
  void saveProgramAs();
  void printProgram();
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void deleteSelection();
  void selectAll();
  void openFind();
  void syntaxCheck();
  void compile();
  bool buildObjectProgram();
  void download();
  void runInSimulator();
  SimulatorController& simulator() const { return *simulator_; }
  void goToNextError();
  void goToPreviousError();
  void switchWindow();
  void openSerialMonitor();
  void configure(CommandId id);
  void about();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  void buildAccelerators();
  void placeFrame();
  // The window icon in the given sizes (the shipped pictures, smallest first).
  void setWindowIconPictures(std::span<const QImage> pictures);
  bool menuRuleHolds(MenuRule rule) const;
  void onSelectionMoved();
  // The Undo button follows the editor's undo history, which a save keeps.
  void followUndoHistory();
  void updateStatusLine();
  void findNext();
  QMessageBox::StandardButton askToSaveChanges();
  void setTitleForPath(const QString& path);
  // The caption: the product text, then "*" while the text or the settings are modified, then
  // the program's path (or "untitled").
  void updateTitle();
  // Exit stays the File menu's last item, below the additions made after the command rows.
  void moveExitToTheEnd();
  bool mayDiscardChanges();
  void offerClipboardText();
  void showSourceWindow();
  bool afterOpen(OpenOutcome outcome);
  void makeUntitled();
  language::TargetTerminal compileTarget() const;
  SaveOutcome saveAndReport(SaveOutcome outcome, bool nameChosenHere);
  // Every toolbar button's enabled state from toolbar_; called wherever a fact changes.
  void updateToolbar();

  UserInteraction& user_;
  WorkFiles workFiles_;
  QWidget* client_ = nullptr;
  SourceEditor* editor_ = nullptr;
  OutputWindow* output_ = nullptr;
  QLabel* statusParts_[2] = {nullptr, nullptr};
  std::map<CommandId, QAction*> menuActions_;
  std::map<CommandId, QAction*> toolbarActions_;
  ToolbarState toolbar_;
  std::map<MenuId, QMenu*> menus_;
  std::unique_ptr<PrintController> print_;
  std::unique_ptr<DocumentController> document_;
  std::unique_ptr<DownloadController> download_;
  std::unique_ptr<CompileController> compile_;
  std::unique_ptr<EditorCommands> editorCommands_;  // before the editor goes
  std::unique_ptr<SimulatorController> simulator_;  // before the editor goes
  BasicLexer* lexer_ = nullptr;  // owned by the editor
  FindDialog* findDialog_ = nullptr;  // null while closed
  SerialMonitorWindow* serialMonitor_ = nullptr;  // made when first opened, then kept
  QString findText_;                  // the last searched text, offered again
  QString titlePath_;                 // what the caption names: the path, "untitled", or nothing at start
  settings::ProjectSettings settings_;  // the program's settings, for the whole run
  QRect frameRequested_;  // the frame's place until the first show has placed it
  std::vector<QImage> windowIconPictures_;  // every shipped size, until the first paint has passed
};

}  // namespace zepbc::ide
