#pragma once

// The simulated terminal's text screen: a fixed grid of characters in a fixed-pitch font, and
// the cursor as a block while the program waits for a typed line.

#include <QFont>
#include <QStringList>
#include <QWidget>

namespace zepbc::ide {

class TerminalScreen : public QWidget {
  Q_OBJECT

 public:
  TerminalScreen(int columns, int rows, QWidget* parent = nullptr);

  // The rows as text (trailing blanks may be left out) and the cursor (1-based), shown or not.
  void setContents(const QStringList& rows, int cursorRow, int cursorColumn, bool cursorShown);
  void hideCursor() { setContents(rows_, cursorRow_, cursorColumn_, false); }

  // Every row, one per line, as shown.
  QString text() const { return rows_.join('\n'); }
  bool cursorShown() const { return cursorShown_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect cellRect(int row, int column) const;

  int columns_;
  int rowCount_;
  QFont font_;
  QStringList rows_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorShown_ = false;
};

}  // namespace zepbc::ide
