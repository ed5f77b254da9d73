#include "ide/screen_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zepbc::ide {

QRect WithinFramesScreen(QRect wanted, const QWidget& window, const QWidget* frame) {
  const QScreen* screen = frame != nullptr ? frame->screen() : window.screen();
  if (screen == nullptr) return wanted;
  // The window system decorates this window as it does the frame; until it is shown, the
  // frame's borders are the best guess of its own.
  const QSize frameBorders = frame != nullptr ? frame->frameGeometry().size() - frame->geometry().size() : QSize();
  const QSize ownBorders = window.frameGeometry().size() - window.size();
  const QSize borders = ownBorders.isNull() ? frameBorders : ownBorders;
  const QRect available = screen->availableGeometry();
  const QSize room = available.size() - borders;
  wanted.setSize(wanted.size().boundedTo(room));
  const int x = std::clamp(wanted.x(), available.left(), available.left() + room.width() - wanted.width());
  const int y = std::clamp(wanted.y(), available.top(), available.top() + room.height() - wanted.height());
  wanted.moveTopLeft(QPoint(x, y));
  return wanted;
}

void PlaceWithinFramesScreen(QWidget& window, QRect wanted, const QWidget* frame) {
  const QRect placed = WithinFramesScreen(wanted, window, frame);
  window.move(placed.topLeft());
  window.resize(placed.size());
}

}  // namespace zepbc::ide
