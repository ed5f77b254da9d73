#pragma once

// The debugger's panes of the simulator window: the variables (a value a step changed is
// coloured), the watch list with its field, and the call stack. They show a
// debugger::DebugSession; the window says when.

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QTableWidget;

// The core's object program carries a field named `slots`, which Qt's keywords would turn
// into a macro; this header therefore names the debugger's types without including them.
namespace zepbc::debugger {
class DebugSession;
struct ShownValue;
}  // namespace zepbc::debugger

namespace zepbc::ide {

class DebugViews : public QWidget {
  Q_OBJECT

 public:
  explicit DebugViews(QWidget* parent = nullptr);

  // The variables always; the watches and the call stack only with `inspect` (they are
  // evaluated, which a running program's slices need not pay for).
  void showSession(const debugger::DebugSession& session, bool inspect);
  void clear();

  QStringList watches() const { return watches_; }
  std::vector<std::string> watchExpressions() const;
  void addWatch(const QString& expression);
  void removeWatch(int index);

 signals:
  // The watch list changed; the window hands it to its session.
  void watchesChanged();

 private:
  static void fill(QTableWidget& table, const std::vector<debugger::ShownValue>& rows);

  QTableWidget* variables_ = nullptr;
  QTableWidget* watchTable_ = nullptr;
  QLineEdit* watchField_ = nullptr;
  QListWidget* callStack_ = nullptr;
  QStringList watches_;
};

}  // namespace zepbc::ide
