/*
 * Carries out the editor's commands, linking the window, the editor, the stored preferences and
 * the writing help in assist_. Searches share searchText_ and searchOptions_: the replace dialog's
 * buttons first store its current fields there through rememberSearch, so a later find next or
 * previous repeats the same search. attachMenus has to run before rememberFile, because it creates
 * the recent files menu that rememberFile refills.
 */
#include "ide/editor_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

#include "ide/editor_search.h"
#include "ide/main_window.h"
#include "ide/replace_dialog.h"
#include "ide/user_interaction.h"

namespace zepbc::ide {

namespace {

constexpr int kStatusHelpPart = 0;

// A character beyond Latin-1 is in no program: searching for it would search for "?".
bool IsProgramText(const QString& text) {
  // Empty text passes, so replacing with nothing, which deletes the match, is allowed.
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

EditorCommands::EditorCommands(MainWindow& window, SourceEditor& editor, UserInteraction& user,
                               Preferences preferences, std::function<language::TargetTerminal()> target)
    : window_(window),
      editor_(editor),
      user_(user),
      preferences_(std::move(preferences)),
      assist_(editor, std::move(target), this) {
  // Read from the member, as the parameter has been moved from. With the setting on, this call
  // already checks the buffer.
  assist_.setLiveChecking(preferences_.checkWhileTyping());
  // The status line is one line: a message of several (the limits) is shown as one.
  connect(&assist_, &EditorAssist::caretLineMessage, this, [this](const QString& message) {
    // An empty message is passed over, so moving the caret to a line without errors does not wipe
    // other status text, such as a replacement count.
    if (!message.isEmpty()) showStatus(QString(message).replace('\n', "; "));
  });
}

EditorCommands::~EditorCommands() = default;

void EditorCommands::attachMenus() {
  if (QAction* check = window_.menuAction(CommandId::CheckWhileTyping)) {
    check->setCheckable(true);
    check->setChecked(assist_.liveChecking());
  }
  QMenu* file = window_.menu(MenuId::File);
  file->addSeparator();
  recentMenu_ = file->addMenu("Recent &Files");
  recentMenu_->setObjectName("recentFiles");
  connect(recentMenu_, &QMenu::aboutToShow, this, &EditorCommands::fillRecentFilesMenu);
  connect(recentMenu_, &QMenu::hovered, this, [this](QAction*) { showStatus("Opens this document"); });
  // Filled now and not just when about to open: this also sets whether the menu is enabled, and a
  // disabled one would not open to be refilled.
  fillRecentFilesMenu();
}

void EditorCommands::fillRecentFilesMenu() {
  recentMenu_->clear();
  const QStringList files = preferences_.recentFiles();
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    // Entries read "&1 path", "&2 path", with the digit as the access key. The path goes in last,
    // so a "%1" inside it is not taken for a place to fill.
    QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(path));
    action->setData(path);
    connect(action, &QAction::triggered, this, [this, path] { window_.openRecentProgram(path); });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

void EditorCommands::rememberFile(const QString& path) {
  if (path.isEmpty()) return;
  // Stored as an absolute path, so that the entry still finds its file after the working directory
  // changes.
  preferences_.addRecentFile(QFileInfo(path).absoluteFilePath());
  fillRecentFilesMenu();
}

void EditorCommands::rememberSearch(const QString& text, FindOptions options) {
  searchText_ = text;
  searchOptions_ = options;
}

void EditorCommands::showStatus(const QString& text) { window_.setStatusText(kStatusHelpPart, text); }

bool EditorCommands::searchFor(bool forward) {
  if (searchText_.isEmpty()) {
    window_.openFind();
    return false;
  }
  const QByteArray text = searchText_.toLatin1();
  // The text test comes first and skips the search, so text that no program can hold is reported
  // as not found.
  const bool found = IsProgramText(searchText_) && (forward ? editor_.findNext(text, searchOptions_)
                                                            : FindPrevious(editor_, text, searchOptions_));
  if (!found) user_.showMessage({&window_, QMessageBox::Information, "Find", "Text not found.", QMessageBox::Ok});
  return found;
}

void EditorCommands::findNext() { searchFor(true); }
void EditorCommands::findPrevious() { searchFor(false); }

void EditorCommands::openReplace() {
  if (replaceDialog_ != nullptr) {
    replaceDialog_->activateWindow();
    replaceDialog_->raise();
    return;
  }
  replaceDialog_ = new ReplaceDialog(searchText_, &window_);
  connect(replaceDialog_, &ReplaceDialog::findNextRequested, this, [this] {
    // The fields are read at each click, so changes made while the dialog is open count.
    rememberSearch(replaceDialog_->findText(), replaceDialog_->options());
    searchFor(true);
  });
  connect(replaceDialog_, &ReplaceDialog::replaceRequested, this, &EditorCommands::replaceOne);
  connect(replaceDialog_, &ReplaceDialog::replaceAllRequested, this, &EditorCommands::replaceAll);
  replaceDialog_->show();
}

void EditorCommands::replaceOne() {
  // While a print or a download runs the text must not change under it.
  if (window_.isBusy()) return;
  rememberSearch(replaceDialog_->findText(), replaceDialog_->options());
  if (!IsProgramText(searchText_) || !IsProgramText(replaceDialog_->replaceText())) return;
  ReplaceSelection(editor_, searchText_.toLatin1(), replaceDialog_->replaceText().toLatin1(), searchOptions_);
  // The search follows whether or not ReplaceSelection changed something, so repeated clicks walk
  // from match to match.
  searchFor(true);
}

void EditorCommands::replaceAll() {
  if (window_.isBusy()) return;
  rememberSearch(replaceDialog_->findText(), replaceDialog_->options());
  if (!IsProgramText(searchText_) || !IsProgramText(replaceDialog_->replaceText())) return;
  const int count = ReplaceAll(editor_, searchText_.toLatin1(), replaceDialog_->replaceText().toLatin1(), searchOptions_);
  showStatus(QString("%1 occurrence(s) replaced").arg(count));
}

void EditorCommands::goToLine() {
  QInputDialog dialog(&window_);
  dialog.setObjectName("GoToLineDlg");
  dialog.setWindowTitle("Go to Line");
  dialog.setInputMode(QInputDialog::IntInput);
  // At least 1, so the range below is valid whatever the editor reports.
  const int lines = std::max(editor_.lines(), 1);
  dialog.setLabelText(QString("&Line number (1 - %1):").arg(lines));
  // The range is set before the value, because a value outside the current range would be cut to
  // fit it.
  dialog.setIntRange(1, lines);
  dialog.setIntValue(editor_.caretPlace().line);
  if (user_.execDialog(dialog) != QDialog::Accepted) return;
  editor_.goToSourceLineCentred(dialog.intValue());
}

void EditorCommands::completeWord() { assist_.complete(); }

void EditorCommands::goToDefinition() {
  if (!assist_.goToDefinition()) showStatus("No label definition at the caret");
}

void EditorCommands::toggleCheckWhileTyping() {
  const bool on = !assist_.liveChecking();
  assist_.setLiveChecking(on);
  preferences_.setCheckWhileTyping(on);
  // A checkable action flips itself when picked from the menu. Setting the state outright, not
  // toggling it, keeps it equal to assist_ however this method was called.
  if (QAction* check = window_.menuAction(CommandId::CheckWhileTyping)) check->setChecked(on);
}

}  // namespace zepbc::ide
