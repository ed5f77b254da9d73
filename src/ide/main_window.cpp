#include "ide/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "ide/app_info.h"
#include "ide/basic_lexer.h"
#include "ide/com_port_dialog.h"
#include "ide/compile_controller.h"
#include "ide/configure_commands.h"
#include "ide/document_controller.h"
#include "ide/download_controller.h"
#include "ide/editor_commands.h"
#include "ide/find_dialog.h"
#include "ide/output_window.h"
#include "ide/print_controller.h"
#include "ide/program_starters.h"
#include "ide/qt_text.h"
#include "ide/serial_monitor_window.h"
#include "ide/simulator_controller.h"
#include "ide/simulator_window.h"
#include "ide/source_editor.h"
#include "ide/start_preparation.h"
#include "ide/user_interaction.h"
#include "language/keyword_table.h"
#include "settings/settings_file.h"

namespace zepbc::ide {

namespace {

constexpr int kStatusLinePartWidth = 140;
// The two part numbers index statusParts_, and setStatusText and statusText accept no others.
constexpr int kStatusHelpPart = 0;
constexpr int kStatusLinePart = 1;
// The frame starts 2 pixels from the screen's corner and leaves 30 pixels of its height free.
constexpr int kFrameInset = 2;
constexpr int kFrameHeightLeft = 30;

QString AppTitle() { return QString::fromLatin1(kApplicationTitle); }

// The locale is fixed so that the number is grouped with commas whatever the system's settings: a
// limit of 1000000 would read 1,000,000.
QString EditRefusedStatus() {
  return QString("Edit refused: the editor holds at most %1 characters")
      .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qlonglong>(kEditorTextLimit)));
}


// Asks the clipboard at the moment of the call. Missing data and an empty text both count as no
// text, so Paste is not offered for nothing.
bool ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText() && !data->text().isEmpty();
}

// A character beyond Latin-1 is in no program (each byte is one character); converting it would
// search for "?" instead.
bool IsInProgramCharacters(const QString& text) {
  // Works on UTF-16 units: é (0xE9) passes and € (0x20AC) fails. Characters stored as surrogate
  // pairs fail too, since both halves lie above 0xFF. An empty text passes.
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The client window: the source editor fills it.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) { setObjectName("Client"); }
  void setSourceWindow(QWidget* source) { source_ = source; }

 protected:
  // There is no layout here, so the editor gets its size from this handler alone. Until
  // setSourceWindow has been called a resize does nothing.
  void resizeEvent(QResizeEvent*) override {
    if (source_ != nullptr) source_->setGeometry(rect());
  }

 private:
  // Not deleted through this pointer: the editor is created as a Qt child of this widget and goes
  // with it.
  QWidget* source_ = nullptr;
};

// What running without a data directory means for the user.
constexpr const char* kWithoutDataDirectory =
    "Untitled programs can't be compiled (save the program first), and the settings of this "
    "session are not kept for the next start.";

}  // namespace

MainWindow::MainWindow(UserInteraction& user, WorkFiles workFiles, Preferences preferences, QWidget* parent)
    : QMainWindow(parent), user_(user), workFiles_(std::move(workFiles)) {
  setObjectName("ZEPBC");
  setWindowTitle(AppTitle());
  // Other threads decode the window icon's pictures, fill the font database and connect to the
  // session bus meanwhile. What measures no text comes first (the toolbar, the menus and the
  // keys); the status bar and the editor measure text as they are made, which waits for the
  // font database.
  StartPreparation preparation;
  buildToolbar();
  buildMenus();
  buildAccelerators();
  toolbar_.pasteable = ClipboardHasText();
  updateToolbar();
  buildStatusBar();

  auto* client = new ClientArea(this);
  client_ = client;
  editor_ = new SourceEditor(client);
  editor_->setObjectName("Src");
  client->setSourceWindow(editor_);
  setCentralWidget(client);
  output_ = new OutputWindow(this);
  addDockWidget(Qt::BottomDockWidgetArea, output_);

  print_ = std::make_unique<PrintController>(*editor_, user_, *this);
  download_ = std::make_unique<DownloadController>(user_, *this);
  download_->portSettings() = preferences.lastPort();
  download_->otherPorts() = preferences.lastOtherPorts();
  download_->setPortChosen([preferences](const download::DownloadPortSettings& port, const std::vector<std::string>& others) {
    preferences.setLastPort(port);
    preferences.setLastOtherPorts(others);
  });
  compile_ = std::make_unique<CompileController>(*editor_, *output_, user_, *this, workFiles_,
                                                 [this](const QString& text) { setStatusText(kStatusHelpPart, text); });
  lexer_ = new BasicLexer(
      [this](std::string_view word) { return language::FindKeyword(word, compileTarget()) != nullptr; }, editor_);
  editor_->setLexerAfterFirstPaint(lexer_);
  document_ = std::make_unique<DocumentController>(*editor_, user_, *this, settings_,
                                                   workFiles_.dataDirectory().toStdString());

  connect(editor_, &SourceEditor::selectionMoved, this, &MainWindow::onSelectionMoved);
  connect(editor_, &SourceEditor::deleteKeyPressed, this, [this] {
    toolbar_.saveable = true;
    updateToolbar();
  });
  connect(editor_, &QsciScintilla::textChanged, this, &MainWindow::followUndoHistory);
  connect(editor_, &SourceEditor::undoHistoryChanged, this, &MainWindow::followUndoHistory);
  connect(output_, &OutputWindow::sourceLineRequested, editor_, &SourceEditor::goToSourceLine);
  simulator_ = std::make_unique<SimulatorController>(SimulatorContext{
      .frame = *this,
      .editor = *editor_,
      .output = *output_,
      .user = user_,
      .settings = settings_,
      .showStatus = [this](const QString& text) { setStatusText(kStatusHelpPart, text); },
      // Without a data directory the simulated files live in this IDE's private folder, for this run only.
      .folder = [this] {
        const QString home = workFiles_.hasDataDirectory() ? workFiles_.dataDirectory() : workFiles_.instanceDirectory();
        return std::filesystem::path(home.toStdString()) / "simulation";
      },
      .showBuildErrors = [this] { buildObjectProgram(); },
  });
  connect(editor_, &SourceEditor::editRefused, this, [this] {
    QApplication::beep();
    setStatusText(kStatusHelpPart, EditRefusedStatus());
  });
  // After the frame's own handlers, so that an error's message follows the status line's reset.
  editorCommands_ = std::make_unique<EditorCommands>(*this, *editor_, user_, std::move(preferences),
                                                     [this] { return compileTarget(); });
  editorCommands_->attachMenus();
  moveExitToTheEnd();
  connect(editor_, &QsciScintilla::modificationChanged, this, &MainWindow::updateTitle);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    frameRequested_ = QRect(available.x() + kFrameInset, available.y() + kFrameInset,
                            available.width() - 2 * kFrameInset, available.height() - kFrameHeightLeft);
    // The position is the frame's; its size is corrected once the frame's borders are known.
    move(frameRequested_.topLeft());
    resize(frameRequested_.size());
  }
  if (workFiles_.hasDataDirectory()) {
    settings::LoadIdeState(workFiles_.dataDirectory().toStdString(), settings_);
  } else {
    settings::ApplyMissingIdeState(settings_);
  }
  // Title bars and task bars take the smallest size; the larger ones, for task switchers, follow
  // the first paint (every size shown goes to the window system with the window).
  windowIconPictures_ = preparation.windowIconPictures();
  setWindowIconPictures(std::span(windowIconPictures_).first(1));
  connect(editor_, &SourceEditor::firstPaintPassed, this, [this] {
    setWindowIconPictures(windowIconPictures_);
    windowIconPictures_.clear();
  });
  editor_->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::setWindowIconPictures(std::span<const QImage> pictures) {
  QIcon icon;
  for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
  setWindowIcon(icon);
}

void MainWindow::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("id101");
  bar->setSizeGripEnabled(true);
  statusParts_[kStatusHelpPart] = new QLabel("Ready", bar);
  statusParts_[kStatusLinePart] = new QLabel(bar);
  statusParts_[kStatusHelpPart]->setObjectName("statusPart0");
  statusParts_[kStatusLinePart]->setObjectName("statusPart1");
  statusParts_[kStatusLinePart]->setFixedWidth(kStatusLinePartWidth);
  bar->addWidget(statusParts_[kStatusHelpPart], 1);
  // A permanent widget sits at the right and is not covered by temporary messages. The help part,
  // added with stretch 1, takes the remaining width.
  bar->addPermanentWidget(statusParts_[kStatusLinePart]);
}

void MainWindow::buildToolbar() {
  QToolBar* toolbar = addToolBar("Toolbar");
  toolbar->setObjectName("id102");
  toolbar->setMovable(false);
  toolbar->setIconSize(QSize(16, 16));
  for (const ToolbarRow& row : ToolbarTable()) {
    if (row.separatorBefore) toolbar->addSeparator();
    const ToolbarButton& button = row.button;
    // The style's icon only where the theme has none: asking the style for one costs a start
    // several milliseconds.
    QIcon icon = QIcon::fromTheme(Latin1(button.themeIcon));
    if (icon.isNull() || icon.availableSizes().isEmpty()) icon = style()->standardIcon(button.fallbackIcon);
    QAction* action = toolbar->addAction(icon, Latin1(button.name));
    action->setObjectName(QString("tool%1").arg(static_cast<int>(button.id)));
    action->setToolTip(Latin1(button.name));
    const CommandId id = button.id;
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    toolbarActions_[id] = action;
  }
}

void MainWindow::buildMenus() {
  // A menu's MenuId is its position in kMenuTitles, so the enum and the titles must keep the same
  // order.
  for (int index = 0; index < static_cast<int>(std::size(kMenuTitles)); ++index) {
    QMenu* popup = menuBar()->addMenu(Latin1(kMenuTitles[index]));
    const auto id = static_cast<MenuId>(index);
    menus_[id] = popup;
    // The items' state is refreshed just before the menu shows and is not kept up to date in
    // between. Code that needs the state at another time must ask menuRuleHolds, as the
    // accelerators do.
    connect(popup, &QMenu::aboutToShow, this, [this, id] { updateMenu(id); });
    // Menu help: the highlighted item's help string in status part 0, "Ready" again after.
    connect(popup, &QMenu::hovered, this, [this](QAction* action) {
      // An action without data reads as id 0; if FindCommand has no row for an id, the help part
      // keeps its text.
      if (const CommandRow* row = FindCommand(static_cast<CommandId>(action->data().toInt()))) {
        setStatusText(kStatusHelpPart, Latin1(row->help));
      }
    });
    connect(popup, &QMenu::aboutToHide, this, [this] { setStatusText(kStatusHelpPart, "Ready"); });
  }
  for (const CommandRow& row : CommandTable()) {
    // The row's menu must be among those made above: operator[] would insert a null pointer for a
    // missing one, and the next lines use it.
    QMenu* popup = menus_[row.menu];
    if (row.separatorBefore) popup->addSeparator();
    QString text = Latin1(row.text);
    // Qt shows the text after a tab in the shortcut column, so "Save" with Ctrl+S becomes "Save",
    // a tab and "Ctrl+S". This is display only. The key belongs to the separate action from
    // buildAccelerators; setting it here as well would make it ambiguous while both are enabled,
    // and Qt would then trigger neither.
    if (!row.accelerator.empty() && !text.contains('\t')) text += '\t' + Latin1(row.accelerator);
    QAction* action = popup->addAction(text);
    action->setObjectName(QString("id%1").arg(static_cast<int>(row.id)));
    action->setData(static_cast<int>(row.id));
    const CommandId id = row.id;
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    menuActions_[id] = action;
  }
  AddProgramStarterMenus(*this, *menus_[MenuId::File], FindExamplesFolder(QApplication::applicationDirPath()));
}

void MainWindow::showMenuHelp(const QString& text) { setStatusText(kStatusHelpPart, text.isEmpty() ? "Ready" : text); }

void MainWindow::buildAccelerators() {
  for (const CommandRow& row : CommandTable()) {
    if (row.accelerator.empty()) continue;
    auto* accelerator = new QAction(this);
    accelerator->setObjectName(QString("accel%1").arg(static_cast<int>(row.id)));
    accelerator->setShortcut(QKeySequence(Latin1(row.accelerator)));
    accelerator->setShortcutContext(Qt::WindowShortcut);
    // Like its menu item: a key does nothing while the item would be grayed.
    connect(accelerator, &QAction::triggered, this, [this, &row] {
      // The row is held by reference, so the command table has to outlive the window. The rule is
      // tested at the key press because the menu item's own state may date from the last time its
      // menu was open.
      if (menuRuleHolds(row.rule)) runCommand(row.id);
    });
    // A shortcut works only once its action belongs to a widget; these actions appear in no menu,
    // so the window takes them.
    addAction(accelerator);
  }
}

void MainWindow::runCommand(CommandId id) {
  // While a download or a print pumps events, no other command may start (an accelerator
  // would still reach the frame).
  if (isBusy()) return;
  // The menu rule is not tested here: disabled items and buttons do not trigger, and the
  // accelerators test it themselves. An id without a row is ignored.
  if (const CommandRow* row = FindCommand(id)) row->handler(*this);
}

bool MainWindow::isBusy() const { return download_->isRunning() || print_->isRunning(); }

// rule->fact is a pointer to a member of ToolbarState, so the write changes the fact and
// updateToolbar derives the buttons from it. Enabling an action directly would last only until the
// next update. An id without a rule changes no fact.
void MainWindow::setToolbarButtonEnabled(CommandId id, bool enabled) {
  if (const ToolbarRule* rule = FindToolbarRule(id)) toolbar_.*(rule->fact) = enabled;
  updateToolbar();
}

void MainWindow::updateToolbar() {
  for (const auto& [id, action] : toolbarActions_) action->setEnabled(ToolbarButtonEnabled(toolbar_, id));
}

// An id that has no toolbar button counts as disabled, which also grays the menu items that follow
// a button.
bool MainWindow::isToolbarButtonEnabled(CommandId id) const {
  auto found = toolbarActions_.find(id);
  return found != toolbarActions_.end() && found->second->isEnabled();
}

void MainWindow::setStatusText(int part, const QString& text) {
  if (part >= 0 && part < 2) statusParts_[part]->setText(text);
}

QString MainWindow::statusText(int part) const {
  return part >= 0 && part < 2 ? statusParts_[part]->text() : QString();
}

QAction* MainWindow::menuAction(CommandId id) const {
  auto found = menuActions_.find(id);
  return found == menuActions_.end() ? nullptr : found->second;
}

QAction* MainWindow::toolbarAction(CommandId id) const {
  auto found = toolbarActions_.find(id);
  return found == toolbarActions_.end() ? nullptr : found->second;
}

QMenu* MainWindow::menu(MenuId id) const {
  auto found = menus_.find(id);
  return found == menus_.end() ? nullptr : found->second;
}

// Changed settings count like changed text, so closing after nothing but a settings change still
// asks whether to save.
bool MainWindow::isModified() const { return settings_.settingsModified || editor_->isModified(); }

void MainWindow::setSettingsModified() {
  settings_.settingsModified = true;
  toolbar_.saveable = true;
  updateToolbar();
  updateTitle();
}

bool MainWindow::menuRuleHolds(MenuRule rule) const {
  switch (rule) {
    case MenuRule::Always: return true;
    case MenuRule::WhenModified: return isModified();
    case MenuRule::WhenSaveable: return isModified() || document_->settingsFileMissing();
    case MenuRule::WhenUndoAvailable: return editor_->isUndoAvailable();
    case MenuRule::WhenRedoAvailable: return editor_->isRedoAvailable();
    case MenuRule::WhenClipboardHasText: return ClipboardHasText();
    case MenuRule::WhenSelection: return editor_->hasSelectedText();
    case MenuRule::WhenEditorHasText: return editor_->textLength() > 0;
    case MenuRule::LikeFindButton: return isToolbarButtonEnabled(CommandId::Find);
    case MenuRule::LikeCompileButton: return isToolbarButtonEnabled(CommandId::Compile);
    case MenuRule::Grayed: return false;
    case MenuRule::WhenTargetHasRfid: return settings::TerminalModelOf(settings_.targetTerminal).hasRfid;
    case MenuRule::WhenListingNamesLines: return output_->namesSourceLines();
  }
  return false;
}

void MainWindow::updateMenu(MenuId id) {
  for (const CommandRow& row : CommandTable()) {
    // buildMenus has made an action for each row of the table, so the lookup finds one and inserts
    // nothing.
    if (row.menu == id) menuActions_[row.id]->setEnabled(menuRuleHolds(row.rule));
  }
}

// After every selection change: the status line, then the toolbar rule.
void MainWindow::onSelectionMoved() {
  updateStatusLine();
  if (editor_->isModified()) {
    toolbar_.saveable = true;
    toolbar_.hasProgram = true;
  }
  toolbar_.undoable = editor_->isUndoAvailable();
  toolbar_.selection = editor_->hasSelectedText();
  updateToolbar();
}

void MainWindow::updateStatusLine() {
  const CaretPlace place = editor_->caretPlace();
  // Overwrites whatever message the help part held, so a message there lasts until the caret next
  // moves.
  setStatusText(kStatusHelpPart, "Ready");
  setStatusText(kStatusLinePart, QString("Line: %1,  Col: %2").arg(place.line).arg(place.column));
}

// The requested size is the frame's, borders and title bar included, which only the shown
// window knows; some window systems tell them only when the frame has been moved into place.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  placeFrame();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  placeFrame();
}

void MainWindow::placeFrame() {
  // Called from both the show and the move event, because either may be the first to know the
  // borders. A null request means that there was no screen or that the frame has already been
  // placed.
  if (frameRequested_.isNull() || !isVisible()) return;
  // frameGeometry includes the borders and title bar, geometry does not. With borders of 2 by 32,
  // a requested frame of 1916 by 1010 gives a window size of 1914 by 978.
  const QSize borders = frameGeometry().size() - geometry().size();
  if (borders.isNull()) return;  // not known yet
  const QRect requested = frameRequested_;
  // Cleared before the calls below because move can raise another move event, which comes back
  // here and must find nothing left to do.
  frameRequested_ = QRect();  // once: the user places the frame from now on
  resize(requested.size() - borders);
  move(requested.topLeft());
}

void MainWindow::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  // Typing belongs in the editor, so the frame hands on the focus it receives.
  editor_->setFocus();
  setStatusText(kStatusHelpPart, "Ready");
}

void MainWindow::setTitleForPath(const QString& path) {
  titlePath_ = path;
  updateTitle();
}

void MainWindow::updateTitle() {
  if (titlePath_.isEmpty()) {
    setWindowTitle(AppTitle());
    return;
  }
  setWindowTitle(AppTitle() + " - " + (isModified() ? "*" : "") + titlePath_);
}

void MainWindow::moveExitToTheEnd() {
  QMenu* file = menus_[MenuId::File];
  QAction* exit = menuActions_[CommandId::Exit];
  const QList<QAction*> actions = file->actions();
  const qsizetype at = actions.indexOf(exit);
  // Its separator goes with it.
  if (at > 0 && actions[at - 1]->isSeparator()) file->removeAction(actions[at - 1]);
  file->removeAction(exit);
  file->addSeparator();
  file->addAction(exit);
}

QMessageBox::StandardButton MainWindow::askToSaveChanges() {
  return user_.showMessage({this, QMessageBox::Warning, AppTitle(), "Save changes to current file ?",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
}

// The save question before New, Open and closing; false when the command must stop.
bool MainWindow::mayDiscardChanges() {
  if (!isModified()) return true;
  switch (askToSaveChanges()) {
    case QMessageBox::Cancel: return false;
    // Cancelling the name dialog goes on; a save that failed (and said so) stops.
    case QMessageBox::Yes: return saveAndReport(document_->save(), false) != SaveOutcome::Failed;
    // No goes on without saving. Nothing is thrown away here; that is up to the caller.
    default: return true;
  }
}

void MainWindow::showSourceWindow() {
  editor_->show();
  editor_->raise();
}

void MainWindow::newProgram() {
  if (mayDiscardChanges()) makeUntitled();
}

void MainWindow::makeUntitled() {
  document_->makeUntitled();
  simulator_->clearBreakpoints();
  showSourceWindow();
  toolbar_.saveable = false;
  toolbar_.undoable = editor_->isUndoAvailable();
  toolbar_.hasProgram = false;
  updateToolbar();
  setTitleForPath("untitled");
}

void MainWindow::openProgram() {
  // Asked before the file dialog appears, so Cancel leaves program and window untouched.
  if (!mayDiscardChanges()) return;
  showSourceWindow();
  afterOpen(document_->open());
}

// Does not ask about unsaved changes, unlike openProgram and openRecentProgram. It suits a window
// that has just been created; other callers must ask first. Returns whether the program was
// opened.
bool MainWindow::openProgramFile(const QString& path) { return afterOpen(document_->openPath(path)); }

void MainWindow::openRecentProgram(const QString& path) {
  // Called with a path and not through runCommand, so it has to make the busy test itself.
  if (isBusy() || !mayDiscardChanges()) return;
  showSourceWindow();
  afterOpen(document_->openPath(path));
}

void MainWindow::downloadObjectProgram(const QString& path) {
  // At start this runs from a timer once events are processed, so a command may already be under
  // way; the request is then dropped.
  if (!isBusy()) download_->downloadObjectFile(path);
}

void MainWindow::startUntitledCopy(std::span<const std::uint8_t> text, const settings::ProjectSettings& settings) {
  if (!mayDiscardChanges()) return;
  makeUntitled();
  if (!editor_->setProgramBytes(text)) {
    showFileError("The program is too large for the editor.");
    return;
  }
  settings_ = settings;
  editor_->recolor();  // the target decides a few keywords
  // A copy is a program at once: Find, Syntax Checking, Compile and Run work before any edit.
  toolbar_.hasProgram = true;
  // Not saved anywhere yet: Save asks for a name, closing asks whether to save.
  setSettingsModified();
}

void MainWindow::showFileError(const QString& text) {
  user_.showMessage({this, QMessageBox::Warning, "Error", text, QMessageBox::Ok});
}

bool MainWindow::afterOpen(OpenOutcome outcome) {
  if (outcome == OpenOutcome::TargetNotChosen) makeUntitled();
  if (outcome != OpenOutcome::Opened) return false;
  // A target chosen for an older settings file counts as a settings change; a program without
  // its settings file can be saved to write one (a download from the menu needs it).
  toolbar_.saveable = settings_.settingsModified || document_->settingsFileMissing();
  toolbar_.undoable = editor_->isUndoAvailable();
  toolbar_.hasProgram = true;
  updateToolbar();
  output_->hide();
  setTitleForPath(document_->programPath());
  editorCommands_->rememberFile(document_->programPath());
  simulator_->clearBreakpoints();  // they were the last program's
  return true;
}

SaveOutcome MainWindow::saveAndReport(SaveOutcome outcome, bool nameChosenHere) {
  if (outcome != SaveOutcome::Saved) return outcome;
  toolbar_.saveable = false;
  updateToolbar();
  updateTitle();
  if (nameChosenHere) {
    setTitleForPath(document_->programPath());
    editorCommands_->rememberFile(document_->programPath());
  }
  return outcome;
}

void MainWindow::saveProgram() {
  // Read before saving, because a successful save gives the program a name and the answer would
  // then be different.
  const bool untitled = document_->isUntitled();
  saveAndReport(document_->save(), untitled);
}

void MainWindow::saveProgramAs() { saveAndReport(document_->saveAs(), true); }

QString MainWindow::programPath() const { return document_->programPath(); }

void MainWindow::printProgram() { print_->print(document_->programPath()); }

void MainWindow::undo() { editor_->undo(); }

void MainWindow::redo() { editor_->redo(); }

void MainWindow::followUndoHistory() {
  toolbar_.undoable = editor_->isUndoAvailable();
  updateToolbar();
}

void MainWindow::cut() {
  editor_->cut();
  toolbar_.pasteable = true;
  updateToolbar();
}

void MainWindow::copy() {
  editor_->copy();
  toolbar_.pasteable = true;
  updateToolbar();
}

void MainWindow::paste() {
  // Asks the clipboard itself and not toolbar_.pasteable, since another program may have changed
  // the contents since that fact was set.
  if (ClipboardHasText()) editor_->paste();
  editor_->setFocus();
}

void MainWindow::deleteSelection() { editor_->removeSelectedText(); }

void MainWindow::selectAll() { editor_->selectAll(); }

void MainWindow::openFind() {
  if (findDialog_ != nullptr) {
    findDialog_->activateWindow();
    findDialog_->raise();
    return;
  }
  // The selection or the word at the caret, else the last search.
  const QString offered = editor_->searchTextAtCaret();
  findDialog_ = new FindDialog(offered.isEmpty() ? findText_ : offered.left(FindDialog::kFindTextCapacity), this);
  connect(findDialog_, &FindDialog::findNextRequested, this, &MainWindow::findNext);
  connect(findDialog_, &QObject::destroyed, this, [this] { findDialog_ = nullptr; });
  findDialog_->show();
}

void MainWindow::findNext() {
  // The find dialog is a window of its own and stays usable while a print or a download runs;
  // it must not move the selection under them.
  if (isBusy()) return;
  // Reached through the dialog's own signal, so findDialog_ is not null here. The text and options
  // are remembered even if nothing is found.
  findText_ = findDialog_->findText();
  editorCommands_->rememberSearch(findText_, findDialog_->options());
  // The character test must come first: toLatin1 is lossy, and the short circuit keeps it from
  // running on text it cannot represent.
  if (IsInProgramCharacters(findText_) && editor_->findNext(findText_.toLatin1(), findDialog_->options())) {
    editor_->setFocus();
    return;
  }
  user_.showMessage({findDialog_, QMessageBox::Information, "Find", "Text not found.", QMessageBox::Ok});
}

language::TargetTerminal MainWindow::compileTarget() const {
  return settings_.targetTerminal;
}

void MainWindow::syntaxCheck() { compile_->syntaxCheck(compileTarget()); }

void MainWindow::reportDataDirectoryProblem() {
  if (workFiles_.hasDataDirectory()) return;
  user_.showMessage({this, QMessageBox::Warning, "Error",
                     workFiles_.dataDirectoryProblem() + ".\n" + QString(kWithoutDataDirectory), QMessageBox::Ok});
}

// Compile's part without the download question: false when nothing was built.
bool MainWindow::buildObjectProgram() {
  // Empty when there is nowhere to put the object file, which the message explains for an untitled
  // program without a data directory.
  const QString objectPath = document_->objectPath();
  if (objectPath.isEmpty()) {
    user_.showMessage({this, QMessageBox::Warning, "Error", kWithoutDataDirectory, QMessageBox::Ok});
    return false;
  }
  return compile_->compile(compileTarget(), objectPath, document_->paths());
}

void MainWindow::compile() {
  if (!buildObjectProgram()) return;
  const QString objectPath = document_->objectPath();
  const QMessageBox::StandardButton answer =
      user_.showMessage({this, QMessageBox::Question, "Build", "Build successfully, do you want to download the program ?",
                         QMessageBox::Yes | QMessageBox::No});
  // The settings go along with the object file, so the download uses the program's current ones.
  if (answer == QMessageBox::Yes) download_->downloadCompiledProgram(objectPath, settings_);
}
void MainWindow::download() { download_->downloadChosenProgram(); }

void MainWindow::openSerialMonitor() {
  if (serialMonitor_ == nullptr) {
    serialMonitor_ = new SerialMonitorWindow(user_, this);
    download_->setPortHolder(serialMonitor_);
  }
  // The device list is read again at each opening, so an adapter plugged in meanwhile shows up.
  // While connected the list is left alone.
  if (!serialMonitor_->isConnected()) serialMonitor_->setDevices(SerialDeviceNames());
  serialMonitor_->show();
  serialMonitor_->raise();
  serialMonitor_->activateWindow();
}

// F5: the program as the editor holds it, compiled in memory and run in a window of its own,
// or a stopped run going on. A program with errors is compiled as Compile does, which shows them.
void MainWindow::runInSimulator() { simulator_->runOrContinue(); }

SimulatorWindow* MainWindow::simulatorWindow() const { return simulator_->window(); }
EditorBreakpoints& MainWindow::editorBreakpoints() const { return simulator_->breakpoints(); }

void MainWindow::goToNextError() {
  if (!output_->selectListedError(ListingStep::Next)) QApplication::beep();
}

void MainWindow::goToPreviousError() {
  if (!output_->selectListedError(ListingStep::Previous)) QApplication::beep();
}

// From the output window to the editor, from anywhere else to the output window.
void MainWindow::switchWindow() {
  // With no focus in the application focusWidget is null, which isAncestorOf answers with false,
  // so the output window is chosen.
  if (output_->isAncestorOf(QApplication::focusWidget())) {
    editor_->setFocus();
    return;
  }
  output_->show();
  output_->raise();
  output_->activateWindow();
  output_->editor()->setFocus();
}
void MainWindow::configure(CommandId id) {
  const ConfigureDialogRow* row = FindConfigureDialog(id);
  if (row == nullptr) return;
  ConfigureContext context{*this, user_, settings_};
  // True marks the settings as differing from their file, which enables saving and brings up the
  // save question on closing.
  if (row->run(context)) setSettingsModified();
  editor_->recolor();  // the target decides a few keywords
  // The check while typing is repeated at once, as its findings may depend on the target just
  // chosen.
  editorCommands_->assist().checkNow();
}

void MainWindow::about() {
  QDialog box(this);
  box.setObjectName("ABOUTBOX");
  box.setWindowTitle(QString::fromLatin1(kAboutTitle));
  auto* icon = new QLabel(&box);
  icon->setPixmap(windowIcon().pixmap(32, 32));
  auto* text = new QLabel(QString::fromStdString(AboutText()), &box);
  auto* copyright = new QLabel(Latin1(kCopyrightText) + "\n" + Latin1(kLicenceText), &box);
  copyright->setObjectName("copyright");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(row);
  layout->addWidget(copyright);
  layout->addWidget(buttons);
  user_.execDialog(box);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A download or a print in progress runs inside this window's command; it ends first.
  if (isBusy()) {
    event->ignore();
    return;
  }
  if (!mayDiscardChanges()) {
    event->ignore();
    return;
  }
  // A state file that cannot be written does not keep the IDE open: its failure is dropped.
  if (workFiles_.hasDataDirectory()) {
    static_cast<void>(settings::SaveIdeState(workFiles_.dataDirectory().toStdString(), settings_));
  }
  offerClipboardText();
  event->accept();
}

// The editor goes with the window: text it left on the clipboard stays there (the platform
// hands it on when we exit) only if the user wants it; otherwise it is discarded now.
void MainWindow::offerClipboardText() {
  // Text copied by another program is not ours to discard, so there is nothing to ask.
  if (!editor_->clipboardHoldsOwnText()) return;
  const QMessageBox::StandardButton answer =
      user_.showMessage({this, QMessageBox::Question, AppTitle(),
                         "Data is on the clipboard.\nDo you want to make it available?",
                         QMessageBox::Yes | QMessageBox::No});
  // Clears the ordinary clipboard only; on platforms with a separate mouse selection, that one is
  // not touched.
  if (answer != QMessageBox::Yes) QApplication::clipboard()->clear(QClipboard::Clipboard);
}

}  // namespace zepbc::ide
