#pragma once

// Breakpoints in the program editor: a margin of their own beside the error marks, toggled
// by a click there or by F9 on the caret's line, with a condition from the margin's context
// menu. Each breakpoint is a marker, so it stays with its line while the program is edited.

#include <QObject>
#include <QString>

#include <vector>

class QMenu;

namespace zepbc::ide {

class SourceEditor;
class UserInteraction;

struct EditorBreakpoint {
  int line = 0;       // 1-based
  QString condition;  // in the dialect; empty: always
  bool operator==(const EditorBreakpoint&) const = default;
};

class EditorBreakpoints : public QObject {
  Q_OBJECT

 public:
  EditorBreakpoints(SourceEditor& editor, UserInteraction& user, QObject* parent = nullptr);

  void toggle(int line);
  void toggleAtCaret();
  // Sets the condition of the breakpoint on `line`, setting one there first; empty: none.
  void setCondition(int line, const QString& condition);
  // Asks for the condition of the breakpoint on `line` in a dialog.
  void editCondition(int line);
  void clear();

  // Where the breakpoints stand now, in line order.
  std::vector<EditorBreakpoint> breakpoints() const;
  // Moves the breakpoints, given in the order of breakpoints(), to the lines where they
  // really stop (0: stays); two that meet on a line become one.
  void moveTo(const std::vector<int>& lines);

  // The margin's context menu for `line`, owned by the caller.
  QMenu* marginMenu(int line);

  static constexpr int kMargin = 2;

 signals:
  // A breakpoint was set, removed or given a condition, or lines moved under them.
  void changed();

 private:
  struct Held {
    int handle = -1;
    QString condition;
  };
  int indexAt(int line) const;  // into held_, -1 for none
  int lineOf(const Held& held) const;
  void showMarker(Held& held, int line);
  void dropDuplicates();

  SourceEditor& editor_;
  UserInteraction& user_;
  std::vector<Held> held_;
};

}  // namespace zepbc::ide
