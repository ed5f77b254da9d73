/*
 * Paints a fixed grid of text in one fixed-pitch font, with an optional block cursor. setContents
 * stores the rows and cursor and requests a repaint; paintEvent then redraws everything from that
 * stored state. cellRect turns 1-based cells into pixels with the same font metrics the
 * constructor sizes the widget by, so grid and widget match.
 */
#include "ide/terminal_screen.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace zepbc::ide {

namespace {

constexpr int kPointSize = 14;
constexpr int kBorder = 2;
constexpr int kPadding = 8;
const QColor kBackground(0xc8, 0xd8, 0xb0);
const QColor kInk(0x10, 0x20, 0x10);
const QColor kFrame(0x40, 0x50, 0x40);

}  // namespace

TerminalScreen::TerminalScreen(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(columns), rowCount_(rows), font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
  font_.setPointSize(kPointSize);
  const QFontMetrics metrics(font_);
  // Padding and frame add 2 * (8 + 2) = 20 pixels each way: 20 columns of an 11-pixel M make 240
  // pixels.
  setFixedSize(metrics.horizontalAdvance(QString(columns_, 'M')) + 2 * (kPadding + kBorder),
               metrics.lineSpacing() * rowCount_ + 2 * (kPadding + kBorder));
  // Qt no longer clears the background first, so paintEvent must cover every pixel; its first
  // fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TerminalScreen::setContents(const QStringList& rows, int cursorRow, int cursorColumn, bool cursorShown) {
  if (rows == rows_ && cursorRow == cursorRow_ && cursorColumn == cursorColumn_ && cursorShown == cursorShown_) return;
  rows_ = rows;
  cursorRow_ = cursorRow;
  cursorColumn_ = cursorColumn;
  cursorShown_ = cursorShown;
  update();
}

QRect TerminalScreen::cellRect(int row, int column) const {
  const QFontMetrics metrics(font_);
  const int width = metrics.horizontalAdvance('M');
  // Cell (1, 1) starts at pixel (10, 10); with 11-pixel columns, column 3 starts at x = 10 + 2 *
  // 11 = 32.
  return QRect(kBorder + kPadding + (column - 1) * width, kBorder + kPadding + (row - 1) * metrics.lineSpacing(), width,
               metrics.lineSpacing());
}

void TerminalScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kFrame);
  painter.fillRect(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder), kBackground);
  painter.setFont(font_);
  const QFontMetrics metrics(font_);
  painter.setPen(kInk);
  for (int row = 1; row <= rows_.size() && row <= rowCount_; ++row) {
    const QRect line = cellRect(row, 1);
    // drawText takes the baseline, hence the ascent; text beyond the grid's columns is cut off.
    painter.drawText(line.left(), line.top() + metrics.ascent(), rows_[row - 1].left(columns_));
  }
  if (!cursorShown_) return;
  // A block cursor with the character under it in the screen's colour, as the terminal shows it.
  const QRect cell = cellRect(cursorRow_, cursorColumn_);
  painter.fillRect(cell, kInk);
  // Rows may be missing or shorter than the cursor's column; the block is then drawn without a
  // character.
  const QString row = cursorRow_ <= rows_.size() ? rows_[cursorRow_ - 1] : QString();
  if (cursorColumn_ <= row.size()) {
    painter.setPen(kBackground);
    painter.drawText(cell.left(), cell.top() + metrics.ascent(), row.mid(cursorColumn_ - 1, 1));
  }
}

}  // namespace zepbc::ide
