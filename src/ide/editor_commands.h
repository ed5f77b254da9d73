#pragma once

// The editor commands beyond the original Edit menu (Find Next and Previous, Replace,
// Go to Line, completion, Go to Definition), checking while typing with its View item, and
// File > Recent Files. The frame routes the command rows here.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "ide/editor_assist.h"
#include "ide/preferences.h"
#include "ide/replace_dialog.h"
#include "ide/source_editor.h"

class QMenu;

namespace zepbc::ide {

class MainWindow;
class UserInteraction;

class EditorCommands : public QObject {
  Q_OBJECT

 public:
  EditorCommands(MainWindow& window, SourceEditor& editor, UserInteraction& user, Preferences preferences,
                 std::function<language::TargetTerminal()> target);
  ~EditorCommands() override;

  // The View item's check mark and the Recent Files submenu, once the menus exist.
  void attachMenus();

  void findNext();
  void findPrevious();
  void openReplace();
  void goToLine();
  void completeWord();
  void goToDefinition();
  void toggleCheckWhileTyping();

  // The search Find ran last, for Find Next and Previous.
  void rememberSearch(const QString& text, FindOptions options);
  // A program was opened or saved under `path`.
  void rememberFile(const QString& path);

  EditorAssist& assist() { return assist_; }
  const Preferences& preferences() const { return preferences_; }
  ReplaceDialog* replaceDialog() const { return replaceDialog_; }
  QMenu* recentFilesMenu() const { return recentMenu_; }

 private:
  bool searchFor(bool forward);
  void replaceOne();
  void replaceAll();
  void fillRecentFilesMenu();
  void showStatus(const QString& text);

  MainWindow& window_;
  SourceEditor& editor_;
  UserInteraction& user_;
  Preferences preferences_;
  EditorAssist assist_;
  QString searchText_;
  FindOptions searchOptions_;
  QPointer<ReplaceDialog> replaceDialog_;
  QMenu* recentMenu_ = nullptr;
};

}  // namespace zepbc::ide
